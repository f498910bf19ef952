#include "matching/interlace.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

// The longest common subsequence is computed bit-parallel: the shorter text is
// a row of bits, and each character of the longer text updates the whole row
// with one addition (carried across words for rows longer than 64). Bit i of
// the row is 0 where the subsequence length grows at position i, so the
// length is the number of zero bits. This is exact and costs
// ceil(m / 64) x n word operations instead of an exponential search.

namespace {

using Word = std::uint64_t;
constexpr std::size_t WordBits = 64;

// The subsequence test sees a text as indices into an alphabet: a text of
// bytes is its own index sequence over 256 values; a text of letters is
// renumbered by the letters of the row (those of the other text that the row
// lacks all become one index that matches nothing).
struct TByteIndex {
    std::string_view Text;
    std::size_t size() const { return Text.size(); }
    unsigned operator[](std::size_t i) const { return static_cast<unsigned char>(Text[i]); }
};

struct TListIndex {
    const std::vector<std::uint32_t>* Indices;
    std::size_t size() const { return Indices->size(); }
    unsigned operator[](std::size_t i) const { return (*Indices)[i]; }
};

template <class Row, class Other>
std::size_t ShortLcs(Row row, Other other, std::size_t alphabet)
{
    std::array<Word, 256> byteMatches;  // only the entries of indices in use are set
    std::vector<Word> wideMatches;
    Word* matches = byteMatches.data();
    if (alphabet > byteMatches.size()) {
        wideMatches.assign(alphabet, 0);
        matches = wideMatches.data();
    }
    for (std::size_t j = 0; j < other.size(); ++j) matches[other[j]] = 0;
    for (std::size_t i = 0; i < row.size(); ++i) matches[row[i]] = 0;
    for (std::size_t i = 0; i < row.size(); ++i) matches[row[i]] |= Word{1} << i;

    Word v = ~Word{0};
    for (std::size_t j = 0; j < other.size(); ++j) {
        const Word u = v & matches[other[j]];
        v = (v + u) | (v - u);
    }
    const Word used = row.size() == WordBits ? ~Word{0} : (Word{1} << row.size()) - 1;
    return static_cast<std::size_t>(std::popcount(~v & used));
}

// The same for rows of any length. Very long texts take a while, so the time
// limit is looked at every so many characters; a time-out sets timedOut.
template <class Row, class Other>
std::size_t LongLcs(const TCompareContext& context, Row row, Other other, std::size_t alphabet,
                    bool& timedOut)
{
    const std::size_t words = (row.size() + WordBits - 1) / WordBits;
    std::vector<Word> matches(alphabet * words, 0);
    for (std::size_t i = 0; i < row.size(); ++i)
        matches[row[i] * words + i / WordBits] |= Word{1} << (i % WordBits);

    std::vector<Word> v(words, ~Word{0});
    constexpr std::size_t checkEvery = 256;
    for (std::size_t j = 0; j < other.size(); ++j) {
        if (j % checkEvery == checkEvery - 1 && context.TimedOut()) {
            timedOut = true;
            return 0;
        }
        const Word* match = &matches[other[j] * words];
        Word carry = 0;
        for (std::size_t w = 0; w < words; ++w) {
            const Word old = v[w];
            const Word u = old & match[w];
            const Word withCarry = old + carry;
            const Word sum = withCarry + u;
            carry = static_cast<Word>(withCarry < carry) | static_cast<Word>(sum < u);
            v[w] = sum | (old & ~u);
        }
    }
    std::size_t zeros = 0;
    for (std::size_t w = 0; w < words; ++w) {
        const std::size_t first = w * WordBits;
        const std::size_t bits = std::min(WordBits, row.size() - first);
        const Word used = bits == WordBits ? ~Word{0} : (Word{1} << bits) - 1;
        zeros += static_cast<std::size_t>(std::popcount(~v[w] & used));
    }
    return zeros;
}

template <class Row, class Other>
int LcsReaches(const TCompareContext& context, Row row, Other other, std::size_t alphabet, std::size_t needed)
{
    std::size_t lcs = 0;
    if (row.size() <= WordBits) {
        lcs = ShortLcs(row, other, alphabet);
    } else {
        bool timedOut = false;
        lcs = LongLcs(context, row, other, alphabet, timedOut);
        if (timedOut) return 0;
    }
    if (lcs < needed) return 0;
    // A match found after the limit does not count: once the time is up the
    // whole comparison must end with no match.
    return context.TimedOut() ? 0 : 1;
}

}  // namespace

std::size_t NeededLength(std::size_t n) { return ((n + 1) * 3) >> 2; }

int Interlace(const TCompareContext& context, std::string_view a, std::string_view b, std::size_t needed)
{
    // Too few characters left on either side can never reach the needed length.
    if (a.size() < needed || b.size() < needed) return 0;
    const std::string_view row = a.size() <= b.size() ? a : b;
    const std::string_view other = a.size() <= b.size() ? b : a;
    return LcsReaches(context, TByteIndex{row}, TByteIndex{other}, 256, needed);
}

int Interlace(const TCompareContext& context, std::u32string_view a, std::u32string_view b,
              std::size_t needed)
{
    if (a.size() < needed || b.size() < needed) return 0;
    const std::u32string_view row = a.size() <= b.size() ? a : b;
    const std::u32string_view other = a.size() <= b.size() ? b : a;
    // The row's letters numbered from 1 in their order; 0 for the rest.
    std::vector<char32_t> letters(row.begin(), row.end());
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    const auto number = [&letters](char32_t c) {
        const auto at = std::lower_bound(letters.begin(), letters.end(), c);
        return at != letters.end() && *at == c ? static_cast<std::uint32_t>(at - letters.begin()) + 1 : 0u;
    };
    std::vector<std::uint32_t> rowIndices(row.size());
    std::vector<std::uint32_t> otherIndices(other.size());
    std::transform(row.begin(), row.end(), rowIndices.begin(), number);
    std::transform(other.begin(), other.end(), otherIndices.begin(), number);
    return LcsReaches(context, TListIndex{&rowIndices}, TListIndex{&otherIndices}, letters.size() + 1,
                      needed);
}

namespace {

template <class Text>
int InterlaceWhole(TCompareContext& context, Text a, Text b)
{
    if (b.empty()) return 0;
    const std::size_t n = context.Mode == CharsMode ? b.size() : std::max(a.size(), b.size());
    return Interlace(context, a, b, NeededLength(n));
}

}  // namespace

int InterlaceMatch(TCompareContext& context, std::string_view a, std::string_view b)
{
    return InterlaceWhole(context, a, b);
}

int InterlaceMatch(TCompareContext& context, std::u32string_view a, std::u32string_view b)
{
    return InterlaceWhole(context, a, b);
}
