#pragma once

#include <cstddef>
#include <string_view>

#include "matching/comparecontext.h"

// How many characters two words of which the deciding one has n characters
// must share in order: floor(3 (n + 1) / 4), so 1 -> 1, 4 -> 3, 8 -> 6.
std::size_t NeededLength(std::size_t n);

// 1 when a and b have a common subsequence of at least `needed` characters,
// 0 otherwise or once the context's time limit has passed.
int Interlace(const TCompareContext& context, std::string_view a, std::string_view b, std::size_t needed);
int Interlace(const TCompareContext& context, std::u32string_view a, std::u32string_view b,
              std::size_t needed);

// The word test of the lenient comparison: 1 when enough characters of b
// appear in the same order in a. The needed length comes from b alone in
// chars mode and from the longer text in phrases mode. An empty b never
// matches.
int InterlaceMatch(TCompareContext& context, std::string_view a, std::string_view b);
int InterlaceMatch(TCompareContext& context, std::u32string_view a, std::u32string_view b);
