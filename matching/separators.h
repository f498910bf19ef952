#pragma once

#include <array>

// The characters that separate alternatives, strongest first: a text is split
// at the first of these that occurs in either text outside parentheses. 0x87
// is the double dagger of the Windows code pages, used by some word lists.
inline constexpr std::array<char, 5> Separators = {'|', ';', ',', ' ', '\x87'};
