// A typed text read once (TTypedText) must judge every answer as the plain
// Compare does: the answer's letters are mapped on the typed text's
// findings, so texts of several blocks, broken sequences, the double dagger
// and ё on either side are where the two could part.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "matching/compare.h"
#include "tests/matching/textforms.h"

namespace {

// Pieces of texts: ASCII, Cyrillic (ё, ч on the separator's low bits),
// another block (Greek, Latin-1), three-byte letters, the double dagger,
// broken sequences, separators and brackets.
const std::vector<std::string> Utf8Pieces = {
    " ", " ", "a", "b", ",",    ";",    "|",        "(",        ")",    "[",   "]",
    "а", "б", "е", "ё", "Е",    "Ё",    "ч",        "ш",        "я",    "ђ",   "α",
    "é", "‡", "—", "€", "\xD0", "\x80", "\xC1\x81", "\xE2\x80", "\x87", "дом", "жильё"};

const std::vector<std::string> SingleBytePieces = {" ",    " ",    "a",    ",",    ";",    "|",
                                                   "(",    ")",    "[",    "]",    "\xE0", "\xE1",
                                                   "\xE5", "\xB8", "\xC5", "\xA8", "\xF7", "\x87"};

void CheckRandomTexts(const std::vector<std::string>& pieces, const TTextForm& form, unsigned seed)
{
    std::mt19937 random(seed);
    const auto text = [&] {
        std::string t;
        const std::size_t length = random() % 9;
        for (std::size_t i = 0; i < length; ++i) t += pieces[random() % pieces.size()];
        return t;
    };
    int matches = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string entry = text();
        // Half of the typed texts are the entry itself with a piece added,
        // so that matches are many.
        const std::string typed = i % 2 == 0 ? entry + pieces[random() % pieces.size()] : text();
        const TTypedText read(typed.c_str(), form);
        for (const int mode : {PhrasesMode, CharsMode}) {
            const int expected = Compare(entry.c_str(), typed.c_str(), mode, form);
            ASSERT_EQ(Compare(entry.c_str(), read, mode, form), expected)
                << "entry \"" << entry << "\", typed \"" << typed << "\", mode " << mode;
            matches += expected;
        }
    }
    EXPECT_GT(matches, 1000);
}

TEST(TypedText, Utf8TextsJudgeAsThePlainCompare)
{
    CheckRandomTexts(Utf8Pieces, Utf8Form(false), 1);
    CheckRandomTexts(Utf8Pieces, Utf8Form(true), 2);
}

TEST(TypedText, SingleByteTextsJudgeAsThePlainCompare)
{
    CheckRandomTexts(SingleBytePieces, Windows1251Form(false), 3);
    CheckRandomTexts(SingleBytePieces, Windows1251Form(true), 4);
}

TEST(TypedText, EdgeTexts)
{
    const TTextForm utf8 = Utf8Form(true);
    const struct {
        const char* Entry;
        const char* Typed;
        int Expected;
        int Mode = PhrasesMode;
    } cases[] = {
        {"ёж", "еж", 1},              // ё folded in the answer only
        {"еж", "ёж", 1},              // and in the typed text only
        {"лёгкий", "легкий", 1},      // a typed text of one block, an answer too
        {"дом", "", 0},               // nothing typed matches nothing
        {"", "дом", 0},               // an empty answer matches nothing
        {"дом α", "дом α", 1},        // two blocks: the long road
        {"чай", "ай", 1, CharsMode},  // ч is no separator
        {"дом\xD0", "дом\xD0", 1},    // a broken sequence matches itself
        {"дом‡кот", "кот‡дом", 1},    // the double dagger separates
        {nullptr, "дом", 0},          // a null answer is empty
    };
    for (const auto& c : cases) {
        const TTypedText read(c.Typed, utf8);
        EXPECT_EQ(Compare(c.Entry, read, c.Mode, utf8), c.Expected) << c.Entry << " / " << c.Typed;
        EXPECT_EQ(Compare(c.Entry, read, c.Mode, utf8), Compare(c.Entry, c.Typed, c.Mode, utf8));
    }
    const TTypedText none(nullptr, utf8);
    EXPECT_EQ(Compare("дом", none, PhrasesMode, utf8), 0);
}

}  // namespace
