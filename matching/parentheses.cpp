#include "matching/parentheses.h"

// A "(" hides everything up to the first ")" after it, and the rest of the
// text when there is none. Groups do not nest.

namespace {

template <class Text>
typename Text::size_type FindOutside(Text text, typename Text::value_type ch)
{
    constexpr auto none = Text::npos;
    typename Text::size_type from = 0;
    for (;;) {
        const auto found = text.find(ch, from);
        if (found == none) return none;
        // Only a "(" before the find can hide it.
        const auto open = text.substr(0, found).find('(', from);
        if (open == none) return found;
        const auto close = text.find(')', open + 1);
        if (close == none) return none;
        from = close + 1;
    }
}

template <class Text>
unsigned Count(Text text, typename Text::value_type ch)
{
    // A find always lies outside any group, so restarting after it is the same
    // as going on: one pass counts them all.
    unsigned count = 0;
    ForEachOutsideParentheses(text, [&](typename Text::value_type c) { count += c == ch ? 1u : 0u; });
    return count;
}

}  // namespace

std::string_view::size_type FindOutsideParentheses(std::string_view text, char ch)
{
    return FindOutside(text, ch);
}

std::u32string_view::size_type FindOutsideParentheses(std::u32string_view text, char32_t ch)
{
    return FindOutside(text, ch);
}

unsigned CountSeparators(std::string_view text, char ch) { return Count(text, ch); }

unsigned CountSeparators(std::u32string_view text, char32_t ch) { return Count(text, ch); }
