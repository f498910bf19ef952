#pragma once

#include <string_view>

// Position of the first ch that does not lie inside a (parenthesised) group,
// or npos. Groups do not nest; a "(" that is never closed before the first ch
// hides every later ch, so the answer is npos.
std::string_view::size_type FindOutsideParentheses(std::string_view text, char ch);

// How many times FindOutsideParentheses finds ch, each search starting after
// the previous find.
unsigned CountSeparators(std::string_view text, char ch);

// Calls visit(stretch) for each stretch of the text outside parenthesised
// groups, in text order. An unclosed "(" ends the last stretch.
template <typename Visit>
void ForEachStretchOutsideParentheses(std::string_view text, Visit visit) {
  for (;;) {
    const auto open = text.find('(');
    visit(text.substr(0, open));
    if (open == std::string_view::npos) return;
    const auto close = text.find(')', open + 1);
    if (close == std::string_view::npos) return;
    text.remove_prefix(close + 1);
  }
}
