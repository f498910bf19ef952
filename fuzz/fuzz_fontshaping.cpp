// The reading of a font's layout tables: a font installed on the machine
// may be damaged or made by anyone. The input is split into the three
// tables at two lengths given by its first four bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/look/fontshaping.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::size_t first = std::min<std::size_t>(bytes.size(), data[0] | data[1] << 8);
    const std::size_t second = std::min<std::size_t>(bytes.size() - first, data[2] | data[3] << 8);
    std::unordered_set<std::uint32_t> glyphs;
    for (std::uint32_t g = 0; g < 300; g += 3) glyphs.insert(g);
    const std::string_view gsub = bytes.substr(0, first), gpos = bytes.substr(first, second);
    const std::string_view gdef = bytes.substr(first + second);
    ShapingReach(gsub, gpos, gdef, glyphs);
    // With advances, so that substitutions are weighed and the glyphs they
    // bring in analysed again; a language that picks its language systems.
    TShapingFont font;
    font.Advance = [](std::uint32_t glyph) -> std::optional<std::int32_t> {
        if (glyph % 7 == 6) return std::nullopt;
        return std::int32_t(glyph * 37 % 2048);
    };
    font.Languages = std::vector<std::string>{"SRB "};
    ShapingReach(gsub, gpos, gdef, glyphs, font);
    return 0;
}
