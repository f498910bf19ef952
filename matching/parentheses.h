#pragma once

#include <string_view>

// Position of the first ch that does not lie inside a (parenthesised) group,
// or npos. Groups do not nest; a "(" that is never closed before the first ch
// hides every later ch, so the answer is npos.
std::string_view::size_type FindOutsideParentheses(std::string_view text, char ch);

// How many times FindOutsideParentheses finds ch, each search starting after
// the previous find.
unsigned CountSeparators(std::string_view text, char ch);

