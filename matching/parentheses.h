#pragma once

#include <string_view>

// The steps of the lenient comparison take texts of bytes (a single-byte code
// page) and texts of letters (UTF-8 decoded, one unit per letter) alike.

// Position of the first ch that does not lie inside a (parenthesised) group,
// or npos. A group ends at the first ")" after its "(" (groups do not nest);
// a "(" that is never closed hides the rest of the text.
std::string_view::size_type FindOutsideParentheses(std::string_view text, char ch);
std::u32string_view::size_type FindOutsideParentheses(std::u32string_view text, char32_t ch);

// How many times FindOutsideParentheses finds ch, each search starting after
// the previous find.
unsigned CountSeparators(std::string_view text, char ch);
unsigned CountSeparators(std::u32string_view text, char32_t ch);

// Calls f(c) for every character of the text outside (parenthesised) groups,
// in order: one pass where the searches above would start again and again.
template <class Text, class F>
void ForEachOutsideParentheses(Text text, F f)
{
    for (typename Text::size_type i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            i = text.find(')', i + 1);
            if (i == Text::npos) return;
        } else {
            f(text[i]);
        }
    }
}
