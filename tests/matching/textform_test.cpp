// The comparisons over a table's texts: UTF-8 letter by letter, ё as е
// where asked. The faults each case stands for are those that counting
// bytes gave: shared lead bytes as matched letters, continuation bytes as
// word ends, "?" as one byte.

#include <gtest/gtest.h>

#include "matching/compare.h"
#include "tests/matching/textforms.h"

namespace {

TEST(TextForm, Utf8ComparesLetters)
{
    const TTextForm utf8 = Utf8Form();
    const struct {
        const char* Name;
        int Got;
        int Expected;
    } cases[] = {
        {"белый is not милый", Compare("белый", "милый", PhrasesMode, utf8), 0},
        {"бедный is not важный", Compare("бедный", "важный", PhrasesMode, utf8), 0},
        {"бегать is not делать", Compare("бегать", "делать", PhrasesMode, utf8), 0},
        {"one letter wrong in seven", Compare("делать", "делатт", PhrasesMode, utf8), 1},
        {"alternatives in any order", Compare("дом; жильё", "жильё; дом", PhrasesMode, utf8), 1},
        {"ч (D1 87) is no separator", Compare("чай", "ай", CharsMode, utf8), 1},
        {"лет is no word of билет", MatchContiguousWord("билет", "лет", 3, utf8), 0},
        {"ый is no word of белый", MatchContiguousWord("белый", "ый", 2, utf8), 0},
        {"лет is a word of «лет»", MatchContiguousWord("много «лет»", "лет", 3, utf8), 1},
        {"a dash ends a word", MatchStartingWord("кто—то", "кто", 3, utf8), 1},
        {"д?м is дом", MatchWildcard("дом", "д?м", utf8), 1},
        {"д??м is not дом", MatchWildcard("дом", "д??м", utf8), 0},
        {"two letters start дом", MatchStartingChars("дом", "до", 2, utf8), 1},
        {"ом lies in дом", MatchContiguousChars("дом", "ом", utf8), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.Name;
    EXPECT_EQ(LetterCount("дом", utf8), 3u);
    EXPECT_EQ(LetterCount("дом", TTextForm()), 6u);
}

TEST(TextForm, YoAsYeJudgesTheSameInBothCodePages)
{
    const struct {
        const char* Name;
        TTextForm Form;
        const char* Stored;
        const char* Typed;
    } forms[] = {
        {"UTF-8", Utf8Form(true), "легкий", "лёгкий"},
        {"UTF-8, capital", Utf8Form(true), "Елка", "Ёлка"},
        {"Windows-1251", Windows1251Form(true), "\xEB\xE5\xE3\xEA\xE8\xE9", "\xEB\xB8\xE3\xEA\xE8\xE9"},
        {"Windows-1251, capital", Windows1251Form(true), "\xC5\xEB\xEA\xE0", "\xA8\xEB\xEA\xE0"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.Name);
        EXPECT_EQ(SameText(f.Typed, f.Stored, f.Form), 1);
        EXPECT_EQ(SameText(f.Stored, f.Typed, f.Form), 1);
        EXPECT_EQ(MatchStartingChars(f.Stored, f.Typed, 3, f.Form), 1);
        TTextForm off = f.Form;
        off.YoAsYe = false;
        EXPECT_EQ(SameText(f.Typed, f.Stored, off), 0);
        // ё is still no other letter.
        EXPECT_EQ(SameText("a", "b", f.Form), 0);
    }
    // Without the setting ё and е stay two letters, also for the lenient
    // comparison: one letter in six wrong is still nearly right there.
    EXPECT_EQ(SameText("лёгкий", "легкий", Utf8Form(false)), 0);
    EXPECT_EQ(Compare("лёгкий", "легкий", PhrasesMode, Utf8Form(false)), 1);
    // A short word where it decides: ёж against еж (needs both letters).
    EXPECT_EQ(Compare("ёж", "еж", PhrasesMode, Utf8Form(false)), 0);
    EXPECT_EQ(Compare("ёж", "еж", PhrasesMode, Utf8Form(true)), 1);
    EXPECT_EQ(Compare("\xB8\xE6", "\xE5\xE6", PhrasesMode, Windows1251Form(true)), 1);
}

}  // namespace
