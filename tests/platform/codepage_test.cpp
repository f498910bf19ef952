#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "tests/support/tempdir.h"

using testsupport::TTempDir;

TEST(CodePage, CyrillicRoundTripsThroughWindows1251)
{
    const TCodePage page(1251);
    const std::string bytes = "\xE4\xEE\xEC";  // "дом"
    EXPECT_EQ(page.ToUtf8(bytes), "дом");
    EXPECT_EQ(page.FromUtf8("дом"), bytes);
    EXPECT_EQ(page.FromUtf8("house"), "house");
}

TEST(CodePage, ACharacterTheCodePageLacksBecomesTheUnmappableByte)
{
    const TCodePage page(1251);
    const std::string bytes = page.FromUtf8("a\xE2\x82\xAC"
                                            "b");  // the euro sign is 0x88 in 1251
    EXPECT_EQ(bytes, "a\x88"
                     "b");
    const std::string greek = page.FromUtf8("\xCE\xB1");  // Greek alpha is not in 1251
    ASSERT_EQ(greek.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(greek[0]), TCodePage::Unmappable);
    EXPECT_NE(greek, "*");
    EXPECT_NE(greek, "?");
}

TEST(CodePage, AnUnknownNumberFallsBackToWindows1252)
{
    const TCodePage page(4242);
    EXPECT_EQ(page.Number(), 1252u);
    EXPECT_EQ(page.ToUtf8("\xE9"), "é");
}

TEST(CodePage, ChoiceOrder)
{
    const struct {
        const char* name;
        const char* setting;
        unsigned char driver;
        const char* language;
        unsigned expected;
    } cases[] = {
        {"setting wins", "1250", 0xC9, "ru", 1250},
        {"blank setting, driver byte", "", 0xC9, "en", 1251},
        {"setting that is no number counts as absent", "cyrillic", 0x03, "ru", 1252},
        {"driver 0x65 is DOS Russian", "", 0x65, "en", 866},
        {"unknown driver, Russian user", "", 0x00, "ru", 1251},
        {"unknown driver, Polish user", "", 0x7B, "pl", 1250},
        {"Greek user", "", 0, "el", 1253},
        {"Turkish user", "", 0, "tr", 1254},
        {"anyone else", "", 0, "de", 1252},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseCodePage(c.setting, "", c.driver, c.language).Number, c.expected);
    }
}

TEST(CodePage, NamesThatGisToolsWriteIntoCpgFiles)
{
    const struct {
        const char* name;
        unsigned expected;
    } cases[] = {
        {"CP1251", 1251},       {"1251", 1251},
        {"ANSI 1251", 1251},    {"windows-1251", 1251},
        {"WINDOWS-1252", 1252}, {"cp866\r\n", 866},
        {"  UTF-8 ", 65001},    {"utf8", 65001},
        {"65001", 65001},       {"\xEF\xBB\xBFUTF-8", 65001},
        {"ISO-8859-5", 28595},  {"88591", 28591},
        {"OEM 866", 866},       {"", 0},
        {"Cyrillic", 0},        {"CP", 0},
        {"ISO-8859-15x", 0},    {"12345678", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodePageOfName(c.name), c.expected);
    }
}

TEST(CodePage, CpgFileComesAfterTheSettingAndBeforeTheLanguageByte)
{
    const struct {
        const char* name;
        const char* setting;
        const char* cpg;
        unsigned char driver;
        unsigned expected;
        TCodePageSource source;
    } cases[] = {
        {"setting wins over the file", "1250", "CP1251", 0x03, 1250, TCodePageSource::Setting},
        {"setting may be a name", "UTF-8", "CP1251", 0x03, 65001, TCodePageSource::Setting},
        {"file wins over the byte", "", "CP1251", 0x03, 1251, TCodePageSource::CodePageFile},
        {"UTF-8 file", "", "UTF-8", 0x00, 65001, TCodePageSource::CodePageFile},
        {"file that names nothing", "", "garbage", 0xC9, 1251, TCodePageSource::LanguageDriver},
        {"file that names no code page there is", "", "CP9999", 0xC9, 1251, TCodePageSource::LanguageDriver},
        {"setting that names none there is", "4321", "UTF-8", 0, 65001, TCodePageSource::CodePageFile},
        {"nothing at all", "", "", 0x00, 1252, TCodePageSource::Locale},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TCodePageChoice choice = ChooseCodePage(c.setting, c.cpg, c.driver, "en");
        EXPECT_EQ(choice.Number, c.expected);
        EXPECT_EQ(choice.Source, c.source);
    }
}

TEST(CodePage, CpgFileIsFoundInAnyLetterCase)
{
    TTempDir dir;
    const std::string table = dir.File("words.dbf");
    EXPECT_EQ(ReadCodePageFile(table), "");
    {
        std::ofstream(dir.File("WORDS.CPG")) << "ANSI 1251\r\n";
    }
    {
        std::ofstream(dir.File("other.cpg")) << "UTF-8";
    }
    EXPECT_EQ(CodePageFileOf(table), dir.File("WORDS.CPG"));
    EXPECT_EQ(ReadCodePageFile(table), "ANSI 1251");
    {
        std::ofstream(dir.File("words.cpg")) << "UTF-8\n";
    }
    EXPECT_EQ(ReadCodePageFile(table), "UTF-8");
}

TEST(CodePage, Utf8PagePassesCharactersOfEveryScript)
{
    const TCodePage page(65001);
    EXPECT_TRUE(page.IsUtf8());
    EXPECT_EQ(page.Number(), 65001u);
    EXPECT_EQ(page.ToUtf8("дом [dɔm]"), "дом [dɔm]");
    EXPECT_EQ(page.FromUtf8("ˈhaʊs"), "ˈhaʊs");
    // A field cut inside a character by another tool.
    EXPECT_EQ(page.ToUtf8("до\xD0"), "до\xEF\xBF\xBD");
}

// Bytes that only look like a sequence are no text either: each of their
// bytes shows as U+FFFD, as a stray byte does, so that the window and the
// tools are never handed malformed UTF-8.
TEST(CodePage, Utf8PageReplacesOverlongFormsAndSurrogates)
{
    const TCodePage page(65001);
    const std::string replaced = "\xEF\xBF\xBD";
    const struct {
        const char* Bytes;
        std::string Shown;
    } cases[] = {
        {"a\xC0\xAF", "a" + replaced + replaced},                         // '/' in two bytes
        {"\xE0\x80\xAF", replaced + replaced + replaced},                 // '/' in three
        {"\xED\xA0\x80", replaced + replaced + replaced},                 // a surrogate
        {"\xF4\x90\x80\x80", replaced + replaced + replaced + replaced},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                         // U+1F600 itself
    };
    for (const auto& c : cases) EXPECT_EQ(page.ToUtf8(c.Bytes), c.Shown) << c.Bytes;
}

TEST(CodePage, IsoPagesConvert)
{
    const TCodePage page(28595);
    EXPECT_EQ(page.Number(), 28595u);
    EXPECT_EQ(page.ToUtf8("\xD4\xDE\xDC"), "дом");
}

TEST(CodePage, MultiByteCodePagesAreKnownAsSuch)
{
    for (const unsigned number : {932u, 936u, 949u, 950u, 1361u, 54936u, 65001u})
        EXPECT_TRUE(IsMultiByteCodePage(number)) << number;
    for (const unsigned number : {437u, 850u, 866u, 1250u, 1251u, 1252u, 1253u, 28595u})
        EXPECT_FALSE(IsMultiByteCodePage(number)) << number;
    // A .cpg or setting that names one is taken as named, for the table to
    // be refused with its name, not skipped for the next source.
    const TCodePageChoice choice = ChooseCodePage("", "CP936", 0xC9, "ru");
    EXPECT_EQ(choice.Number, 936u);
    EXPECT_EQ(choice.Source, TCodePageSource::CodePageFile);
}
