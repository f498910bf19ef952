#include "tools/verbilo-db/kvtmltext.h"

#include <vector>

#include "platform/utf8.h"

namespace {

// What XML readers and Qt take for white space at the ends of a text.
bool IsBlank(char32_t c)
{
    return c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Whether the text is shown as it is, told from its bytes alone for the
// common case: no control byte, no byte that could start U+FEFF, U+FFFE or
// U+FFFF, and ends that are no blank (a lead byte of none of the blanks).
bool PlainlyShown(std::string_view text)
{
    if (text.empty()) return true;
    const auto blankStart = [](unsigned char c) {
        return c <= 0x20 || c == 0xC2 || c == 0xE1 || c == 0xE2 || c == 0xE3 || c == 0xEF;
    };
    if (blankStart(static_cast<unsigned char>(text.front()))) return false;
    std::size_t last = text.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
    if (blankStart(static_cast<unsigned char>(text[last]))) return false;
    for (const char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == 0xEF) return false;
    }
    return true;
}

}  // namespace

std::string KvtmlShownText(std::string_view text)
{
    if (PlainlyShown(text)) return std::string(text);
    std::vector<char32_t> codes;
    for (std::size_t i = 0; i < text.size();) {
        const TUtf8Sequence sequence = DecodeUtf8(text, i);
        if (sequence.Length == 0) {
            codes.push_back(0xFFFD);
            ++i;
            continue;
        }
        codes.push_back(sequence.Code);
        i += sequence.Length;
    }
    std::size_t first = 0, last = codes.size();
    while (first < last && IsBlank(codes[first])) ++first;
    while (last > first && IsBlank(codes[last - 1])) --last;
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        if (i < first || i >= last)
            AppendUtf8(shown, 0x2420);
        else if (c < 0x20)
            AppendUtf8(shown, 0x2400 + c);
        else if (c == 0x7F)
            AppendUtf8(shown, 0x2421);
        else if (c == 0xFFFE || c == 0xFFFF)
            AppendUtf8(shown, 0xFFFD);
        else
            AppendUtf8(shown, c);
    }
    return shown;
}

void KvtmlShownText(std::string_view text, std::string& shown)
{
    if (PlainlyShown(text))
        shown.assign(text);
    else
        shown = KvtmlShownText(text);
}
