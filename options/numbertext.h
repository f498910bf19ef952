#pragma once

#include <cctype>
#include <charconv>
#include <limits>
#include <string_view>

// Reads an unsigned decimal from the start of a typed text: leading blanks
// are skipped and reading stops at the first non-digit, so "12x" gives 12.
// A text that does not start with a digit (letters, a minus sign) gives
// false and leaves the value alone. A number above the limit is taken as
// the limit, so no typed text can wrap around to a small value.
inline bool ParseLeadingUnsigned(std::string_view text, unsigned& value,
                                 unsigned limit = std::numeric_limits<unsigned>::max())
{
    const std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    unsigned n = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), n);
    value = error == std::errc::result_out_of_range || n > limit ? limit : n;
    return true;
}
