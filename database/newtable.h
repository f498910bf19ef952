#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// What a new, empty word table holds: the word, the optional fields, the
// translations (all of one width) and the bookkeeping, in that order, in
// one code page.
struct TNewTable {
    std::uint32_t Translations = 3;
    std::uint32_t WordWidth = 30;
    std::uint32_t TranslationWidth = 30;
    // 0: the table has no such field.
    std::uint32_t PartWidth = 0;
    std::uint32_t TranscriptWidth = 0;
    std::uint32_t ThirdWidth = 0;
    // 65001 (UTF-8), 1251 or 1252.
    unsigned CodePage = 65001;

    // The widest character field of a dBASE III table, and as many
    // translations as a drill window has room for.
    static constexpr std::uint32_t WidestField = 254;
    static constexpr std::uint32_t MostTranslations = 20;
};

// The bytes of the empty table: a dBASE III header dated `today` with its
// field descriptors, the language byte of the code page (none for UTF-8),
// and the end-of-file byte. Empty when the description is out of range.
std::string NewTableBytes(const TNewTable& table, const std::chrono::year_month_day& today);

// Writes the table at `path` as a whole (replacing a file there) and the
// .cpg file beside it that names its code page, so that every reader (and
// this program, before any language byte) takes its text in that code page.
// Returns 0 or an errno.
int WriteNewTable(const std::string& path, const TNewTable& table, const std::chrono::year_month_day& today);
