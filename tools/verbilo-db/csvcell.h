#pragma once

#include <string>
#include <string_view>

// How a text stands in a cell of the CSV files that verbilo-db writes, so
// that a spreadsheet never takes it for a formula and the import gives it
// back exactly.
//
// A spreadsheet computes a cell that starts with =, +, -, @, a tab or a
// carriage return. Such a text gets one apostrophe in front (which
// spreadsheets show as text), and so does a text that already starts with
// apostrophes followed by one of those characters, so that the import
// can take exactly one apostrophe off every cell that starts with
// apostrophes and such a character. A cell is quoted when it holds a
// comma, a semicolon, a quote, a tab or a line break, or got the
// apostrophe: quoted, it stays one cell whatever separator a spreadsheet
// guesses.
std::string CsvCell(std::string_view text);
// The same appended to `out`.
void AppendCsvCell(std::string& out, std::string_view text);

// The text of a cell as read from the file (after the quotes): the
// apostrophe that CsvCell put in front taken off again.
std::string_view CsvCellText(std::string_view cell);
