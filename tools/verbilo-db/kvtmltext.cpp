#include "tools/verbilo-db/kvtmltext.h"

#include <vector>

#include "platform/utf8.h"

namespace {

void Append(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// What XML readers and Qt take for white space at the ends of a text.
bool IsBlank(char32_t c)
{
    return c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

std::string KvtmlShownText(std::string_view text)
{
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
            Append(shown, 0x2420);
        else if (c < 0x20)
            Append(shown, 0x2400 + c);
        else if (c == 0x7F)
            Append(shown, 0x2421);
        else if (c == 0xFFFE || c == 0xFFFF)
            Append(shown, 0xFFFD);
        else
            Append(shown, c);
    }
    return shown;
}
