#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The service's answer to "LIST SYNTHESIS_VOICES": a line per voice,
// "249-name<TAB>language<TAB>variant", closed by "249 OK VOICE LIST SENT".
// Any other code closes it as a refusal.

// Adds `language` to `languages` unless it is empty or there already.
void AddVoiceLanguage(std::vector<std::string>& languages, std::string_view language);

// Whether the final line of a reply has arrived.
bool VoiceListEnded(std::string_view received);

// The languages of the voices, each once, in the order first listed;
// nothing when the reply is not a whole, accepted list.
std::optional<std::vector<std::string>> VoiceListLanguages(std::string_view reply);
