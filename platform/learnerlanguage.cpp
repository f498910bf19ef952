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

std::string LearnerLanguage()
{
    // LANGUAGE chooses the messages' language only under a real locale.
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (!(locale = Variable(name)).empty()) break;
    if (const std::string_view list = Variable("LANGUAGE"); !list.empty() && !LanguageOf(locale).empty())
        if (std::string first = LanguageOf(list); !first.empty()) return first;
    return LanguageOf(locale);
}
