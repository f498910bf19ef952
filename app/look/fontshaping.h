#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// What the OpenType tables of a font let the text shaper do to texts made of
// a given set of glyphs, as far as their widths go. A text none of whose
// glyphs is Touched is laid out glyph after glyph at its advance, moved only
// by the kerning of neighbouring pairs, in one pair-kerning pass at most:
// no substitution, ligature or other positioning that could widen it can
// begin at any of its glyphs. Its width is then at most the sum of its
// glyphs' advances and of the kerning of its neighbouring pairs where that
// kerning widens.
//
// Two kinds of substitution are let through, being proven unable to widen a
// text: a single substitution whose substitutes are no wider than the glyph
// they replace, and a ligature no wider than its parts that no positioning
// moves (a glyph with no kerning at all stands for its parts at no more
// than their advances). Their glyphs join the set, so that whatever the
// tables do to them counts for the glyphs they come from.
//
// Every feature is taken as applied except those a shaper applies only on
// request (stylistic sets, discretionary ligatures, small capitals, ...), in
// every script; of the language systems, the default ones and those of the
// shaper's language (all of them when it is not known). A lookup counts when
// it can begin at a glyph of the set. Plain C++: the tables come as bytes.
struct TShapingReach {
    // False when the tables could not be read through, or allow more than
    // is known here (several pair-kerning passes): nothing is proven.
    bool Known = true;
    // Whether the positioning table kerns (a shaper kerns by the older
    // kerning table only where it does not).
    bool KernsByPositioning = false;
    std::unordered_set<std::uint32_t> Touched;
    // The ligatures let through, by their parts: the shaper's own width of
    // the parts is to be checked against their advances where the glyph
    // advances are rounded.
    std::vector<std::vector<std::uint32_t>> Ligatures;
    // The most the kerning of one neighbouring pair can widen a text of the
    // set, in font units: the advance adjustments of both glyphs of a pair,
    // the largest sum of any pair a kerning of the set's glyphs holds (0
    // where none widens); nullopt where an adjustment depends on the size
    // (a device table) and is not known here.
    std::optional<std::int32_t> WidestPairWidening = 0;
};

// What the analysis knows of the font besides its layout tables.
struct TShapingFont {
    // A glyph's advance in font units; nullopt when it is not known, which
    // lets no substitution of it through.
    std::function<std::optional<std::int32_t>(std::uint32_t)> Advance;
    // The OpenType language system tags ("RUS ", "ENG ") of the shaper's
    // language; nullopt when it is not known: every language system counts.
    std::optional<std::vector<std::string>> Languages;
};

// `gsub`, `gpos` and `gdef` are the font's tables of those names (empty when
// it has none); `glyphs` are the glyphs of the texts to be measured.
TShapingReach ShapingReach(std::string_view gsub, std::string_view gpos, std::string_view gdef,
                           const std::unordered_set<std::uint32_t>& glyphs);
TShapingReach ShapingReach(std::string_view gsub, std::string_view gpos, std::string_view gdef,
                           const std::unordered_set<std::uint32_t>& glyphs, const TShapingFont& font);

// The OpenType language system tags a shaper takes for a POSIX locale name
// such as "ru_RU.UTF-8" ("C" and "POSIX": none, so only the default ones);
// nullopt for a language not known here.
std::optional<std::vector<std::string>> OpenTypeLanguages(std::string_view locale);
