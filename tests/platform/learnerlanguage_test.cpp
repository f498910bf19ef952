#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/learnerlanguage.h"

namespace {

TEST(LearnerLanguage, FromTheVariablesADesktopSetsInTheirOrder)
{
    const struct {
        const char* Name;
        const char* Language;
        const char* All;
        const char* Messages;
        const char* Lang;
        const char* Expected;
    } cases[] = {
        {"LANGUAGE first, under a real locale", "ru", nullptr, nullptr, "en_US.UTF-8", "ru"},
        {"the first language of a list", "uk:ru:en", nullptr, nullptr, "en_US.UTF-8", "uk"},
        {"LANGUAGE is not read under the C locale", "ru", nullptr, nullptr, "C", ""},
        {"LANGUAGE is not read with no locale", "ru", nullptr, nullptr, nullptr, ""},
        {"LC_ALL before LC_MESSAGES and LANG", nullptr, "pl_PL.UTF-8", "de_DE", "ru_RU", "pl"},
        {"LC_MESSAGES before LANG", nullptr, nullptr, "el_GR.UTF-8", "ru_RU", "el"},
        {"LANG alone", nullptr, nullptr, nullptr, "tr_TR.ISO-8859-9", "tr"},
        {"POSIX names no language", nullptr, nullptr, nullptr, "POSIX", ""},
        {"C.UTF-8 names no language", nullptr, nullptr, nullptr, "C.UTF-8", ""},
        {"nothing set", nullptr, nullptr, nullptr, nullptr, ""},
    };
    const auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        set("LANGUAGE", c.Language);
        set("LC_ALL", c.All);
        set("LC_MESSAGES", c.Messages);
        set("LANG", c.Lang);
        EXPECT_EQ(LearnerLanguage(), c.Expected);
    }
}

TEST(LearnerLanguage, EveryLanguageOfTheListThenTheLocales)
{
    setenv("LANGUAGE", "de:ru_RU:x", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(LearnerLanguages(), (std::vector<std::string>{"de", "ru", "en"}));
    setenv("LANG", "C", 1);
    EXPECT_EQ(LearnerLanguages(), std::vector<std::string>{});
    unsetenv("LANGUAGE");
    unsetenv("LANG");
}

}  // namespace
