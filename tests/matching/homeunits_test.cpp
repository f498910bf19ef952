// The units of one block of letters, which the searches map every answer
// to, set against a plain reading of the letters: sixteen bytes are mapped
// at a time, so texts of every length around that, sequences cut at the
// end of a chunk or of the text, and a text ending at the very end of its
// memory are where the mapping could go wrong.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "matching/letters.h"
#include "platform/utf8.h"

namespace {

// The units of the text read letter by letter, or nothing when the quick
// road cannot take it: ASCII and two-byte letters only, all of one block of
// 128 code points, none on the separator's unit 0x87.
std::optional<std::string> ExpectedUnits(std::string_view text)
{
    std::string units;
    std::optional<char32_t> block;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            units += static_cast<char>(byte);
            ++i;
            continue;
        }
        const TUtf8Sequence sequence = DecodeUtf8(text, i);
        if (sequence.Length != 2) return std::nullopt;
        if (block && *block != sequence.Code >> 7) return std::nullopt;
        block = sequence.Code >> 7;
        if ((sequence.Code & 0x7F) == 0x07) return std::nullopt;
        units += static_cast<char>(0x80 | (sequence.Code & 0x7F));
        i += 2;
    }
    return units;
}

void ExpectUnits(std::string_view text)
{
    std::string out(text.size() + HomeUnitsSlack, '\0');
    THomeState state;
    const std::size_t length = HomeUnitsOf(text, state, out.data());
    const std::optional<std::string> expected = ExpectedUnits(text);
    std::string shown;
    for (const char c : text) shown += std::to_string(static_cast<unsigned char>(c)) + " ";
    ASSERT_EQ(state.Usable(), expected.has_value()) << shown;
    if (expected) {
        EXPECT_EQ(std::string(out.data(), length), *expected) << shown;
    }
}

const std::vector<std::string> Pieces = {
    " ",    "a",    "Z",    ",",        "д",        "о",        "м",        "ё",
    "Ё",    "ч",    "Ї",  // Ї: its unit would be the separator's
    "я",    "ђ",    "α",    "é",        "‡",        "€",        "中",       "\xF0\x9F\x98\x80",
    "\xD0", "\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xC2\x80", "\xDF\xBF", "\xE0",
    "\xFF"};

TEST(HomeUnits, EveryTextMapsAsItsLettersRead)
{
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const std::size_t pieces = random() % 40;
        // Mostly Russian with blanks, as the answers are, so that the texts
        // the quick road takes are many.
        for (std::size_t k = 0; k < pieces; ++k)
            text += random() % 4 == 0 ? Pieces[random() % Pieces.size()] : Pieces[4 + random() % 4];
        ExpectUnits(text);
    }
}

TEST(HomeUnits, TextsOfEveryLengthAroundTheChunks)
{
    for (std::size_t length = 0; length <= 50; ++length) {
        std::string ascii(length, 'x');
        ExpectUnits(ascii);
        std::string russian;
        while (russian.size() < length) russian += "ж";
        ExpectUnits(russian);
        // A letter split between two chunks, and a lead as the last byte.
        ExpectUnits(ascii + "ж");
        ExpectUnits("y" + russian);
        ExpectUnits(russian + "\xD0");
        ExpectUnits(ascii + "\xD0");
    }
}

TEST(HomeUnits, ATextEndingAtTheEndOfItsMemory)
{
    const long page = sysconf(_SC_PAGESIZE);
    char* pages = static_cast<char*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    for (const std::string text : {"", "a", "дом", "дом и сад", "большой красный дом", "\xD0"}) {
        char* at = pages + page - text.size();
        std::memcpy(at, text.data(), text.size());
        ExpectUnits(std::string_view(at, text.size()));
    }
    munmap(pages, 2 * page);
}

}  // namespace
