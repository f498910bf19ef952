#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>

// What the OpenType tables of a font let the text shaper do to texts made of
// a given set of glyphs, as far as their widths go. A text none of whose
// glyphs is Touched is laid out glyph after glyph at its advance, moved only
// by the kerning of neighbouring pairs, in one pair-kerning pass at most:
// no substitution, ligature or other positioning can begin at any of its
// glyphs. Its width is then at most the sum of its glyphs' advances and of
// the kerning of its neighbouring pairs where that kerning widens.
//
// Every feature is taken as applied except those a shaper applies only on
// request (stylistic sets, discretionary ligatures, small capitals, ...),
// in every script and language; a lookup counts when it can begin at a
// glyph of the set. Plain C++: the tables come as bytes.
struct TShapingReach {
    // False when the tables could not be read through, or allow more than
    // is known here (several pair-kerning passes): nothing is proven.
    bool Known = true;
    // Whether the positioning table kerns (a shaper kerns by the older
    // kerning table only where it does not).
    bool KernsByPositioning = false;
    std::unordered_set<std::uint32_t> Touched;
};

// `gsub`, `gpos` and `gdef` are the font's tables of those names (empty when
// it has none); `glyphs` are the glyphs of the texts to be measured.
TShapingReach ShapingReach(std::string_view gsub, std::string_view gpos, std::string_view gdef,
                           const std::unordered_set<std::uint32_t>& glyphs);
