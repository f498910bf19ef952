#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

// One field of a new dBASE III table.
struct TDbfField {
    std::string Name;  // at most 10 characters
    char Type = 'C';   // 'C' text, 'D' date, 'N' number
    unsigned Length = 1;
    unsigned Decimals = 0;
};

// Writes a dBASE III table (no memo fields): the 32-byte header, one 32-byte
// descriptor per field, the 0x0D terminator, the records (a blank deletion
// byte, then every field at its full width, space-filled), and the 0x1A end
// mark. Each record holds one value per field, already in the table's code
// page; text is left-aligned, numbers right-aligned, an empty value is blank.
void WriteDbf(std::ostream& out, const std::vector<TDbfField>& fields,
              const std::vector<std::vector<std::string>>& records, unsigned char languageDriver,
              std::chrono::year_month_day lastUpdate);
