#include "matching/compare.h"

#include <string>
#include <string_view>

#include "matching/compareinternal.h"
#include "matching/letters.h"

namespace {

template <class Text>
int StripAndCompare(TCompareContext& context, Text first, Text second)
{
    // Working copies only where there is a bracket group to drop; the texts
    // themselves are never changed.
    std::basic_string<typename Text::value_type> strippedFirst;
    std::basic_string<typename Text::value_type> strippedSecond;
    if (first.find('[') != Text::npos) {
        strippedFirst = StripBrackets(first);
        first = strippedFirst;
    }
    if (second.find('[') != Text::npos) {
        strippedSecond = StripBrackets(second);
        second = strippedSecond;
    }
    return CompareAlternatives(context, first, second);
}

}  // namespace

int CompareInContext(TCompareContext& context, std::string_view first, std::string_view second)
{
    return StripAndCompare(context, first, second);
}

int CompareInContext(TCompareContext& context, std::u32string_view first, std::u32string_view second)
{
    return StripAndCompare(context, first, second);
}

int Compare(const char* first, const char* second, int mode)
{
    TCompareContext context(mode);
    return CompareInContext(context, TextOf(first), TextOf(second));
}

int Compare(const char* first, const char* second, int mode, const TTextForm& form)
{
    TCompareContext context(mode);
    if (!form.Utf8) return CompareInContext(context, TFolded(first, form), TFolded(second, form));
    const std::string_view a = TextOf(first);
    const std::string_view b = TextOf(second);
    // Room on the stack for the answers of a word table, whose fields are
    // short; longer texts get theirs from the heap.
    char onStack[512];
    std::string onHeap;
    char* units = onStack;
    if (a.size() + b.size() + HomeUnitsSlack > sizeof onStack) {
        onHeap.resize(a.size() + b.size() + HomeUnitsSlack);
        units = onHeap.data();
    }
    std::size_t lengthA = 0;
    std::size_t lengthB = 0;
    if (HomeUnits(a, b, form, units, lengthA, lengthB))
        return CompareInContext(context, std::string_view(units, lengthA),
                                std::string_view(units + lengthA, lengthB));
    TByteUnits mapping;
    if (mapping.Map(a, form, units, lengthA) && mapping.Map(b, form, units + lengthA, lengthB))
        return CompareInContext(context, std::string_view(units, lengthA),
                                std::string_view(units + lengthA, lengthB));
    return CompareInContext(context, std::u32string_view(CompareUnitsOf(a, form)),
                            std::u32string_view(CompareUnitsOf(b, form)));
}

TTypedText::TTypedText(const char* text, const TTextForm& form) : Text(TextOf(text))
{
    if (!form.Utf8) {
        Units = std::string_view(TFolded(text, form));
        return;
    }
    Units.resize(Text.size() + HomeUnitsSlack);
    THomeState state;
    Units.resize(HomeUnitsOf(Text, state, Units.data()));
    Quick = state.Usable();
    BlocksOr = state.BlocksOr;
    BlocksAnd = state.BlocksAnd;
    if (Quick) FoldHomeYo(state, form, Units.data(), Units.size());
}

int Compare(const char* first, const TTypedText& second, int mode, const TTextForm& form)
{
    if (form.Utf8 && !second.Quick) return Compare(first, second.c_str(), mode, form);
    TCompareContext context(mode);
    if (!form.Utf8) return CompareInContext(context, TFolded(first, form), std::string_view(second.Units));
    // Only the answer is mapped here, on the typed text's state: the units
    // and the checks are those of HomeUnits over the two texts.
    const std::string_view a = TextOf(first);
    char onStack[256];
    std::string onHeap;
    char* units = onStack;
    if (a.size() + HomeUnitsSlack > sizeof onStack) {
        onHeap.resize(a.size() + HomeUnitsSlack);
        units = onHeap.data();
    }
    THomeState state{second.BlocksOr, second.BlocksAnd, false};
    const std::size_t length = HomeUnitsOf(a, state, units);
    if (!state.Usable()) return Compare(first, second.c_str(), mode, form);
    FoldHomeYo(state, form, units, length);
    return CompareInContext(context, std::string_view(units, length), std::string_view(second.Units));
}
