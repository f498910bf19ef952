#include "platform/learnerlanguage.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

// "ru_RU.UTF-8" and "ru:en" give "ru"; the C and POSIX locales name no
// language.
std::string LanguageOf(std::string_view locale)
{
    locale = locale.substr(0, locale.find(':'));
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return {};
    std::string letters;
    for (const char c : locale.substr(0, 2)) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return letters.size() == 2 ? letters : std::string();
}

std::string_view Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::vector<std::string> LearnerLanguages()
{
    // LANGUAGE chooses the messages' language only under a real locale.
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (!(locale = Variable(name)).empty()) break;
    const std::string own = LanguageOf(locale);
    std::vector<std::string> languages;
    if (!own.empty()) {
        std::string_view list = Variable("LANGUAGE");
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            if (std::string one = LanguageOf(list.substr(0, colon)); !one.empty()) languages.push_back(one);
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
        languages.push_back(own);
    }
    return languages;
}

std::string LearnerLanguage()
{
    const std::vector<std::string> languages = LearnerLanguages();
    return languages.empty() ? std::string() : languages.front();
}
