#pragma once

#include <cstdint>
#include <string>

// Word tables as learners have them, made the way they make them: a CSV of
// English words with their transcriptions and one to three Russian
// translations, imported by verbilo-db. Half the words were never drilled;
// the others carry COUNT 1 to 10 and dates of the last three months, so
// that the age rules of SettingsText rest some of them.
enum class TRealTable {
    Russian1251,  // transcriptions in ASCII letters
    RussianUtf8,  // transcriptions in IPA
    RandomLatin,  // three translations of 24 random Latin letters each
};

// Writes the CSV of `records` words for the table kind.
void WriteWordsCsv(const std::string& path, TRealTable kind, std::uint32_t records);

// Makes the table at `table` (with its .cpg beside it) through `tool`
// (verbilo-db): the CSV is written beside it and removed again.
void MakeRealTable(const std::string& tool, const std::string& table, TRealTable kind, std::uint32_t records);

// A settings file for the table: the age rules 1:1, 2:3, 3:7, 4:14, 5:30.
std::string SettingsText(const std::string& table);
