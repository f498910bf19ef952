#include "drill/spokenquestion.h"

#include <gtest/gtest.h>

#include "options/inifile.h"
#include "tests/support/dbfixture.h"
#include "tests/support/tempdir.h"

TEST(SpeechLanguage, GuessedFromTheLettersThenTheCodePage)
{
    const struct {
        const char* text;
        unsigned codePage;
        const char* language;
    } cases[] = {
        {"house", 1252, "en"},
        {"house", 1251, "en"},
        {"дом", 1251, "ru"},
        {"дом", 65001, "ru"},
        {"їжак", 1251, "uk"},
        {"Straße", 1252, "de"},
        {"Äpfel", 1252, "de"},
        {"über", 1252, "de"},
        {"niño", 1252, "es"},
        {"garçon", 1252, "fr"},
        {"źdźbło", 1250, "pl"},
        {"dom", 1250, "pl"},
        {"σπίτι", 1253, "el"},
        // Most letters decide: one Latin abbreviation in Russian text.
        {"сайт (URL)", 1251, "ru"},
        {"CD-диск", 65001, "ru"},
        {"家", 65001, "zh"},
        // Nothing to read by letters: the service's own default.
        {"42", 1251, ""},
        {"", 1251, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GuessLanguage(c.text, c.codePage), c.language) << c.text;
}

TEST(SpeechLanguage, AVoiceOfTheSameLanguageOrNone)
{
    const std::vector<std::string> voices{"en-GB", "en-us", "ru", "pt_BR"};
    const struct {
        const char* wanted;
        const char* voice;
    } cases[] = {
        {"en-GB", "en-GB"}, {"en-gb", "en-GB"}, {"en-US", "en-us"}, {"en", "en-GB"}, {"ru", "ru"},
        {"ru-RU", "ru"},    {"pt-BR", "pt_BR"}, {"pt", "pt_BR"},    {"de", ""},      {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(VoiceLanguage(voices, c.wanted), c.voice) << c.wanted;
}

TEST(SpeechLanguage, TheWordAloneUntilJudgedThenItsTranslations)
{
    TSpeechSettings settings;
    const std::vector<std::string> translations{"дом", "", "здание"};
    const std::vector<TUtterance> asked = SpokenQuestion("house", translations, false, settings, 1251);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Text, "house");
    EXPECT_EQ(asked[0].Language, "en");

    settings.WordLanguage = "en-GB";
    settings.TranslationLanguage = "uk";
    const std::vector<TUtterance> judged = SpokenQuestion("house", translations, true, settings, 1251);
    ASSERT_EQ(judged.size(), 3u);
    EXPECT_EQ(judged[0].Language, "en-GB");
    EXPECT_EQ(judged[1].Text, "дом");
    EXPECT_EQ(judged[1].Language, "uk");
    EXPECT_EQ(judged[2].Text, "здание");
}

TEST(SpeechLanguage, SettingsWithTheirDefaults)
{
    testsupport::TTempDir dir;
    const std::string ini = dir.File("verbilo.ini");
    testsupport::WriteTextFile(ini, "[Database]\nFile Name=x.dbf\n");
    TSpeechSettings settings = ReadSpeechSettings(TIniFile(ini));
    EXPECT_FALSE(settings.Auto);
    EXPECT_EQ(settings.WordLanguage, "");
    testsupport::WriteTextFile(ini, "[speech]\nauto = 1\nWord Language=en-GB\nTranslation Language= ru \n");
    settings = ReadSpeechSettings(TIniFile(ini));
    EXPECT_TRUE(settings.Auto);
    EXPECT_EQ(settings.WordLanguage, "en-GB");
    EXPECT_EQ(settings.TranslationLanguage, "ru");
}
