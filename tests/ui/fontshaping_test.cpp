// What the layout tables of a font let through to the width bound: tables
// made here byte by byte, each holding the one kind of rule a case is about.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/look/fontshaping.h"

namespace {

std::string U16(unsigned value) { return {char(value >> 8 & 0xFF), char(value & 0xFF)}; }
std::string Glyphs(const std::vector<unsigned>& glyphs)
{
    std::string bytes;
    for (const unsigned glyph : glyphs) bytes += U16(glyph);
    return bytes;
}
// A coverage table of the first format.
std::string Coverage(const std::vector<unsigned>& glyphs)
{
    return U16(1) + U16(unsigned(glyphs.size())) + Glyphs(glyphs);
}

// A GSUB or GPOS table of one script with a default language system and,
// when `language` is given, one more of that tag. Each feature is a tag, the
// language systems it is in, and one lookup (type and one subtable).
struct TFeature {
    std::string Tag;
    bool InDefault;
    bool InLanguage;
    unsigned LookupType;
    std::string Subtable;
};

std::string LayoutTable(const std::vector<TFeature>& features, const std::string& language)
{
    const auto langSys = [&](bool language) {
        std::vector<unsigned> indexes;
        for (std::size_t i = 0; i < features.size(); ++i)
            if (language ? features[i].InLanguage : features[i].InDefault) indexes.push_back(unsigned(i));
        return U16(0) + U16(0xFFFF) + U16(unsigned(indexes.size())) + Glyphs(indexes);
    };
    // The script: its default language system, then the other one.
    const std::string defaultLangSys = langSys(false);
    const unsigned scriptHead = 4 + (language.empty() ? 0 : 6);
    std::string script = U16(scriptHead) + U16(language.empty() ? 0 : 1);
    if (!language.empty()) script += language + U16(scriptHead + unsigned(defaultLangSys.size()));
    script += defaultLangSys;
    if (!language.empty()) script += langSys(true);
    const std::string scriptList = U16(1) + "latn" + U16(8) + script;

    std::string featureList = U16(unsigned(features.size()));
    std::string featureTables;
    const unsigned featureHead = 2 + 6 * unsigned(features.size());
    for (std::size_t i = 0; i < features.size(); ++i) {
        featureList += features[i].Tag + U16(featureHead + unsigned(featureTables.size()));
        featureTables += U16(0) + U16(1) + U16(unsigned(i));
    }
    featureList += featureTables;

    std::string lookupList = U16(unsigned(features.size()));
    std::string lookups;
    const unsigned lookupHead = 2 + 2 * unsigned(features.size());
    for (const TFeature& feature : features) {
        lookupList += U16(lookupHead + unsigned(lookups.size()));
        lookups += U16(feature.LookupType) + U16(0) + U16(1) + U16(8) + feature.Subtable;
    }
    lookupList += lookups;

    const unsigned scripts = 10, featuresAt = scripts + unsigned(scriptList.size());
    const unsigned lookupsAt = featuresAt + unsigned(featureList.size());
    return U16(1) + U16(0) + U16(scripts) + U16(featuresAt) + U16(lookupsAt) + scriptList + featureList +
           lookupList;
}

// A single substitution of the second format: each glyph by its substitute.
std::string SingleSubstitution(const std::vector<unsigned>& from, const std::vector<unsigned>& to)
{
    const std::string head =
        U16(2) + U16(unsigned(6 + 2 * to.size())) + U16(unsigned(to.size())) + Glyphs(to);
    return head + Coverage(from);
}

// One ligature of the parts.
std::string Ligature(const std::vector<unsigned>& parts, unsigned glyph)
{
    // Subtable: format, coverage, one set; the set: one ligature; the
    // ligature: its glyph, its part count, the parts after the first.
    const std::string ligature = U16(glyph) + U16(unsigned(parts.size())) +
                                 Glyphs(std::vector<unsigned>(parts.begin() + 1, parts.end()));
    const std::string set = U16(1) + U16(4) + ligature;
    const unsigned coverageAt = 8;
    const std::string coverage = Coverage({parts.front()});
    return U16(1) + U16(coverageAt) + U16(1) + U16(coverageAt + unsigned(coverage.size())) + coverage + set;
}

// Pair kerning of the first format: `first` kerned before `second` by
// `value` (an x advance).
std::string PairKerning(unsigned first, unsigned second, int value)
{
    const std::string pairSet = U16(1) + U16(second) + U16(unsigned(value) & 0xFFFF);
    const std::string coverage = Coverage({first});
    const unsigned coverageAt = 12;
    return U16(1) + U16(coverageAt) + U16(0x0004) + U16(0) + U16(1) +
           U16(coverageAt + unsigned(coverage.size())) + coverage + pairSet;
}

// Pair kerning of the first format with value records of the given
// formats: `first` before `second`, the values of both records in order.
std::string PairValues(unsigned first, unsigned second, unsigned format1, unsigned format2,
                       const std::vector<int>& values)
{
    std::string pairSet = U16(1) + U16(second);
    for (const int value : values) pairSet += U16(unsigned(value) & 0xFFFF);
    const std::string coverage = Coverage({first});
    const unsigned coverageAt = 12;
    return U16(1) + U16(coverageAt) + U16(format1) + U16(format2) + U16(1) +
           U16(coverageAt + unsigned(coverage.size())) + coverage + pairSet;
}

// Pair kerning of the second format, x advances of the first glyph only:
// `firsts` in classes 1, 2, ... in their order, every other glyph in class
// 0 as second glyph, `matrix` by first class (0 included), then second.
std::string ClassKerning(const std::vector<unsigned>& firsts, const std::vector<std::vector<int>>& matrix)
{
    const std::string coverage = Coverage(firsts);
    std::string classes1 = U16(1) + U16(firsts.front()) + U16(unsigned(firsts.size()));
    for (std::size_t i = 0; i < firsts.size(); ++i) classes1 += U16(unsigned(i + 1));
    const std::string classes2 = U16(1) + U16(0) + U16(0);
    std::string records;
    for (const std::vector<int>& row : matrix)
        for (const int value : row) records += U16(unsigned(value) & 0xFFFF);
    const unsigned head = 16 + unsigned(records.size());
    const unsigned classes1At = head + unsigned(coverage.size());
    return U16(2) + U16(head) + U16(0x0004) + U16(0) + U16(classes1At) +
           U16(classes1At + unsigned(classes1.size())) + U16(unsigned(matrix.size())) +
           U16(unsigned(matrix.front().size())) + records + coverage + classes1 + classes2;
}

TShapingFont FontOf(const std::map<std::uint32_t, std::int32_t>& advances,
                    std::optional<std::vector<std::string>> languages = std::nullopt)
{
    TShapingFont font;
    font.Advance = [advances](std::uint32_t glyph) -> std::optional<std::int32_t> {
        const auto found = advances.find(glyph);
        if (found == advances.end()) return std::nullopt;
        return found->second;
    };
    font.Languages = std::move(languages);
    return font;
}

TEST(ShapingReach, ASingleSubstitutionTouchesOnlyWhereItWidensInTheLanguageInUse)
{
    const struct {
        std::int32_t substitute;  // the advance of glyph 11; glyph 10 has 1430
        std::optional<std::vector<std::string>> languages;
        bool touched;
    } cases[] = {
        {1407, std::nullopt, false},                      // narrower, whatever the language
        {1430, std::vector<std::string>{"SRB "}, false},  // as wide
        {1500, std::nullopt, true},                       // wider, language unknown: every one counts
        {1500, std::vector<std::string>{"SRB "}, true},   // wider in the language that has it
        {1500, std::vector<std::string>{"RUS "}, false},  // another language's substitution
        {1500, std::vector<std::string>{}, false},        // the default language system only
    };
    const std::string gsub = LayoutTable({{"locl", false, true, 1, SingleSubstitution({10}, {11})}}, "SRB ");
    for (const auto& c : cases) {
        const TShapingReach reach = ShapingReach(
            gsub, {}, {}, {10, 12}, FontOf({{10, 1430}, {11, c.substitute}, {12, 1000}}, c.languages));
        ASSERT_TRUE(reach.Known);
        EXPECT_EQ(reach.Touched.count(10), c.touched ? 1u : 0u) << c.substitute;
        EXPECT_EQ(reach.Touched.count(12), 0u);
    }
    // Without the advances nothing is weighed: every substitution touches.
    EXPECT_EQ(ShapingReach(gsub, {}, {}, {10, 12}).Touched.count(10), 1u);
}

// What reaches a substitute reaches the glyph it replaces.
TEST(ShapingReach, ALigatureOfASubstituteTouchesTheGlyphItCameFrom)
{
    const std::string gsub = LayoutTable({{"ccmp", true, false, 1, SingleSubstitution({10}, {11})},
                                          {"liga", true, false, 4, Ligature({11, 12}, 13)}},
                                         "");
    const TShapingReach reach =
        ShapingReach(gsub, {}, {}, {10, 12}, FontOf({{10, 1000}, {11, 1000}, {12, 1000}, {13, 1500}}));
    ASSERT_TRUE(reach.Known);
    EXPECT_EQ(reach.Touched.count(10), 1u);
}

TEST(ShapingReach, ALigatureNoWiderThanItsPartsAndKernedByNothingIsLetThrough)
{
    const std::map<std::uint32_t, std::int32_t> advances = {{20, 600}, {21, 500}, {22, 1000}, {23, 700}};
    const std::string gsub = LayoutTable({{"liga", true, false, 4, Ligature({20, 21}, 22)}}, "");
    {
        const TShapingReach reach = ShapingReach(gsub, {}, {}, {20, 21, 23}, FontOf(advances));
        ASSERT_TRUE(reach.Known);
        EXPECT_TRUE(reach.Touched.empty());
        EXPECT_EQ(reach.Ligatures, (std::vector<std::vector<std::uint32_t>>{{20, 21}}));
    }
    // Wider than its parts.
    {
        std::map<std::uint32_t, std::int32_t> wide = advances;
        wide[22] = 1200;
        const TShapingReach reach = ShapingReach(gsub, {}, {}, {20, 21, 23}, FontOf(wide));
        EXPECT_EQ(reach.Touched.count(20), 1u);
        EXPECT_TRUE(reach.Ligatures.empty());
    }
    // Kerned as the first glyph of a pair, or as the second.
    for (const auto& [first, second] : {std::pair{22u, 23u}, std::pair{23u, 22u}}) {
        const std::string gpos = LayoutTable({{"kern", true, false, 2, PairKerning(first, second, 40)}}, "");
        const TShapingReach reach = ShapingReach(gsub, gpos, {}, {20, 21, 23}, FontOf(advances));
        ASSERT_TRUE(reach.Known);
        EXPECT_EQ(reach.Touched.count(20), 1u) << first << " " << second;
    }
    // A kerning between other glyphs leaves it alone.
    {
        const std::string gpos = LayoutTable({{"kern", true, false, 2, PairKerning(23, 21, 40)}}, "");
        const TShapingReach reach = ShapingReach(gsub, gpos, {}, {20, 21, 23}, FontOf(advances));
        EXPECT_TRUE(reach.Touched.empty());
    }
    // A ligature whose parts are not all in the set never forms.
    EXPECT_TRUE(ShapingReach(gsub, {}, {}, {20, 23}, FontOf(advances)).Ligatures.empty());
}

// The most one pair can widen a text: both advance adjustments of a pair
// that begins at a glyph of the set, never less than nothing; unknown where
// an adjustment depends on the size.
TEST(ShapingReach, ThePairWideningIsTheWidestAdjustmentOfAPairBeginningInTheSet)
{
    const struct {
        const char* name;
        std::string subtable;
        std::unordered_set<std::uint32_t> glyphs;
        std::optional<std::int32_t> widening;
    } cases[] = {
        {"no pair widens", PairKerning(10, 11, -40), {10, 11}, 0},
        {"first advance", PairKerning(10, 11, 40), {10, 11}, 40},
        {"first glyph not in the set", PairKerning(12, 11, 40), {10, 11}, 0},
        {"both advances", PairValues(10, 11, 0x0004, 0x0004, {30, 25}), {10, 11}, 55},
        {"after a placement", PairValues(10, 11, 0x0005, 0x0005, {500, 30, 500, 25}), {10, 11}, 55},
        {"placements alone", PairValues(10, 11, 0x0001, 0x0001, {500, 500}), {10, 11}, 0},
        {"a device table", PairValues(10, 11, 0x0044, 0, {30, 0}), {10, 11}, std::nullopt},
        {"classes of the set", ClassKerning({10, 11}, {{0}, {15}, {70}}), {10, 20}, 15},
        {"every class of the set", ClassKerning({10, 11}, {{0}, {15}, {70}}), {10, 11, 20}, 70},
    };
    for (const auto& c : cases) {
        const std::string gpos = LayoutTable({{"kern", true, false, 2, c.subtable}}, "");
        const TShapingReach reach = ShapingReach({}, gpos, {}, c.glyphs, FontOf({}));
        ASSERT_TRUE(reach.Known) << c.name;
        EXPECT_EQ(reach.WidestPairWidening, c.widening) << c.name;
    }
    // Kerning that no feature in use applies widens nothing.
    const std::string gpos = LayoutTable({{"cpsp", true, false, 2, PairKerning(10, 11, 40)}}, "");
    EXPECT_EQ(ShapingReach({}, gpos, {}, {10, 11}, FontOf({})).WidestPairWidening, 0);
}

TEST(ShapingReach, LocalesNameTheirLanguageSystems)
{
    const struct {
        const char* locale;
        std::optional<std::vector<std::string>> tags;
    } cases[] = {{"ru_RU.UTF-8", std::vector<std::string>{"RUS "}},
                 {"sr_RS@latin", std::vector<std::string>{"SRB "}},
                 {"en_GB", std::vector<std::string>{"ENG "}},
                 {"C", std::vector<std::string>{}},
                 {"C.UTF-8", std::vector<std::string>{}},
                 {"POSIX", std::vector<std::string>{}},
                 {"", std::vector<std::string>{}},
                 {"xx_YY", std::nullopt},
                 {"ber_MA", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(OpenTypeLanguages(c.locale), c.tags) << c.locale;
}

}  // namespace
