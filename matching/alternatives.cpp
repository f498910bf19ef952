#include "matching/alternatives.h"

#include <array>
#include <cstddef>

#include "matching/interlace.h"
#include "matching/juggler.h"
#include "matching/parentheses.h"
#include "matching/separators.h"

namespace {

template <class Text>
bool HasFinalGroup(Text text)
{
    return !text.empty() && text.back() == ')' && text.find('(') != Text::npos;
}

// Two empty pieces of a split pair with each other. They come from a separator
// at the end of a head, as in "go (away)" whose head "go " has the words "go"
// and "", or from a text that is only a note, "(away)". Without this an empty
// piece could never be paired, so an answer-list entry of that shape would not
// even be found by the interlacing searches with itself typed in full. An
// empty piece still never pairs with a piece that has characters.
template <class Text>
int PairPieces(TCompareContext& context, Text a, Text b)
{
    if (a.empty() && b.empty()) return context.TimedOut() ? 0 : 1;
    return CompareAlternatives(context, a, b);
}

// For each byte, its bit when it is one of Separators (bit k for Separators[k]).
constexpr std::array<unsigned char, 256> MakeSeparatorBits()
{
    std::array<unsigned char, 256> bits{};
    for (std::size_t k = 0; k < Separators.size(); ++k)
        bits[static_cast<unsigned char>(Separators[k])] = static_cast<unsigned char>(1u << k);
    return bits;
}

constexpr std::array<unsigned char, 256> SeparatorBits = MakeSeparatorBits();

// Which of Separators occur in the text outside parentheses, one bit each in
// their order: one pass answers for all five what FindOutsideParentheses
// answers for each, which matters over the long answer lists of the searches.
// A unit of a text of letters is a separator only below 0x100.
unsigned SeparatorBit(char c) { return SeparatorBits[static_cast<unsigned char>(c)]; }
unsigned SeparatorBit(char32_t c) { return c < SeparatorBits.size() ? SeparatorBits[c] : 0u; }

template <class Text>
unsigned SeparatorsFound(Text text)
{
    unsigned found = 0;
    ForEachOutsideParentheses(text, [&](typename Text::value_type c) { found |= SeparatorBit(c); });
    return found;
}

// The first of Separators whose bit is set, or NUL.
template <class Char>
Char StrongestSeparator(unsigned found)
{
    for (std::size_t k = 0; k < Separators.size(); ++k)
        if (found & (1u << k)) return static_cast<Char>(static_cast<unsigned char>(Separators[k]));
    return Char{};
}

// Pairs the words of two texts with the same number of blanks (outside
// parentheses) in their order; the first pair that fails decides.
template <class Text>
int CompareWordsInOrder(TCompareContext& context, Text a, Text b)
{
    for (;;) {
        const auto endA = FindOutsideParentheses(a, ' ');
        const auto endB = FindOutsideParentheses(b, ' ');
        if (!PairPieces(context, a.substr(0, endA), b.substr(0, endB))) return 0;
        if (endA == Text::npos || endB == Text::npos) return 1;
        a.remove_prefix(endA + 1);
        b.remove_prefix(endB + 1);
    }
}

template <class Text>
int Alternatives(TCompareContext& context, Text a, Text b)
{
    using Char = typename Text::value_type;
    const unsigned foundA = SeparatorsFound(a);
    const unsigned foundB = SeparatorsFound(b);
    const Char separator = StrongestSeparator<Char>(foundA | foundB);
    // "|" and ";" split more strongly than a note: "a (x); b (y)" is two
    // alternatives, each with its own note.
    if (separator == '|' || separator == ';' || !HasFinalGroup(a) || !HasFinalGroup(b)) {
        // A separator in one text only: the part counts differ and the texts are
        // compared whole, known without counting (the usual case in a search).
        if (((foundA ^ foundB) & SeparatorBit(separator)) != 0) return InterlaceMatch(context, a, b);
        return CompareParts(context, a, b, separator);
    }

    const auto openA = a.rfind('(');
    const auto openB = b.rfind('(');
    const Text noteA = a.substr(openA + 1, a.size() - openA - 2);
    const Text noteB = b.substr(openB + 1, b.size() - openB - 2);
    if (!PairPieces(context, noteA, noteB)) return 0;

    const Text headA = a.substr(0, openA);
    const Text headB = b.substr(0, openB);
    if (headA.empty() && headB.empty()) return PairPieces(context, headA, headB);
    return CompareParts(context, headA, headB, separator);
}

template <class Text>
int Parts(TCompareContext& context, Text a, Text b, typename Text::value_type separator)
{
    using Char = typename Text::value_type;
    if (separator == Char{} || CountSeparators(a, separator) != CountSeparators(b, separator))
        return InterlaceMatch(context, a, b);
    // Words of a phrase must come in the same order, so the first pair that
    // fails decides; walking both texts word by word gives that answer without
    // setting up the reordering.
    if (separator == ' ') return CompareWordsInOrder(context, a, b);

    TBasicJuggler<Char> first(a, separator);
    TBasicJuggler<Char> second(b, separator);
    const int count = static_cast<int>(first.Count);
    // Backtracking over the orders of the second text's parts: the first text's
    // parts stay in text order, and a failing position moves the second text on
    // to its next order that differs there or earlier.
    int i = 0;
    for (;;) {
        if (PairPieces(context, Text(first.Parts[i]), Text(second.Parts[second.Order[i]]))) {
            if (++i == count) return 1;
        } else {
            i = second.NextOrder(i);
            if (i < 0) return 0;
        }
    }
}

}  // namespace

char ChooseSeparator(std::string_view a, std::string_view b)
{
    return StrongestSeparator<char>(SeparatorsFound(a) | SeparatorsFound(b));
}

int CompareAlternatives(TCompareContext& context, std::string_view a, std::string_view b)
{
    return Alternatives(context, a, b);
}

int CompareAlternatives(TCompareContext& context, std::u32string_view a, std::u32string_view b)
{
    return Alternatives(context, a, b);
}

int CompareParts(TCompareContext& context, std::string_view a, std::string_view b, char separator)
{
    return Parts(context, a, b, separator);
}

int CompareParts(TCompareContext& context, std::u32string_view a, std::u32string_view b, char32_t separator)
{
    return Parts(context, a, b, separator);
}
