#pragma once

#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

// One record of a CSV file with the line on which it starts (from 1), so
// that messages can point the user at it. The values are views into the
// text read, or into the reader's own room for a quoted value that
// doubles its quotes: valid for the one call the row is given to.
struct TCsvRow {
    unsigned Line = 0;
    std::vector<std::string_view> Values;
};

// A CSV file that cannot be read; the text names the line.
class TCsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads CSV as spreadsheets write it (RFC 4180): values separated by commas,
// records by line breaks (LF or CR LF), a value in double quotes may hold
// commas, line breaks and doubled quotes. A UTF-8 byte order mark at the
// start is skipped. Blank lines are left out. Each record goes to `visit`
// as it is read; `row` is reused from one call to the next. A record of
// more than `maxValues` values (which `visit` may change as it goes) is an
// error as soon as it is seen, so that a line of a million commas is never
// held as a million values.
void ReadCsv(std::string_view text, const std::function<void(const TCsvRow& row)>& visit,
             const std::size_t& maxValues);
// The same from text[from] on, where a record starts on line `line`, up to
// the first record that starts at or after `until`: returns where that one
// starts (the end of the text when none does). Parts of a text can so be
// read side by side; a part read from a place where no record starts (a
// line break inside a quoted value) ends somewhere else than asked.
std::size_t ReadCsvPart(std::string_view text, std::size_t from, unsigned line, std::size_t until,
                        const std::function<void(const TCsvRow& row)>& visit, const std::size_t& maxValues);
