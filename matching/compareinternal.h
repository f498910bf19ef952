#pragma once

// The inner steps of the lenient comparison, shared by its own files, the
// tests and the benchmarks. Program code calls Compare of compare.h.

#include <string_view>

#include "matching/alternatives.h"
#include "matching/brackets.h"
#include "matching/compare.h"
#include "matching/comparecontext.h"
#include "matching/interlace.h"
#include "matching/juggler.h"
#include "matching/parentheses.h"
#include "matching/separators.h"
#include "matching/wordboundaries.h"

// The public functions take a null pointer as an empty text.
inline std::string_view TextOf(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

// Compare with a context the caller made (mode, tick source); the time limit
// counts from the making of the context.
int CompareInContext(TCompareContext& context, std::string_view first, std::string_view second);
// The same over texts of letters (one unit per letter, the double dagger
// as 0x87).
int CompareInContext(TCompareContext& context, std::u32string_view first, std::u32string_view second);
