#include "matching/wordboundaries.h"

namespace {

constexpr std::array<bool, 256> MakeBoundaryTable()
{
    std::array<bool, 256> table{};
    table[0] = true;
    for (const unsigned char byte : WordBoundaries) table[byte] = true;
    return table;
}

constexpr std::array<bool, 256> BoundaryTable = MakeBoundaryTable();

}  // namespace

bool IsWordBoundary(char byte) { return BoundaryTable[static_cast<unsigned char>(byte)]; }

bool IsWordBoundary(char byte, const TLetters& letters)
{
    const auto b = static_cast<unsigned char>(byte);
    return BoundaryTable[b] && !letters[b];
}

namespace {

// The non-letters at the boundary bytes of Windows-1251 and Windows-1252.
// The euro sign ends a word in 1251 (0x88) but not in 1252 (0x80, not a
// boundary byte): as a symbol it ends one here.
constexpr char32_t SingleByteBoundaries[] = {
    0x00A1, 0x00A6, 0x00A7, 0x00A9, 0x00AB, 0x00AE, 0x00B8, 0x00B9,
    0x00BA, 0x00BB, 0x00BF, 0x00F7, 0x02C6, 0x20AC, 0x2116, 0x2122,
};

// Punctuation blocks, the first and last letter of each.
constexpr struct {
    char32_t First, Last;
} PunctuationRanges[] = {
    {0x2000, 0x206F},  // general punctuation: dashes, quotes, the dagger, the ellipsis
    {0x3000, 0x303F},  // CJK symbols and punctuation
    {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65},  // fullwidth forms
};

}  // namespace

bool IsWordBoundaryLetter(char32_t letter)
{
    if (letter < 0x80) return BoundaryTable[letter];
    for (const char32_t c : SingleByteBoundaries)
        if (c == letter) return true;
    for (const auto& range : PunctuationRanges)
        if (letter >= range.First && letter <= range.Last) return true;
    return false;
}
