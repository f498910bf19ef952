#include "tools/verbilo-db/csvreader.h"

#include <array>
#include <string>

namespace {

// The bytes that end a plain run of a value.
constexpr std::array<bool, 256> Special = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {',', '"', '\r', '\n'}) special[c] = true;
    return special;
}();

// Where a value of the row being read lies: in the text, or in the room of
// quoted values that doubled their quotes (which may move as it grows, so
// the views are made once the row is whole).
struct TPlace {
    bool Unquoted = false;
    std::size_t From = 0, Size = 0;
};

}  // namespace

void ReadCsv(std::string_view text, const std::function<void(const TCsvRow& row)>& visit,
             const std::size_t& maxValues)
{
    ReadCsvPart(text, text.starts_with("\xEF\xBB\xBF") ? 3 : 0, 1, text.size(), visit, maxValues);
}

std::size_t ReadCsvPart(std::string_view text, std::size_t from, unsigned line, std::size_t until,
                        const std::function<void(const TCsvRow& row)>& visit, const std::size_t& maxValues)
{
    const std::size_t size = text.size();
    const char* const data = text.data();
    std::size_t i = from;
    TCsvRow row{line, {}};
    std::vector<TPlace> places(1);
    std::string unquoted;
    bool fieldStarted = false;  // something has been read into the current value

    auto endRow = [&] {
        // A blank line is one empty value.
        if (places.size() > 1 || places[0].Size > 0) {
            row.Values.resize(places.size());
            for (std::size_t v = 0; v < places.size(); ++v)
                row.Values[v] = places[v].Unquoted
                                    ? std::string_view(unquoted).substr(places[v].From, places[v].Size)
                                    : text.substr(places[v].From, places[v].Size);
            visit(row);
        }
        row.Line = line;
        places.resize(1);
        places[0] = {};
        unquoted.clear();
        fieldStarted = false;
    };

    while (i < size) {
        const char c = data[i];
        if (c == '"' && !fieldStarted) {
            // A quoted value runs to the quote that is not doubled; it is a
            // view into the text unless it doubles a quote.
            const unsigned opened = line;
            TPlace& place = places.back();
            place = {false, ++i, 0};
            for (;;) {
                if (i >= size)
                    throw TCsvError("line " + std::to_string(opened) + ": a quoted value is not closed");
                if (data[i] == '"') {
                    if (i + 1 < size && data[i + 1] == '"') {
                        if (!place.Unquoted) {
                            const std::size_t from = unquoted.size();
                            unquoted.append(data + place.From, i - place.From);
                            place = {true, from, i - place.From};
                        }
                        unquoted += '"';
                        ++place.Size;
                        i += 2;
                        continue;
                    }
                    if (!place.Unquoted) place.Size = i - place.From;
                    ++i;
                    break;
                }
                if (data[i] == '\n') ++line;
                if (place.Unquoted) {
                    unquoted += data[i];
                    ++place.Size;
                }
                ++i;
            }
            fieldStarted = true;
            if (i < size && data[i] != ',' && data[i] != '\n' &&
                !(data[i] == '\r' && i + 1 < size && data[i + 1] == '\n'))
                throw TCsvError("line " + std::to_string(line) + ": text after the closing quote of a value");
            continue;
        }
        if (c == ',') {
            if (places.size() >= maxValues)
                throw TCsvError("line " + std::to_string(row.Line) + " has more than " +
                                std::to_string(maxValues) + " values");
            places.emplace_back();
            fieldStarted = false;
            ++i;
        } else if (c == '\n' || (c == '\r' && i + 1 < size && data[i + 1] == '\n')) {
            i += c == '\r' ? 2 : 1;
            ++line;
            endRow();
            if (i >= until && i < size) return i;
        } else {
            if (c == '"')
                throw TCsvError("line " + std::to_string(line) +
                                ": a quote inside a value that does not start with one");
            // The plain run up to the next byte that means something; the
            // runs of one value (split only by a lone CR) lie side by side.
            std::size_t end = i + 1;
            while (end < size && !Special[static_cast<unsigned char>(data[end])]) ++end;
            TPlace& place = places.back();
            if (!fieldStarted) place.From = i;
            place.Size = end - place.From;
            fieldStarted = true;
            i = end;
        }
    }
    endRow();
    return size;
}
