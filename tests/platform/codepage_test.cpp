#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "tests/platform/tempdir.h"

TEST(CodePage, CyrillicRoundTripsThroughWindows1251)
{
    const TCodePage page(1251);
    const std::string bytes = "\xE4\xEE\xEC"; // "дом"
    EXPECT_EQ(page.ToUtf8(bytes), "дом");
    EXPECT_EQ(page.FromUtf8("дом"), bytes);
    EXPECT_EQ(page.FromUtf8("house"), "house");
}

TEST(CodePage, ACharacterTheCodePageLacksBecomesTheUnmappableByte)
{
    const TCodePage page(1251);
    const std::string bytes = page.FromUtf8("a\xE2\x82\xAC" "b"); // the euro sign is 0x88 in 1251
    EXPECT_EQ(bytes, "a\x88" "b");
    const std::string greek = page.FromUtf8("\xCE\xB1"); // Greek alpha is not in 1251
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
        EXPECT_EQ(ChooseCodePage(c.setting, c.driver, c.language), c.expected);
    }
}

