#include "matching/juggler.h"

#include <algorithm>
#include <numeric>

#include "matching/parentheses.h"

template <class Char>
TBasicJuggler<Char>::TBasicJuggler(std::basic_string_view<Char> text, Char separator)
{
    Parts.reserve(10);
    for (;;) {
        const auto found = FindOutsideParentheses(text, separator);
        if (found == std::basic_string_view<Char>::npos) {
            Parts.emplace_back(text);
            break;
        }
        // A separator at either end gives an empty part; it is kept so that the
        // part counts of both texts agree with their separator counts.
        Parts.emplace_back(text.substr(0, found));
        text.remove_prefix(found + 1);
    }
    Count = static_cast<std::uint32_t>(Parts.size());
    Order.resize(Count);
    std::iota(Order.begin(), Order.end(), 0u);
}

template <class Char>
std::uint32_t TBasicJuggler<Char>::FirstFree(std::uint32_t position, std::uint32_t value)
{
    const auto used = Order.begin() + std::min(position, Count);
    std::uint32_t free = value;
    while (free < Count && std::find(Order.begin(), used, free) != used) ++free;
    if (free < Count && position < Count) Order[position] = free;
    return free;
}

template <class Char>
int TBasicJuggler<Char>::NextOrder(int position)
{
    if (position < 0 || static_cast<std::uint32_t>(position) >= Count) return -1;
    int i = position;
    std::uint32_t free = FirstFree(i, Order[i] + 1);
    while (free >= Count) {
        if (--i < 0) return -1;
        free = FirstFree(i, Order[i] + 1);
    }
    // The rest of the order starts again from its smallest arrangement.
    std::uint32_t value = 0;
    for (std::uint32_t p = i + 1; p < Count; ++p) value = FirstFree(p, value) + 1;
    return i;
}

template class TBasicJuggler<char>;
template class TBasicJuggler<char32_t>;
