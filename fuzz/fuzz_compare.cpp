// The comparison and the five search matchers on two arbitrary texts (split
// at the first NUL byte), in both modes. Besides memory errors, it checks
// what must hold for any texts: a text always contains itself, matches
// itself as a wildcard pattern without '*' or '?', and starts with itself.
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
    return 0;
}
