#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One UTF-8 sequence at a place in a text: its code point and how many
// bytes it takes. Length 0 when the bytes there are no well-formed
// sequence: cut short, a stray continuation byte, an overlong form, a
// surrogate or a code point past U+10FFFF.
struct TUtf8Sequence {
    char32_t Code = 0;
    std::size_t Length = 0;
};

TUtf8Sequence DecodeUtf8(std::string_view text, std::size_t at);

// Appends code point `code` (at most U+10FFFF) to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t code);
