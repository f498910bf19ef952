// The comparison and the five search matchers on two arbitrary texts (split
// at the first NUL byte), in both modes. Besides memory errors, it checks
// what must hold for any texts: a text always contains itself, matches
// itself as a wildcard pattern without '*' or '?', and starts with itself;
// the same for the texts read as UTF-8 (any bytes, well-formed or not), ё as
// е or not.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "matching/compare.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string first = input.substr(0, nul);
    const std::string second = nul == std::string::npos ? std::string() : input.substr(nul + 1).c_str();
    const char* a = first.c_str();
    const char* b = second.c_str();
    const unsigned length = static_cast<unsigned>(second.size());

    Compare(a, b, 0);
    Compare(a, b, 1);
    MatchStartingWord(a, b, length);
    MatchContiguousWord(a, b, length);
    MatchStartingChars(a, b, length);
    MatchContiguousChars(a, b);
    MatchWildcard(a, b);

    if (!MatchContiguousChars(a, a)) __builtin_trap();
    if (!MatchStartingChars(a, a, static_cast<unsigned>(first.size()))) __builtin_trap();
    if (std::strpbrk(a, "*?") == nullptr && !MatchWildcard(a, a)) __builtin_trap();

    TTextForm utf8;
    utf8.Utf8 = true;
    utf8.YoAsYe = size % 2 == 1;
    const unsigned letters = LetterCount(b, utf8);
    Compare(a, b, 0, utf8);
    Compare(a, b, 1, utf8);
    MatchStartingWord(a, b, letters, utf8);
    MatchContiguousWord(a, b, letters, utf8);
    MatchStartingChars(a, b, letters, utf8);
    MatchContiguousChars(a, b, utf8);
    MatchWildcard(a, b, utf8);
    if (!MatchContiguousChars(a, a, utf8)) __builtin_trap();
    if (!MatchStartingChars(a, a, LetterCount(a, utf8), utf8)) __builtin_trap();
    if (std::strpbrk(a, "*?") == nullptr && !MatchWildcard(a, a, utf8)) __builtin_trap();
    if (!SameText(a, a, utf8)) __builtin_trap();
    return 0;
}
