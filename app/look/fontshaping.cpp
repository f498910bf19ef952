#include "app/look/fontshaping.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <string>
#include <unordered_map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Features a shaper leaves off unless the text asks for them. Every other
// feature, known or not, is taken as applied.
constexpr std::array<std::string_view, 52> OnRequest = {
    "aalt", "afrc", "c2pc", "c2sc", "case", "cpsp", "cswh", "dlig", "dnom", "expt", "falt", "frac", "fwid",
    "halt", "hist", "hlig", "hngl", "hojo", "hwid", "ital", "jp04", "jp78", "jp83", "jp90", "lnum", "mgrk",
    "nalt", "nlck", "numr", "onum", "ordn", "ornm", "palt", "pcap", "pkna", "pnum", "pwid", "qwid", "ruby",
    "salt", "sinf", "smcp", "smpl", "subs", "sups", "swsh", "titl", "tnam", "tnum", "trad", "twid", "zero"};

bool AppliedUnasked(std::string_view tag)
{
    // Stylistic sets and character variants: ss01 ... ss20, cv01 ... cv99.
    if ((tag.substr(0, 2) == "ss" || tag.substr(0, 2) == "cv") && tag.size() == 4 && tag[2] >= '0' &&
        tag[2] <= '9' && tag[3] >= '0' && tag[3] <= '9')
        return false;
    // Forms of joining scripts, applied to Arabic and Syriac runs only; a
    // run of such letters is no text of the code pages measured here.
    for (const std::string_view joining : {"init", "medi", "fina", "isol", "med2", "fin2", "fin3"})
        if (tag == joining) return false;
    return std::find(OnRequest.begin(), OnRequest.end(), tag) == OnRequest.end();
}

// Big-endian reads that never go past the table; a read outside it marks
// the whole table unreadable.
class TTable {
public:
    explicit TTable(std::string_view bytes) : Bytes(bytes) {}

    std::uint32_t U16(std::size_t at)
    {
        if (at + 2 > Bytes.size()) return Fail();
        return std::uint32_t(static_cast<unsigned char>(Bytes[at])) << 8 |
               static_cast<unsigned char>(Bytes[at + 1]);
    }
    std::uint32_t U32(std::size_t at) { return U16(at) << 16 | U16(at + 2); }
    std::string_view Tag(std::size_t at)
    {
        if (at + 4 > Bytes.size()) {
            Fail();
            return {};
        }
        return Bytes.substr(at, 4);
    }
    bool Ok() const { return Good; }
    std::uint32_t Fail()
    {
        Good = false;
        return 0;
    }

private:
    std::string_view Bytes;
    bool Good = true;
};

// What one pass over both tables finds beyond the touched glyphs: the
// glyphs that substitutions let through bring in, and what reaches them.
struct TPass {
    const TShapingFont* Font = nullptr;
    // The set sorted, for the ranges of coverages and class definitions.
    std::vector<std::uint32_t> Sorted;
    // Glyph -> the glyphs of the set it may stand for in a text.
    std::unordered_map<std::uint32_t, std::unordered_set<std::uint32_t>> Origins;
    std::unordered_set<std::uint32_t> Brought;
    struct TLigature {
        std::vector<std::uint32_t> Parts;
        std::uint32_t Glyph;
    };
    std::vector<TLigature> Ligatures;
    std::unordered_set<std::uint32_t> LigatureGlyphs;
    // Ligature glyphs that a pair kerning may move.
    std::unordered_set<std::uint32_t> Kerned;

    // Whether substitutions can be weighed at all.
    bool Measures() const { return Font && Font->Advance; }
    std::optional<std::int32_t> Advance(std::uint32_t glyph) const
    {
        return Measures() ? Font->Advance(glyph) : std::nullopt;
    }
};

// One table's analysis: GSUB or GPOS.
class TLookups {
public:
    TLookups(std::string_view bytes, bool positioning, const std::unordered_set<std::uint32_t>& glyphs,
             TShapingReach& reach, TPass& pass)
        : Table(bytes), Positioning(positioning), Glyphs(glyphs), Reach(reach), Pass(pass)
    {
    }

    // Walks the lookups of the features applied unasked; false when the
    // table could not be read through.
    bool Run()
    {
        const std::size_t features = Table.U16(6);
        const std::size_t lookups = Table.U16(8);
        std::set<std::uint32_t> required;
        const std::set<std::uint32_t> chosen = ChosenFeatures(required);
        std::set<std::uint32_t> applied;
        const std::uint32_t featureCount = Table.U16(features);
        for (std::uint32_t i = 0; i < featureCount && Table.Ok(); ++i) {
            const std::size_t record = features + 2 + 6 * std::size_t(i);
            if (Positioning && Table.Tag(record) == "kern") Reach.KernsByPositioning = true;
            if (!chosen.count(i)) continue;
            if (!AppliedUnasked(Table.Tag(record)) && !required.count(i)) continue;
            const std::size_t feature = features + Table.U16(record + 4);
            const std::uint32_t indexCount = Table.U16(feature + 2);
            for (std::uint32_t j = 0; j < indexCount && Table.Ok(); ++j)
                applied.insert(Table.U16(feature + 4 + 2 * std::size_t(j)));
        }
        const std::uint32_t lookupCount = Table.U16(lookups);
        for (const std::uint32_t index : applied) {
            if (index >= lookupCount || !Table.Ok()) break;
            const std::size_t lookup = lookups + Table.U16(lookups + 2 + 2 * std::size_t(index));
            const std::uint32_t type = Table.U16(lookup);
            const std::uint32_t subtables = Table.U16(lookup + 4);
            bool pairsReached = false;
            for (std::uint32_t j = 0; j < subtables && Table.Ok(); ++j)
                pairsReached |= Subtable(type, lookup + Table.U16(lookup + 6 + 2 * std::size_t(j)));
            if (pairsReached) ++PairLookups;
        }
        return Table.Ok();
    }

    int PairLookups = 0;

private:
    // The features of the language systems a shaper may choose, in every
    // script: the default one and those of its language. A language
    // system may name one feature that always applies, whatever its tag
    // (`required`).
    std::set<std::uint32_t> ChosenFeatures(std::set<std::uint32_t>& required)
    {
        std::set<std::uint32_t> chosen;
        const std::size_t scripts = Table.U16(4);
        const std::uint32_t scriptCount = Table.U16(scripts);
        const auto take = [&](std::size_t langSys) {
            const std::uint32_t index = Table.U16(langSys + 2);
            if (index != 0xFFFF) {
                required.insert(index);
                chosen.insert(index);
            }
            const std::uint32_t count = Table.U16(langSys + 4);
            for (std::uint32_t k = 0; k < count && Table.Ok(); ++k)
                chosen.insert(Table.U16(langSys + 6 + 2 * std::size_t(k)));
        };
        const auto* languages = Pass.Font && Pass.Font->Languages ? &*Pass.Font->Languages : nullptr;
        for (std::uint32_t i = 0; i < scriptCount && Table.Ok(); ++i) {
            const std::size_t script = scripts + Table.U16(scripts + 2 + 6 * std::size_t(i) + 4);
            const std::uint32_t defaultLangSys = Table.U16(script);
            if (defaultLangSys != 0) take(script + defaultLangSys);
            const std::uint32_t langSysCount = Table.U16(script + 2);
            for (std::uint32_t j = 0; j < langSysCount && Table.Ok(); ++j) {
                const std::size_t record = script + 4 + 6 * std::size_t(j);
                if (languages &&
                    std::find(languages->begin(), languages->end(), Table.Tag(record)) == languages->end())
                    continue;
                take(script + Table.U16(record + 4));
            }
        }
        return chosen;
    }

    // The glyphs of the set that a coverage table holds, with their
    // coverage indexes.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Covered(std::size_t at)
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
        const std::uint32_t format = Table.U16(at);
        const std::uint32_t count = Table.U16(at + 2);
        for (std::uint32_t i = 0; i < count && Table.Ok(); ++i) {
            if (format == 1) {
                const std::uint32_t glyph = Table.U16(at + 4 + 2 * std::size_t(i));
                if (Glyphs.count(glyph)) hits.emplace_back(glyph, i);
            } else if (format == 2) {
                const std::size_t range = at + 4 + 6 * std::size_t(i);
                const std::uint32_t first = Table.U16(range), last = Table.U16(range + 2);
                const std::uint32_t index = Table.U16(range + 4);
                for (auto g = std::lower_bound(Pass.Sorted.begin(), Pass.Sorted.end(), first);
                     g != Pass.Sorted.end() && *g <= last; ++g)
                    hits.emplace_back(*g, index + *g - first);
            } else {
                Table.Fail();  // an unknown format
            }
        }
        return hits;
    }

    void Touch(std::size_t coverage)
    {
        for (const auto& hit : Covered(coverage)) Reach.Touched.insert(hit.first);
    }

    // A contextual rule of the third format fires only where each of its
    // coverages matches a glyph; one that no glyph of the set matches
    // leaves texts of the set alone. Where it may fire, it begins at its
    // first input glyph. A plain rule holds its input coverages after two
    // counts; a chained one holds backtrack, input and lookahead coverages,
    // each run after its own count.
    void ContextRule(std::size_t subtable, bool chained)
    {
        std::size_t at = subtable + 2;
        std::size_t firstInput = 0;
        bool possible = true;
        const int runs = chained ? 3 : 1;
        for (int run = 0; run < runs && Table.Ok(); ++run) {
            const std::uint32_t count = Table.U16(at);
            const std::size_t list = chained ? at + 2 : at + 4;
            const bool input = chained ? run == 1 : true;
            for (std::uint32_t i = 0; i < count && Table.Ok(); ++i) {
                const std::size_t coverage = subtable + Table.U16(list + 2 * std::size_t(i));
                if (input && i == 0) firstInput = coverage;
                if (Covered(coverage).empty()) possible = false;
            }
            at = list + 2 * std::size_t(count);
        }
        if (possible && firstInput != 0) Touch(firstInput);
    }

    // The classes that glyphs of the set have in a class definition; class
    // 0 is every glyph it does not list.
    std::set<std::uint32_t> ClassesOf(std::size_t classDef)
    {
        std::set<std::uint32_t> classes;
        std::set<std::uint32_t> listed;
        const std::uint32_t format = Table.U16(classDef);
        if (format == 1) {
            const std::uint32_t first = Table.U16(classDef + 2);
            const std::uint32_t count = Table.U16(classDef + 4);
            for (const std::uint32_t glyph : Glyphs)
                if (glyph >= first && glyph - first < count) {
                    classes.insert(Table.U16(classDef + 6 + 2 * std::size_t(glyph - first)));
                    listed.insert(glyph);
                }
        } else if (format == 2) {
            const std::uint32_t count = Table.U16(classDef + 2);
            for (std::uint32_t i = 0; i < count && Table.Ok(); ++i) {
                const std::size_t range = classDef + 4 + 6 * std::size_t(i);
                const std::uint32_t first = Table.U16(range), last = Table.U16(range + 2);
                for (auto g = std::lower_bound(Pass.Sorted.begin(), Pass.Sorted.end(), first);
                     g != Pass.Sorted.end() && *g <= last; ++g) {
                    classes.insert(Table.U16(range + 4));
                    listed.insert(*g);
                }
            }
        } else {
            Table.Fail();
        }
        if (listed.size() < Glyphs.size()) classes.insert(0);
        return classes;
    }

    std::uint32_t ClassOf(std::size_t classDef, std::uint32_t glyph)
    {
        const std::uint32_t format = Table.U16(classDef);
        if (format == 1) {
            const std::uint32_t first = Table.U16(classDef + 2);
            if (glyph >= first && glyph - first < Table.U16(classDef + 4))
                return Table.U16(classDef + 6 + 2 * std::size_t(glyph - first));
        } else if (format == 2) {
            const std::uint32_t count = Table.U16(classDef + 2);
            for (std::uint32_t i = 0; i < count && Table.Ok(); ++i) {
                const std::size_t range = classDef + 4 + 6 * std::size_t(i);
                if (glyph >= Table.U16(range) && glyph <= Table.U16(range + 2)) return Table.U16(range + 4);
            }
        } else {
            Table.Fail();
        }
        return 0;
    }

    // Contextual rules by glyphs (format 1) or by classes (format 2): a rule
    // can fire on texts of the set only when each glyph it asks for is one
    // of the set, or each class it asks for is the class of one; the first
    // covered glyph of a rule that can fire is touched.
    void ContextRules(std::size_t at, bool chained, bool byClass)
    {
        const std::size_t defs = at + 4;  // class definitions of format 2
        const std::size_t setCountAt = byClass ? (chained ? at + 10 : at + 6) : at + 4;
        const std::uint32_t setCount = Table.U16(setCountAt);
        // For format 2 the sequences are of backtrack, input, lookahead
        // classes, each in its own class definition (one for a plain rule).
        std::array<std::set<std::uint32_t>, 3> possible;
        if (byClass) {
            for (int i = 0; i < (chained ? 3 : 1); ++i) {
                const std::uint32_t offset = Table.U16(defs + 2 * std::size_t(i));
                possible[std::size_t(i)] = offset == 0 ? std::set<std::uint32_t>{0} : ClassesOf(at + offset);
            }
        }
        const auto fits = [&](std::uint32_t value, int sequence) {
            if (!byClass) return Glyphs.count(value) != 0;
            return possible[std::size_t(chained ? sequence : 0)].count(value) != 0;
        };
        const std::size_t inputDef = byClass ? at + Table.U16(chained ? at + 6 : at + 4) : 0;
        for (const auto& [glyph, index] : Covered(at + Table.U16(at + 2))) {
            const std::uint32_t set = byClass ? (inputDef == at ? 0 : ClassOf(inputDef, glyph)) : index;
            if (set >= setCount) continue;
            const std::uint32_t setOffset = Table.U16(setCountAt + 2 + 2 * std::size_t(set));
            if (setOffset == 0) continue;
            const std::size_t rules = at + setOffset;
            const std::uint32_t ruleCount = Table.U16(rules);
            for (std::uint32_t r = 0; r < ruleCount && Table.Ok(); ++r) {
                std::size_t rule = rules + Table.U16(rules + 2 + 2 * std::size_t(r));
                bool canFire = true;
                if (chained) {
                    // Backtrack, input (less its first), lookahead.
                    for (int sequence = 0; sequence < 3; ++sequence) {
                        std::uint32_t count = Table.U16(rule);
                        if (sequence == 1 && count > 0) --count;
                        for (std::uint32_t i = 0; i < count; ++i)
                            canFire = canFire && fits(Table.U16(rule + 2 + 2 * std::size_t(i)), sequence);
                        rule += 2 + 2 * std::size_t(count);
                    }
                } else {
                    const std::uint32_t count = Table.U16(rule);
                    for (std::uint32_t i = 1; i < count; ++i)
                        canFire = canFire && fits(Table.U16(rule + 4 + 2 * std::size_t(i - 1)), 1);
                }
                if (canFire) Reach.Touched.insert(glyph);
            }
        }
    }

    // True for a pair-kerning subtable that reaches the set.
    bool Subtable(std::uint32_t type, std::size_t at)
    {
        const std::uint32_t extension = Positioning ? 9 : 7;
        if (type == extension) {
            const std::uint32_t inner = Table.U16(at + 2);
            if (inner == extension) return Table.Fail() != 0;
            return Subtable(inner, at + Table.U32(at + 4));
        }
        const std::uint32_t format = Table.U16(at);
        const std::uint32_t context = Positioning ? 7 : 5;
        const std::uint32_t chained = Positioning ? 8 : 6;
        if (Positioning && type == 2) return PairKerning(at, format);
        if (!Positioning && type == 4) {
            Ligatures(at);
            return false;
        }
        if (!Positioning && type == 1 && Pass.Measures()) {
            SingleSubstitution(at, format);
            return false;
        }
        if (type == context || type == chained) {
            if (format == 3)
                ContextRule(at, type == chained);
            else if (format == 1 || format == 2)
                ContextRules(at, type == chained, format == 2);
            else
                Table.Fail();
            return false;
        }
        if (type < 1 || type > 8) {
            Table.Fail();
            return false;
        }
        // Everything else may begin at any glyph of its coverage.
        Touch(at + Table.U16(at + 2));
        return false;
    }

    // A substitute no wider than the glyph it replaces narrows a text or
    // leaves it as it was; it joins the set for the lookups after.
    void SingleSubstitution(std::size_t at, std::uint32_t format)
    {
        if (format != 1 && format != 2) {
            Table.Fail();
            return;
        }
        const std::uint32_t delta = Table.U16(at + 4);
        const std::uint32_t count = Table.U16(at + 4);
        for (const auto& [glyph, index] : Covered(at + Table.U16(at + 2))) {
            if (format == 2 && index >= count) {
                Table.Fail();
                return;
            }
            const std::uint32_t substitute =
                format == 1 ? (glyph + delta) & 0xFFFF : Table.U16(at + 6 + 2 * std::size_t(index));
            const auto from = Pass.Advance(glyph), to = Pass.Advance(substitute);
            if (!from || !to || *to > *from) {
                Reach.Touched.insert(glyph);
                continue;
            }
            Pass.Origins[substitute].insert(glyph);
            if (!Glyphs.count(substitute)) Pass.Brought.insert(substitute);
        }
    }

    // Pair kerning: true when it reaches the set. Of the ligature glyphs
    // it notes those it may move, first or second in a pair.
    bool PairKerning(std::size_t at, std::uint32_t format)
    {
        const auto hits = Covered(at + Table.U16(at + 2));
        if (!hits.empty()) Widening(at, format, hits);
        if (hits.empty() || Pass.LigatureGlyphs.empty()) return !hits.empty();
        for (const auto& hit : hits)
            if (Pass.LigatureGlyphs.count(hit.first)) Pass.Kerned.insert(hit.first);
        const std::uint32_t format1 = Table.U16(at + 4), format2 = Table.U16(at + 6);
        const std::size_t valueSize =
            2 * std::size_t(std::popcount(format1 & 0xFFFF) + std::popcount(format2 & 0xFFFF));
        if (format == 1) {
            for (const auto& [glyph, index] : hits) {
                const std::size_t set = at + Table.U16(at + 10 + 2 * std::size_t(index));
                const std::uint32_t count = Table.U16(set);
                for (std::uint32_t i = 0; i < count && Table.Ok(); ++i) {
                    const std::uint32_t second = Table.U16(set + 2 + (2 + valueSize) * std::size_t(i));
                    if (Pass.LigatureGlyphs.count(second)) Pass.Kerned.insert(second);
                }
            }
        } else if (format == 2) {
            const std::size_t classes1 = at + Table.U16(at + 8), classes2 = at + Table.U16(at + 10);
            const std::uint32_t count1 = Table.U16(at + 12), count2 = Table.U16(at + 14);
            std::set<std::uint32_t> firstClasses;
            for (const auto& hit : hits) firstClasses.insert(ClassOf(classes1, hit.first));
            for (const std::uint32_t ligature : Pass.LigatureGlyphs) {
                const std::uint32_t second = ClassOf(classes2, ligature);
                for (const std::uint32_t first : firstClasses) {
                    if (first >= count1 || second >= count2) {
                        Table.Fail();
                        return true;
                    }
                    const std::size_t record = at + 16 + (std::size_t(first) * count2 + second) * valueSize;
                    for (std::size_t b = 0; b < valueSize; b += 2)
                        if (Table.U16(record + b) != 0) Pass.Kerned.insert(ligature);
                }
            }
        } else {
            Table.Fail();
        }
        return true;
    }

    // The widest sum of both advance adjustments of a pair whose first
    // glyph is one of the set (every second glyph counted: a bound may be
    // loose). Placements move a glyph, not the ones after it.
    void Widening(std::size_t at, std::uint32_t format,
                  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& hits)
    {
        const std::uint32_t format1 = Table.U16(at + 4), format2 = Table.U16(at + 6);
        constexpr std::uint32_t XAdvance = 0x0004, XAdvanceDevice = 0x0040;
        if ((format1 | format2) & XAdvanceDevice) {
            Reach.WidestPairWidening.reset();
            return;
        }
        if (!Reach.WidestPairWidening) return;
        const std::size_t size1 = 2 * std::size_t(std::popcount(format1 & 0xFFFF));
        const std::size_t valueSize = size1 + 2 * std::size_t(std::popcount(format2 & 0xFFFF));
        // Where the advance adjustment stands in each value record.
        const std::size_t x1 = 2 * std::size_t(std::popcount(format1 & (XAdvance - 1)));
        const std::size_t x2 = size1 + 2 * std::size_t(std::popcount(format2 & (XAdvance - 1)));
        const auto widening = [&](std::size_t record) {
            std::int32_t sum = 0;
            if (format1 & XAdvance) sum += static_cast<std::int16_t>(Table.U16(record + x1));
            if (format2 & XAdvance) sum += static_cast<std::int16_t>(Table.U16(record + x2));
            *Reach.WidestPairWidening = std::max(*Reach.WidestPairWidening, sum);
        };
        if (format == 1) {
            for (const auto& [glyph, index] : hits) {
                const std::size_t set = at + Table.U16(at + 10 + 2 * std::size_t(index));
                const std::uint32_t count = Table.U16(set);
                for (std::uint32_t i = 0; i < count && Table.Ok(); ++i)
                    widening(set + 2 + (2 + valueSize) * std::size_t(i) + 2);
            }
        } else if (format == 2) {
            const std::size_t classes1 = at + Table.U16(at + 8);
            const std::uint32_t count1 = Table.U16(at + 12), count2 = Table.U16(at + 14);
            std::set<std::uint32_t> firstClasses;
            for (const auto& hit : hits) firstClasses.insert(ClassOf(classes1, hit.first));
            for (const std::uint32_t first : firstClasses) {
                if (first >= count1) {
                    Table.Fail();
                    return;
                }
                for (std::uint32_t second = 0; second < count2 && Table.Ok(); ++second)
                    widening(at + 16 + (std::size_t(first) * count2 + second) * valueSize);
            }
        }
    }

    // A ligature forms only where all its parts are glyphs of the set.
    void Ligatures(std::size_t at)
    {
        const std::uint32_t sets = Table.U16(at + 4);
        for (const auto& [glyph, index] : Covered(at + Table.U16(at + 2))) {
            if (index >= sets) continue;
            const std::size_t set = at + Table.U16(at + 6 + 2 * std::size_t(index));
            const std::uint32_t count = Table.U16(set);
            for (std::uint32_t i = 0; i < count && Table.Ok(); ++i) {
                const std::size_t ligature = set + Table.U16(set + 2 + 2 * std::size_t(i));
                const std::uint32_t parts = Table.U16(ligature + 2);
                bool forms = parts > 0;
                std::vector<std::uint32_t> partGlyphs{glyph};
                for (std::uint32_t p = 1; p < parts && forms; ++p) {
                    partGlyphs.push_back(Table.U16(ligature + 4 + 2 * std::size_t(p - 1)));
                    forms = Glyphs.count(partGlyphs.back()) != 0;
                }
                if (!forms) continue;
                if (!Pass.Measures()) {
                    Reach.Touched.insert(glyph);
                    continue;
                }
                // Decided once the whole set is known: see ShapingReach.
                const std::uint32_t formed = Table.U16(ligature);
                Pass.Ligatures.push_back({std::move(partGlyphs), formed});
                Pass.LigatureGlyphs.insert(formed);
                Pass.Origins[formed].insert(glyph);
                if (!Glyphs.count(formed)) Pass.Brought.insert(formed);
            }
        }
    }

    TTable Table;
    bool Positioning;
    const std::unordered_set<std::uint32_t>& Glyphs;
    TShapingReach& Reach;
    TPass& Pass;
};

// Marks are skipped over by the pair kerning, which then kerns glyphs that
// are no neighbours in the text: a glyph the font calls a mark is touched.
bool TouchMarks(std::string_view gdef, const std::unordered_set<std::uint32_t>& glyphs, TShapingReach& reach)
{
    TTable table(gdef);
    const std::size_t classes = table.U16(4);
    if (classes == 0) return table.Ok();
    const std::uint32_t format = table.U16(classes);
    if (format == 1) {
        const std::uint32_t first = table.U16(classes + 2);
        const std::uint32_t count = table.U16(classes + 4);
        for (const std::uint32_t glyph : glyphs)
            if (glyph >= first && glyph - first < count &&
                table.U16(classes + 6 + 2 * std::size_t(glyph - first)) == 3)
                reach.Touched.insert(glyph);
    } else if (format == 2) {
        const std::uint32_t count = table.U16(classes + 2);
        for (std::uint32_t i = 0; i < count && table.Ok(); ++i) {
            const std::size_t range = classes + 4 + 6 * std::size_t(i);
            if (table.U16(range + 4) != 3) continue;
            for (const std::uint32_t glyph : glyphs)
                if (glyph >= table.U16(range) && glyph <= table.U16(range + 2)) reach.Touched.insert(glyph);
        }
    } else {
        return false;
    }
    return table.Ok();
}

}  // namespace

TShapingReach ShapingReach(std::string_view gsub, std::string_view gpos, std::string_view gdef,
                           const std::unordered_set<std::uint32_t>& glyphs)
{
    return ShapingReach(gsub, gpos, gdef, glyphs, TShapingFont{});
}

TShapingReach ShapingReach(std::string_view gsub, std::string_view gpos, std::string_view gdef,
                           const std::unordered_set<std::uint32_t>& glyphs, const TShapingFont& font)
{
    // The glyphs that substitutions bring in are analysed with the set
    // until no more come; a few rounds suffice for any real font.
    std::unordered_set<std::uint32_t> set = glyphs;
    for (int round = 0; round < 8; ++round) {
        TShapingReach reach;
        TPass pass;
        pass.Font = &font;
        pass.Sorted.assign(set.begin(), set.end());
        std::sort(pass.Sorted.begin(), pass.Sorted.end());
        // The ligature glyphs are known from the first table before the
        // second is read: substitution before positioning.
        if (!gdef.empty() && !TouchMarks(gdef, set, reach)) reach.Known = false;
        if (!gsub.empty()) {
            TLookups substitutions(gsub, false, set, reach, pass);
            if (!substitutions.Run()) reach.Known = false;
        }
        if (!gpos.empty()) {
            TLookups positions(gpos, true, set, reach, pass);
            if (!positions.Run() || positions.PairLookups > 1) reach.Known = false;
        }
        if (!reach.Known) return reach;
        if (!pass.Brought.empty()) {
            set.insert(pass.Brought.begin(), pass.Brought.end());
            continue;
        }
        // A ligature lets its parts through when it is no wider than they
        // are, and nothing else reaches its glyph: no lookup begins at it
        // and no kerning moves it.
        for (const TPass::TLigature& ligature : pass.Ligatures) {
            std::int64_t parts = 0;
            bool harmless = !reach.Touched.count(ligature.Glyph) && !pass.Kerned.count(ligature.Glyph);
            for (const std::uint32_t part : ligature.Parts) {
                const auto advance = font.Advance(part);
                harmless = harmless && advance.has_value() && glyphs.count(part) != 0;
                parts += advance.value_or(0);
            }
            const auto formed = font.Advance(ligature.Glyph);
            if (harmless && formed && *formed <= parts)
                reach.Ligatures.push_back(ligature.Parts);
            else
                reach.Touched.insert(ligature.Parts.front());
        }
        // What reaches a glyph brought in reaches the glyphs it stands for.
        std::vector<std::uint32_t> pending(reach.Touched.begin(), reach.Touched.end());
        while (!pending.empty()) {
            const std::uint32_t glyph = pending.back();
            pending.pop_back();
            const auto origins = pass.Origins.find(glyph);
            if (origins == pass.Origins.end()) continue;
            for (const std::uint32_t origin : origins->second)
                if (reach.Touched.insert(origin).second) pending.push_back(origin);
        }
        return reach;
    }
    TShapingReach unknown;
    unknown.Known = false;
    return unknown;
}

std::optional<std::vector<std::string>> OpenTypeLanguages(std::string_view locale)
{
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.empty() || language == "C" || language == "POSIX") return std::vector<std::string>{};
    // The languages of the code pages the tables are kept in.
    static const std::pair<std::string_view, std::string_view> known[] = {
        {"be", "BEL "}, {"bg", "BGR "}, {"cs", "CSY "}, {"da", "DAN "}, {"de", "DEU "}, {"el", "ELL "},
        {"en", "ENG "}, {"es", "ESP "}, {"et", "ETI "}, {"fi", "FIN "}, {"fr", "FRA "}, {"hr", "HRV "},
        {"hu", "HUN "}, {"it", "ITA "}, {"kk", "KAZ "}, {"lt", "LTH "}, {"lv", "LVI "}, {"mk", "MKD "},
        {"nl", "NLD "}, {"pl", "PLK "}, {"pt", "PTG "}, {"ro", "ROM "}, {"ru", "RUS "}, {"sk", "SKY "},
        {"sl", "SLV "}, {"sr", "SRB "}, {"sv", "SVE "}, {"tr", "TRK "}, {"uk", "UKR "}};
    for (const auto& [code, tag] : known)
        if (language == code) return std::vector<std::string>{std::string(tag)};
    return std::nullopt;
}
