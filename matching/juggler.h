#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One text split at one separator (outside parentheses), with the order in
// which its parts are paired with the parts of another text. The order is
// walked through its permutations in lexicographic order, so that alternatives
// can be matched in any order by backtracking. Texts of bytes or of letters.
template <class Char>
class TBasicJuggler {
public:
    TBasicJuggler(std::basic_string_view<Char> text, Char separator);

    // The smallest value >= value not used by Order[0 .. position-1]; stored at
    // Order[position] when it is below Count. Count or more means none is left.
    std::uint32_t FirstFree(std::uint32_t position, std::uint32_t value);

    // Moves to the lexicographically next order that differs at position or
    // before it; returns the first position that changed, or -1 when the orders
    // are used up. Positions before the returned one keep their parts.
    int NextOrder(int position);

    std::uint32_t Count = 0;                     // number of parts
    std::vector<std::uint32_t> Order;            // position -> part number, a permutation
    std::vector<std::basic_string<Char>> Parts;  // the parts in text order, spaces kept
};

using TJuggler = TBasicJuggler<char>;

extern template class TBasicJuggler<char>;
extern template class TBasicJuggler<char32_t>;
