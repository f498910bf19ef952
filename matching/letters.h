#pragma once

// A table's texts as the comparisons see them: single-byte texts with ё
// folded to е where the form asks it, UTF-8 texts as one unit per letter.

#include <cstdint>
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

// The UTF-8 texts of one comparison as bytes for the byte steps: ASCII as
// it is, the double dagger (a separator) as 0x87, every other letter as a
// byte of its own from 0x80 up, the same letter as the same byte in every
// text mapped by one object.
class TByteUnits {
public:
    // Writes the text's bytes to `out` (room for text.size() bytes) and
    // their number to `length`. False when the texts hold more different
    // letters above ASCII than there are such bytes: they are then compared
    // as letters.
    bool Map(std::string_view text, const TTextForm& form, char* out, std::size_t& length);

private:
    // Which letter holds each byte from 0x80 up (0: none yet); 0x87, the
    // separator, is the double dagger's from the start.
    char32_t Holder[128] = {0, 0, 0, 0, 0, 0, 0, 0x2021};
};

// As TByteUnits, quicker, for two texts whose letters above ASCII all lie in
// one block of 128 code points (Russian texts): `out` takes both, one after
// the other, with HomeUnitsSlack bytes to spare. False, with the bytes
// unusable, for any others.
bool HomeUnits(std::string_view first, std::string_view second, const TTextForm& form, char* out,
               std::size_t& firstLength, std::size_t& secondLength);

// HomeUnits one text at a time, for a text mapped once and compared with
// many. What the texts must be for the units to tell their letters apart
// (ASCII and two-byte sequences only, all of one block, no letter on 0x87)
// is gathered on the way, over all the texts mapped with one state, and
// looked at once, at the end.
struct THomeState {
    unsigned BlocksOr = 0;
    unsigned BlocksAnd = 0xFF;
    bool Bad = false;
    bool Usable() const { return !Bad && (BlocksAnd == 0xFF || BlocksOr == BlocksAnd); }
};
// Writes the text's units to `out` (room for text.size() + HomeUnitsSlack
// bytes: the bytes past the units may be written over) and returns their
// number; ё is not folded yet.
inline constexpr std::size_t HomeUnitsSlack = 16;
std::size_t HomeUnitsOf(std::string_view text, THomeState& state, char* out);
// Folds ё to е in units of texts whose state is usable, where the form asks it.
void FoldHomeYo(const THomeState& state, const TTextForm& form, char* units, std::size_t length);

// The letters of a UTF-8 text as units for the lenient comparison: the double
// dagger as 0x87 (a separator), a letter U+0087 moved out of its way.
std::u32string CompareUnitsOf(std::string_view text, const TTextForm& form);
