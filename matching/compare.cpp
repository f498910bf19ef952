#include "matching/compare.h"

#include <string>
#include <string_view>

#include "matching/compareinternal.h"
#include "matching/letters.h"

int CompareInContext(TCompareContext& context, std::string_view first, std::string_view second)
{
    // Working copies only where there is a bracket group to drop; the texts
    // themselves are never changed.
    std::string strippedFirst;
    std::string strippedSecond;
    if (first.find('[') != std::string_view::npos) {
        strippedFirst = StripBrackets(first);
        first = strippedFirst;
    }
    if (second.find('[') != std::string_view::npos) {
        strippedSecond = StripBrackets(second);
        second = strippedSecond;
    }
    return CompareAlternatives(context, first, second);
}

int CompareInContext(TCompareContext& context, std::u32string_view first, std::u32string_view second)
{
    std::u32string strippedFirst;
    std::u32string strippedSecond;
    if (first.find('[') != std::u32string_view::npos) {
        strippedFirst = StripBrackets(first);
        first = strippedFirst;
    }
    if (second.find('[') != std::u32string_view::npos) {
        strippedSecond = StripBrackets(second);
        second = strippedSecond;
    }
    return CompareAlternatives(context, first, second);
}

int Compare(const char* first, const char* second, int mode)
{
    TCompareContext context(mode);
    return CompareInContext(context, TextOf(first), TextOf(second));
}

namespace {

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

int Compare(const char* first, const char* second, int mode, const TTextForm& form)
{
    TCompareContext context(mode);
    const std::string_view a = TextOf(first);
    const std::string_view b = TextOf(second);
    if (!form.Utf8) return CompareInContext(context, TFolded(first, form), TFolded(second, form));
    // A text of ASCII alone is its own letters.
    if (IsAscii(a) && IsAscii(b)) return CompareInContext(context, a, b);
    std::string unitsA;
    std::string unitsB;
    if (AsByteUnits(a, b, form, unitsA, unitsB)) return CompareInContext(context, unitsA, unitsB);
    return CompareInContext(context, std::u32string_view(CompareUnitsOf(a, form)),
                            std::u32string_view(CompareUnitsOf(b, form)));
}
