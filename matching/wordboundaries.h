#pragma once

#include <array>

#include "matching/compare.h"

// The bytes that end a word for the word searches: punctuation, blanks and the
// Windows-1251 punctuation and symbols above 0x80 (quotes, dashes, bullets,
// the no-break space, the section sign ...). Letters, digits, the backslash
// and 0x7F are not among them. The end of a text always ends a word too.
inline constexpr std::array<unsigned char, 63> WordBoundaries = {
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x5B, 0x5D, 0x5E, 0x5F, 0x60, 0x7B, 0x7C, 0x7D, 0x7E,
    0x81, 0x82, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8B, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x99, 0x9B, 0xA1, 0xA6, 0xA7, 0xA9, 0xAB, 0xAE, 0xB8, 0xB9, 0xBA, 0xBB, 0xBF, 0xF7};

// True for a byte of WordBoundaries and for the terminating NUL.
bool IsWordBoundary(char byte);
// The same, except that a letter of the texts' code page never is one.
bool IsWordBoundary(char byte, const TLetters& letters);

// The same for a letter of a UTF-8 text: below 0x80 as the byte; above, the
// characters that end a word where Windows-1251 or Windows-1252 holds them
// (quotes, dashes, the euro and numero signs, ¡ ¿ ÷ ...), and the general and
// CJK punctuation. Letters, digits and everything else do not end a word.
bool IsWordBoundaryLetter(char32_t letter);
