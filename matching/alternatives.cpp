#include "matching/alternatives.h"

#include "matching/interlace.h"
#include "matching/juggler.h"
#include "matching/parentheses.h"
#include "matching/separators.h"

namespace {

bool HasFinalGroup(std::string_view text) {
  return !text.empty() && text.back() == ')' && text.find('(') != std::string_view::npos;
}

// Two empty pieces of a split pair with each other. They come from a separator
// at the end of a head, as in "go (away)" whose head "go " has the words "go"
// and "", or from a text that is only a note, "(away)". Without this an empty
// piece could never be paired, so an answer-list entry of that shape would not
// even be found by the interlacing searches with itself typed in full. An
// empty piece still never pairs with a piece that has characters.
int PairPieces(TCompareContext& context, std::string_view a, std::string_view b) {
  if (a.empty() && b.empty()) return context.TimedOut() ? 0 : 1;
  return CompareAlternatives(context, a, b);
}

}  // namespace

char ChooseSeparator(std::string_view a, std::string_view b) {
  for (const char separator : Separators) {
    if (FindOutsideParentheses(a, separator) != std::string_view::npos ||
        FindOutsideParentheses(b, separator) != std::string_view::npos)
      return separator;
  }
  return '\0';
}

int CompareAlternatives(TCompareContext& context, std::string_view a, std::string_view b) {
  const char separator = ChooseSeparator(a, b);
  // "|" and ";" split more strongly than a note: "a (x); b (y)" is two
  // alternatives, each with its own note.
  if (separator == '|' || separator == ';' || !HasFinalGroup(a) || !HasFinalGroup(b))
    return CompareParts(context, a, b, separator);

  const auto openA = a.rfind('(');
  const auto openB = b.rfind('(');
  const std::string_view noteA = a.substr(openA + 1, a.size() - openA - 2);
  const std::string_view noteB = b.substr(openB + 1, b.size() - openB - 2);
  if (!PairPieces(context, noteA, noteB)) return 0;

  const std::string_view headA = a.substr(0, openA);
  const std::string_view headB = b.substr(0, openB);
  if (headA.empty() && headB.empty()) return PairPieces(context, headA, headB);
  return CompareParts(context, headA, headB, separator);
}

int CompareParts(TCompareContext& context, std::string_view a, std::string_view b,
                 char separator) {
  if (separator == '\0' || CountSeparators(a, separator) != CountSeparators(b, separator))
    return InterlaceMatch(context, a, b);

  TJuggler first(a, separator);
  TJuggler second(b, separator);
  const int count = static_cast<int>(first.Count);
  // Backtracking over the orders of the second text's parts: the first text's
  // parts stay in text order, and a failing position moves the second text on
  // to its next order that differs there or earlier.
  int i = 0;
  for (;;) {
    if (PairPieces(context, first.Parts[i], second.Parts[second.Order[i]])) {
      if (++i == count) return 1;
    } else {
      // Words of a phrase must come in the same order; only alternatives may
      // be reordered.
      if (separator == ' ') return 0;
      i = second.NextOrder(i);
      if (i < 0) return 0;
    }
  }
}
