#pragma once

// A table's texts as the comparisons see them: single-byte texts with ё
// folded to е where the form asks it, UTF-8 texts as one unit per letter.

#include <string>
#include <string_view>

#include "matching/compare.h"

// The unit of a byte that starts no well-formed UTF-8 sequence: above every
// code point, so it equals only the same byte.
inline constexpr char32_t MalformedLetter = 0x110000;

// A single-byte text, ё and Ё as е and Е where the form says so; the text
// itself (no copy) otherwise. Lives as long as the expression it is made in.
class TFolded {
public:
    TFolded(const char* text, const TTextForm& form);
    TFolded(const TFolded&) = delete;
    TFolded& operator=(const TFolded&) = delete;
    operator std::string_view() const { return View; }

private:
    std::string Copy;
    std::string_view View;
};

// The letters of a UTF-8 text (a null pointer is empty), ё as е where the
// form says so.
std::u32string LettersOf(const char* text, const TTextForm& form);
std::u32string LettersOf(std::string_view text, const TTextForm& form);

// Two UTF-8 texts of one comparison as bytes for the byte steps: ASCII as it
// is, the double dagger (a separator) as 0x87, every other letter as a byte
// of its own from 0x80 up, the same letter as the same byte in both. False
// when the two hold more different letters above ASCII than there are such
// bytes; the texts are then compared as letters.
bool AsByteUnits(std::string_view first, std::string_view second, const TTextForm& form,
                 std::string& firstUnits, std::string& secondUnits);

// The letters of a UTF-8 text as units for the lenient comparison: the double
// dagger as 0x87 (a separator), a letter U+0087 moved out of its way.
std::u32string CompareUnitsOf(std::string_view text, const TTextForm& form);
