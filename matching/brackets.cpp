#include "matching/brackets.h"

namespace {

template <class Text>
std::basic_string<typename Text::value_type> Strip(Text text)
{
    std::basic_string<typename Text::value_type> stripped;
    stripped.reserve(text.size());
    typename Text::size_type from = 0;
    for (;;) {
        const auto open = text.find('[', from);
        if (open == Text::npos) {
            stripped.append(text.substr(from));
            break;
        }
        stripped.append(text.substr(from, open - from));
        // Groups do not nest: the first "]" after the "[" closes it.
        const auto close = text.find(']', open + 1);
        if (close == Text::npos) break;
        from = close + 1;
    }
    return stripped;
}

}  // namespace

std::string StripBrackets(std::string_view text) { return Strip(text); }

std::u32string StripBrackets(std::u32string_view text) { return Strip(text); }
