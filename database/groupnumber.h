#pragma once

#include <cstddef>

// The number at the start of a fixed-width group, read the way atol reads
// text: leading blanks skipped, an optional sign, digits up to the first
// other character; a blank group is 0.
template <std::size_t Width>
long GroupNumber(const char* text)
{
    // Nearly every group is all digits: take those at once.
    long value = 0;
    std::size_t i = 0;
    for (; i < Width && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    if (i == Width || i > 0) return value;

    while (i < Width && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < Width && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < Width && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}
