#include "matching/parentheses.h"

std::string_view::size_type FindOutsideParentheses(std::string_view text, char ch) {
  constexpr auto none = std::string_view::npos;
  std::string_view::size_type from = 0;
  for (;;) {
    const auto found = text.find(ch, from);
    if (found == none) return none;
    const auto open = text.find('(', from);
    if (open == none || open > found) return found;
    const auto close = text.find(')', open + 1);
    if (close == none) return none;
    from = close + 1;
  }
}

unsigned CountSeparators(std::string_view text, char ch) {
  unsigned count = 0;
  for (;;) {
    const auto found = FindOutsideParentheses(text, ch);
    if (found == std::string_view::npos) return count;
    ++count;
    text.remove_prefix(found + 1);
  }
}
