#pragma once

#include <cstdint>

// Every record ends with the two bookkeeping fields at fixed widths:
// LASTCHANGE (YYYYMMDD) and COUNT (two characters, right-aligned). The
// write-back rewrites exactly these last characters of a record.
inline constexpr std::uint32_t LastChangeWidth = 8;
inline constexpr std::uint32_t CountWidth = 2;
inline constexpr std::uint32_t BookkeepingWidth = LastChangeWidth + CountWidth;
