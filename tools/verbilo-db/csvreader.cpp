#include "tools/verbilo-db/csvreader.h"

#include <cstdint>

namespace {

bool IsBlank(const TCsvRow& row) { return row.Values.size() == 1 && row.Values[0].empty(); }

}  // namespace

std::vector<TCsvRow> ReadCsv(const std::string& text)
{
    std::vector<TCsvRow> rows;
    const std::size_t unlimited = SIZE_MAX;
    ReadCsv(
        text, [&rows](const TCsvRow& row) { rows.push_back(row); }, unlimited);
    return rows;
}

void ReadCsv(std::string_view text, const std::function<void(const TCsvRow& row)>& visit,
             const std::size_t& maxValues)
{
    std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    unsigned line = 1;
    TCsvRow row{line, {std::string()}};
    bool fieldStarted = false;  // something has been read into the current value

    auto endRow = [&] {
        if (!IsBlank(row)) visit(row);
        row.Line = line;
        row.Values.resize(1);
        row.Values[0].clear();
        fieldStarted = false;
    };

    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && !fieldStarted) {
            // A quoted value runs to the quote that is not doubled.
            const unsigned opened = line;
            ++i;
            for (;;) {
                if (i >= text.size())
                    throw TCsvError("line " + std::to_string(opened) + ": a quoted value is not closed");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        row.Values.back() += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n') ++line;
                row.Values.back() += text[i++];
            }
            fieldStarted = true;
            if (i < text.size() && text[i] != ',' && text[i] != '\n' &&
                !(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                throw TCsvError("line " + std::to_string(line) + ": text after the closing quote of a value");
            continue;
        }
        if (c == ',') {
            if (row.Values.size() >= maxValues)
                throw TCsvError("line " + std::to_string(row.Line) + " has more than " +
                                std::to_string(maxValues) + " values");
            row.Values.emplace_back();
            fieldStarted = false;
            ++i;
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            i += c == '\r' ? 2 : 1;
            ++line;
            endRow();
        } else {
            if (c == '"')
                throw TCsvError("line " + std::to_string(line) +
                                ": a quote inside a value that does not start with one");
            // The plain run up to the next character that means something.
            std::size_t end = text.find_first_of(",\"\r\n", i + 1);
            if (end == std::string_view::npos) end = text.size();
            row.Values.back().append(text.substr(i, end - i));
            fieldStarted = true;
            i = end;
        }
    }
    endRow();
}
