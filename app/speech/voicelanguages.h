#pragma once

#include <libspeechd.h>

#include <optional>
#include <string>
#include <vector>

// The languages the speech service has voices for, each once, in the order
// the service lists them.

// Asks the service over a connection of its own and reads the list here:
// the client library's own reading of it costs over a second of processor
// time for espeak-ng's 13,000 voices, this one a few milliseconds. Nothing
// when the service is not on a local socket or its answer does not come
// whole.
std::optional<std::vector<std::string>> AskVoiceLanguages();

// The same through the client library, for a service reached otherwise.
std::vector<std::string> ListVoiceLanguages(SPDConnection* connection);
