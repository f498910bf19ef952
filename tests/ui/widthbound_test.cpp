// The bound the reading threads of a scan use, as the program's host makes
// it for the bold program font: no text it proves, every pair of the
// characters a table may hold and longer random texts, is wider when
// measured whole than the bound says.

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/drillwindow/verbilohost.h"
#include "app/look/fonts.h"
#include "options/options.h"
#include "platform/codepage.h"

namespace {

// The characters of a table in a code page, as it stores them.
std::vector<std::string> Characters(const TCodePage& page)
{
    std::vector<std::string> characters;
    if (!page.IsUtf8()) {
        for (unsigned b = 0x20; b < 0x100; ++b) characters.emplace_back(1, char(b));
        return characters;
    }
    // Latin, phonetic letters and marks of length and stress, Cyrillic and
    // dashes.
    const std::pair<char16_t, char16_t> ranges[] = {
        {0x20, 0x7E},   {0xC0, 0xFF},   {0x250, 0x2AF}, {0x2C8, 0x2C8},   {0x2D0, 0x2D0},
        {0x401, 0x401}, {0x410, 0x44F}, {0x451, 0x451}, {0x2013, 0x2014}, {0x2026, 0x2026}};
    for (const auto& [first, last] : ranges)
        for (char16_t c = first; c <= last; ++c) characters.push_back(QString(QChar(c)).toStdString());
    return characters;
}

TEST(WidthBound, NoTextOfTheBoldFontIsWiderThanItsBound)
{
    const QFontMetricsF metrics(BoldFontAtActualSize());
    for (const unsigned number : {1251u, 1252u, 65001u}) {
        SCOPED_TRACE(number);
        const TIniFile none;
        TOptions options(none);
        TVerbiloHost host(options);
        TCodePageChoice choice;
        choice.Number = number;
        host.TableChecked(choice);
        const TWidthBound* bound = host.WidthBound();
        ASSERT_NE(bound, nullptr);
        const std::vector<std::string> characters = Characters(host.CodePage());
        // Each character as a text of its own first: the host gives the
        // bound a character's advance once it has measured it.
        for (const std::string& character : characters) host.BoldTextWidth(character);
        std::size_t proven = 0;
        const auto check = [&](const std::string& text) {
            const std::int64_t value = bound->Bound(text);
            if (value >= TWidthBound::Unknown) return true;
            ++proven;
            const QString shown = QString::fromStdString(host.CodePage().ToUtf8(text));
            const std::int64_t whole = std::llround(metrics.horizontalAdvance(shown) * 64);
            if (whole <= value) return true;
            ADD_FAILURE() << shown.toStdString() << ": " << whole << " > " << value;
            return false;
        };
        for (const std::string& first : characters)
            for (const std::string& second : characters)
                if (!check(first + second)) return;
        EXPECT_GT(proven, characters.size() * characters.size() * 3 / 4);
        std::mt19937 random(29);
        for (int i = 0; i < 3000; ++i) {
            std::string text;
            for (unsigned n = 3 + random() % 30; n > 0; --n) text += characters[random() % characters.size()];
            if (!check(text)) return;
        }
    }
}

}  // namespace
