#include "app/speech/voicelist.h"

#include <algorithm>

namespace {

constexpr std::string_view LineEnd = "\r\n";

// A reply's lines are "NNN-..." while more follow, "NNN ..." for the last.
bool IsLastLine(std::string_view line) { return line.size() >= 4 && line[3] == ' '; }

// Calls `line` with each whole line of `text`, without its line end, until
// it returns false.
template <typename F>
void ForEachLine(std::string_view text, F line)
{
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(LineEnd, start);
        if (end == std::string_view::npos) return;
        if (!line(text.substr(start, end - start))) return;
        start = end + LineEnd.size();
    }
}

}  // namespace

void AddVoiceLanguage(std::vector<std::string>& languages, std::string_view language)
{
    // A language's voices come one after another: the last one found is
    // nearly always the one.
    if (!language.empty() && (languages.empty() || languages.back() != language) &&
        std::find(languages.begin(), languages.end(), language) == languages.end())
        languages.emplace_back(language);
}

bool VoiceListEnded(std::string_view received)
{
    // Only the line before the last line end can be the last one.
    if (!received.ends_with(LineEnd)) return false;
    received.remove_suffix(LineEnd.size());
    const std::size_t previous = received.rfind(LineEnd);
    return IsLastLine(previous == std::string_view::npos ? received
                                                         : received.substr(previous + LineEnd.size()));
}

std::optional<std::vector<std::string>> VoiceListLanguages(std::string_view reply)
{
    std::vector<std::string> languages;
    bool accepted = false;
    ForEachLine(reply, [&](std::string_view line) {
        if (!line.starts_with("249")) return false;
        if (IsLastLine(line)) {
            accepted = true;
            return false;
        }
        if (line.size() < 4 || line[3] != '-') return false;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return true;
        const std::string_view language = line.substr(tab + 1);
        AddVoiceLanguage(languages, language.substr(0, language.find('\t')));
        return true;
    });
    if (!accepted) return std::nullopt;
    return languages;
}
