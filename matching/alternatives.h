#pragma once

#include <string_view>

#include "matching/comparecontext.h"

// Texts of bytes (a single-byte code page) or of letters (UTF-8 decoded, one
// unit per letter, the double dagger as 0x87): the same steps either way.

// The separator that splits a and b: the strongest of Separators found in
// either text outside parentheses, or NUL when there is none.
char ChooseSeparator(std::string_view a, std::string_view b);

// 1 when the two texts match as sets of alternatives: a final (note) is
// compared on its own first, "|" ";" "," and 0x87 alternatives pair in any
// order, words separated by spaces in order, single words by InterlaceMatch.
int CompareAlternatives(TCompareContext& context, std::string_view a, std::string_view b);
int CompareAlternatives(TCompareContext& context, std::u32string_view a, std::u32string_view b);

// Pairs the parts of a and b split at separator; texts with different numbers
// of parts (or no separator) are compared whole by InterlaceMatch.
int CompareParts(TCompareContext& context, std::string_view a, std::string_view b, char separator);
int CompareParts(TCompareContext& context, std::u32string_view a, std::u32string_view b, char32_t separator);
