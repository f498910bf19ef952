/*
 * Writes a text as one CSV cell and takes the guard apostrophe off again on reading. One look at
 * the leading characters serves both ways: the writer lets the apostrophes be missing, the reader
 * needs at least one.
 */
#include "tools/verbilo-db/csvcell.h"

#include <algorithm>
#include <array>

namespace {

bool IsFormulaStart(char c) { return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r'; }

// Apostrophes, then a character that starts a formula.
bool LooksLikeFormula(std::string_view text, bool needApostrophe)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == '\'') ++i;
    if (needApostrophe && i == 0) return false;
    return i < text.size() && IsFormulaStart(text[i]);
}

// What makes a cell quoted.
constexpr std::array<bool, 256> Special = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {',', ';', '"', '\t', '\r', '\n'}) special[c] = true;
    return special;
}();

}  // namespace

std::string CsvCell(std::string_view text)
{
    std::string cell;
    AppendCsvCell(cell, text);
    return cell;
}

void AppendCsvCell(std::string& out, std::string_view text)
{
    const bool guarded = LooksLikeFormula(text, false);
    // Without the cast, bytes from 0x80 on would be negative where char is signed and index
    // outside the table.
    const bool special =
        std::any_of(text.begin(), text.end(), [](char c) { return Special[static_cast<unsigned char>(c)]; });
    if (!guarded && !special) {
        out += text;
        return;
    }
    out += '"';
    if (guarded) out += '\'';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string_view CsvCellText(std::string_view cell)
{
    // '=1 gives =1 and ''=1 gives '=1, but 'tis stays whole.
    return LooksLikeFormula(cell, true) ? cell.substr(1) : cell;
}
