#pragma once

// The inner steps of the lenient comparison, for the tests and benchmarks.
// Program code calls Compare of compare.h.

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

// Compare with a context the caller made (mode, tick source); the time limit
// counts from the making of the context.
int CompareInContext(TCompareContext& context, std::string_view first, std::string_view second);
