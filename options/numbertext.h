#pragma once

#include <cctype>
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
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    unsigned long long n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        n = n * 10 + static_cast<unsigned>(text[i] - '0');
        if (n > limit) n = static_cast<unsigned long long>(limit) + 1;
    }
    value = n > limit ? limit : static_cast<unsigned>(n);
    return true;
}
