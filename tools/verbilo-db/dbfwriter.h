#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One field of a new dBASE III table.
struct TDbfField {
    std::string Name;  // at most 10 characters
    char Type = 'C';   // 'C' text, 'D' date, 'N' number
    unsigned Length = 1;
    unsigned Decimals = 0;
};

// What dBASE tools open: at most 255 fields (dBASE IV, FoxPro and
// python3-dbf; dBASE III itself stopped at 128) and a record of at most
// 65,535 bytes, the most its 16-bit length in the header can say.
inline constexpr std::size_t MaximumFieldCount = 255;
inline constexpr std::size_t MaximumRecordLength = 65535;

// The record length of a table of these fields: the deletion byte and
// every field at its full width.
std::size_t DbfRecordLength(const std::vector<TDbfField>& fields);

// A dBASE III table (no memo fields) is the 32-byte header, one 32-byte
// descriptor per field, the 0x0D terminator, the records (the deletion
// byte, then every field at its full width, space-filled), and the 0x1A
// end mark. Fields and record length must be within the limits above.
std::string DbfHeaderBytes(const std::vector<TDbfField>& fields, std::uint32_t recordCount,
                           unsigned char languageDriver, std::chrono::year_month_day lastUpdate);
// Appends one record: values already in the table's code page, one per
// field; text is left-aligned, numbers right-aligned, an empty value is
// blank; a deleted record has '*' as its deletion byte.
void AppendDbfRecord(std::string& out, const std::vector<TDbfField>& fields,
                     const std::vector<std::string_view>& values, bool deleted);
inline constexpr char DbfEndMark = 0x1A;
