#pragma once

#include <string>
#include <string_view>

// The text without its [square bracket] groups, brackets included; the text
// around a group is kept as it is. A "[" that is never closed drops the rest.
std::string StripBrackets(std::string_view text);
std::u32string StripBrackets(std::u32string_view text);
