#include "tools/verbilo-db/csvcell.h"

#include <algorithm>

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

}  // namespace

std::string CsvCell(std::string_view text)
{
    const bool guarded = LooksLikeFormula(text, false);
    const bool special = std::any_of(text.begin(), text.end(), [](char c) {
        return c == ',' || c == ';' || c == '"' || c == '\t' || c == '\r' || c == '\n';
    });
    if (!guarded && !special) return std::string(text);
    std::string cell = "\"";
    if (guarded) cell += '\'';
    for (const char c : text) {
        if (c == '"') cell += '"';
        cell += c;
    }
    return cell + "\"";
}

std::string_view CsvCellText(std::string_view cell)
{
    return LooksLikeFormula(cell, true) ? cell.substr(1) : cell;
}
