// The interface language: the setting's choice, else the locale's first
// language the program speaks, else English.

#include <gtest/gtest.h>

#include "app/language/interfacelanguage.h"
#include "options/inifile.h"
#include "tests/support/dbfixture.h"
#include "tests/support/tempdir.h"

namespace {

using Language = TInterfaceLanguage;

TEST(ChooseLanguage, TheSettingWinsOverTheLocale)
{
    const struct {
        const char* setting;
        QStringList locale;
        Language expected;
    } cases[] = {
        {"ru", {"en-US", "en"}, Language::Russian},
        {"en", {"ru-RU", "ru"}, Language::English},
        {" RU ", {"C"}, Language::Russian},
        {"En", {"ru"}, Language::English},
        // Anything else is no choice: the locale decides.
        {"", {"ru-RU", "ru-Cyrl-RU", "ru"}, Language::Russian},
        {"de", {"ru-RU"}, Language::Russian},
        {"russian", {"en-GB"}, Language::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseLanguage(c.setting, c.locale), c.expected)
            << c.setting << " / " << c.locale.join(u',').toStdString();
}

TEST(ChooseLanguage, TheLocalesFirstSpokenLanguageDecides)
{
    const struct {
        QStringList locale;
        Language expected;
    } cases[] = {
        // LANG=C, POSIX and C.UTF-8 are the program's own texts.
        {{"C"}, Language::English},
        {{"POSIX"}, Language::English},
        {{}, Language::English},
        {{"ru-UA", "ru-Cyrl-UA"}, Language::Russian},
        // LANGUAGE=de:ru:en lists what the learner reads, best first.
        {{"de-DE", "de", "ru", "en"}, Language::Russian},
        {{"de-DE", "de", "en", "ru"}, Language::English},
        {{"fr-FR", "fr"}, Language::English},
        // Russian is not any language that starts with the same letters.
        {{"rue-UA"}, Language::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseLanguage("", c.locale), c.expected) << c.locale.join(u',').toStdString();
}

TEST(InterfaceLanguage, ReadsTheLearnersLanguagesAsTheCodePageDoes)
{
    testsupport::TTempDir dir;
    const std::string ini = dir.File("verbilo.ini");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    // The first language the program speaks, wherever in the list.
    setenv("LANGUAGE", "de:ru", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(InterfaceLanguage(TIniFile(ini)), Language::Russian);
    // Under the C locale LANGUAGE says nothing, for the interface as for
    // the code page of a table that names none.
    setenv("LANG", "C", 1);
    EXPECT_EQ(InterfaceLanguage(TIniFile(ini)), Language::English);
    unsetenv("LANGUAGE");
    setenv("LANG", "C", 1);
}

TEST(StoredLanguage, IsTheWindowSectionsLanguageKey)
{
    testsupport::TTempDir dir;
    const std::string ini = dir.File("verbilo.ini");
    EXPECT_EQ(StoredLanguage(TIniFile(ini)), QString());
    testsupport::WriteTextFile(ini, "[Window]\nZoom=125\nLanguage=ru\n");
    EXPECT_EQ(StoredLanguage(TIniFile(ini)), QStringLiteral("ru"));
    EXPECT_EQ(InterfaceLanguage(TIniFile(ini)), Language::Russian);
    testsupport::WriteTextFile(ini, "[Window]\nLanguage=en\n");
    EXPECT_EQ(InterfaceLanguage(TIniFile(ini)), Language::English);
}

}  // namespace
