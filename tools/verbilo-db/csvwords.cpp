/*
 * Turns CSV text into a word list in two stages. The first record that is not blank becomes a
 * plan: which CSV columns go into a row, in what order, and where the bookkeeping columns lie.
 * Each later record is checked against the header's width, freed of guard apostrophes and stored
 * in the planned order. A large text is first tried in parts, each with rows of its own that are
 * joined afterwards; if that does not succeed, one pass reads all rows again.
 */
#include "tools/verbilo-db/csvwords.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/number.h"
#include "tools/verbilo-db/csvcell.h"
#include "tools/verbilo-db/csvreader.h"
#include "tools/verbilo-db/parallel.h"

namespace {

// The position here decides the order in the table: PlanColumns gathers each name in the list of
// the same index, so PART comes before THIRDLANG even if the header has them the other way round.
// Another name needs the 3 in PlanColumns raised too.
constexpr const char* OptionalNames[] = {"PART", "TRANSCRIPT", "THIRDLANG"};

struct TColumn {
    std::size_t CsvIndex;
    std::string Name;
    bool Translation;
};

struct TPlan {
    std::vector<TColumn> Columns;
    std::optional<std::size_t> LastChange, Count, Deleted;  // CSV indexes
};

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Only spaces go; a tab stays. A text of nothing but spaces must leave early, since substr from
// npos would throw.
std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsFieldName(const std::string& name)
{
    if (name.empty() || name.size() > 10 || !(name[0] >= 'A' && name[0] <= 'Z')) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

// The table's fields in the order the program needs them: the word, the
// optional fields that are present, then the translations in CSV order.
TPlan PlanColumns(const std::vector<std::string_view>& header)
{
    std::vector<TColumn> word, optional[3], translations;
    TPlan plan;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name = Upper(std::string(Trimmed(header[i])));
        const std::string where = "column " + std::to_string(i + 1) + " of the header";
        if (name.empty()) throw std::runtime_error(where + " has no name");
        if (!IsFieldName(name))
            throw std::runtime_error(where + ": \"" + std::string(header[i]) +
                                     "\" is not a field name (up to 10 Latin letters, digits or _, "
                                     "starting with a letter)");
        // Names are compared trimmed and in upper case, so trans1 and TRANS1 clash. The test
        // stands before the bookkeeping columns are picked out, so those cannot be named twice
        // either.
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            throw std::runtime_error(where + ": the column " + name + " is named twice");
        seen.push_back(name);
        if (name == "LASTCHANGE") {
            plan.LastChange = i;
            continue;
        }
        if (name == "COUNT") {
            plan.Count = i;
            continue;
        }
        if (name == "DELETED") {
            plan.Deleted = i;
            continue;
        }
        if (name == "WORD") {
            word.push_back({i, name, false});
            continue;
        }
        bool isOptional = false;
        for (int k = 0; k < 3; ++k)
            if (name == OptionalNames[k]) {
                optional[k].push_back({i, name, false});
                isOptional = true;
            }
        if (!isOptional) translations.push_back({i, name, true});
    }
    if (word.empty())
        throw std::runtime_error("the header names no WORD column; its first line must name the columns, "
                                 "such as WORD,PART,TRANS1,TRANS2");
    if (translations.empty())
        throw std::runtime_error("the header names no translation column (any name other than WORD, "
                                 "PART, TRANSCRIPT, THIRDLANG, LASTCHANGE, COUNT and DELETED, such as "
                                 "TRANS1)");
    // The header TRANS1,PART,WORD gives the columns WORD, PART, TRANS1 with the CSV indexes 2, 1,
    // 0.
    plan.Columns = word;
    for (auto& list : optional) plan.Columns.insert(plan.Columns.end(), list.begin(), list.end());
    plan.Columns.insert(plan.Columns.end(), translations.begin(), translations.end());
    return plan;
}

template <class TWhere>
std::string CountValue(std::string_view text, const TWhere& where)
{
    const std::string_view value = Trimmed(text);
    if (value.empty()) return {};
    // What the two characters of COUNT can hold: 0 to 99, and the
    // negative counts -1 to -9 that a dBASE tool may have written.
    const bool negative = value.size() == 2 && value[0] == '-';
    // -5 is read as 5 and gets its sign back at the end; 100 and -10 have three characters and are
    // refused unread, and -0 is refused by the next test.
    const std::optional<unsigned> count =
        value.size() > 2 ? std::nullopt : DecimalNumber(negative ? value.substr(1) : value);
    if (!count || (negative && *count == 0))
        throw std::runtime_error(where() + ": \"" + std::string(text) + "\" is not a count from 0 to 99");
    return (negative ? "-" : "") + std::to_string(*count);
}

template <class TWhere>
std::string DateValue(std::string_view text, const TWhere& where)
{
    const std::string_view value = Trimmed(text);
    // A blank cell is no error. It must be caught before DbaseDate, whose empty result stands for
    // a text that is not a date.
    if (value.empty()) return {};
    const std::string date = DbaseDate(value);
    if (date.empty())
        throw std::runtime_error(where() + ": \"" + std::string(text) +
                                 "\" is not a date such as 2024-03-05");
    return date;
}

// The rows after the header into `rows`, one record after another.
class TRowReader {
public:
    // All but the width is kept by reference, so the list, the plan and the rows must outlive the
    // reader. Readers of different parts share the first two, which they only read, and each fills
    // its own rows.
    TRowReader(const TWordList& words, const TPlan& plan, std::size_t width, TWordRows& rows)
        : Words(words), Plan(plan), Width(width), Rows(rows)
    {
    }

    void operator()(const TCsvRow& row)
    {
        Cells.resize(row.Values.size());
        for (std::size_t i = 0; i < row.Values.size(); ++i) Cells[i] = CsvCellText(row.Values[i]);
        // Set before the width is checked, so that the message names this row and not the one
        // before.
        Word.Line = row.Line;
        // Only a row with too few values gets here: CsvWords passes the same width to ReadCsvPart
        // as its limit, and that throws at the first value too many.
        if (Cells.size() != Width)
            throw std::runtime_error(Words.Where(Word) + " has " + std::to_string(Cells.size()) +
                                     (Cells.size() == 1 ? " value" : " values") + " where the header names " +
                                     std::to_string(Width) + " columns");
        Values.clear();
        for (const TColumn& column : Plan.Columns) Values.push_back(Cells[column.CsvIndex]);
        // Named only in a message.
        const auto where = [this](std::size_t index, const char* name) {
            return [this, index, name] {
                return Words.Where(Word) + ", column " + std::to_string(index + 1) + " (" + name + ")";
            };
        };
        // Word is carried over from row to row, so these three are set even where the header lacks
        // the column.
        Word.LastChange = Plan.LastChange
                              ? DateValue(Cells[*Plan.LastChange], where(*Plan.LastChange, "LASTCHANGE"))
                              : std::string();
        Word.Count = Plan.Count ? CountValue(Cells[*Plan.Count], where(*Plan.Count, "COUNT")) : std::string();
        // Whatever is not blank marks the row as deleted, the * of the export as well as a 0.
        Word.Deleted = Plan.Deleted && !Trimmed(Cells[*Plan.Deleted]).empty();
        Rows.Add(Word, Values);
    }

private:
    const TWordList& Words;
    const TPlan& Plan;
    std::size_t Width;
    TWordRows& Rows;
    TWordRow Word;
    std::vector<std::string_view> Cells, Values;
};

// A file smaller than this is read in one go; a larger one in parts side
// by side (a million rows take a fraction of the time).
constexpr std::size_t PartedBytes = 4 << 20;
constexpr std::size_t PartCount = 16;

}  // namespace

TWordList CsvWords(std::string_view text, const std::string& path)
{
    TWordList words;
    words.Source = path;
    std::optional<TPlan> plan;
    std::size_t width = 0;
    // The header: the first record that is not blank. It names at most a
    // few hundred columns (a table holds 255 fields); after it, a line with
    // more values than the header names is known to be wrong as soon as it
    // has one more.
    const std::size_t headerLimit = 4096;
    const auto header = [&](const TCsvRow& row) {
        std::vector<std::string_view> cells;
        for (const std::string_view value : row.Values) cells.push_back(CsvCellText(value));
        plan = PlanColumns(cells);
        for (const TColumn& column : plan->Columns)
            words.Columns.push_back(
                {column.Name, column.Translation,
                 "column " + std::to_string(column.CsvIndex + 1) + " (" + column.Name + ")"});
        // Counts all cells of the header, not the planned columns: WORD,TRANS1,COUNT plans two
        // columns, but its rows must have three values.
        width = cells.size();
    };
    // ReadCsvPart does not skip the byte order mark itself; left in, it would make the first
    // column name invalid.
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    unsigned line = 1;
    try {
        // One record at a time, blank lines passed over.
        while (!plan && at < text.size()) {
            // With `until` just one byte on, the reader returns after a single record, even one
            // whose quoted values span lines. A blank line is not passed to `header`, so the plan
            // stays unset and the loop goes on.
            const std::size_t next = ReadCsvPart(text, at, line, at + 1, header, headerLimit);
            line += static_cast<unsigned>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                                                     text.begin() + static_cast<std::ptrdiff_t>(next), '\n'));
            at = next;
        }
    } catch (const TCsvError& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
    if (!plan) throw std::runtime_error(path + " is empty; its first line must name the columns");

    bool read = false;
    if (text.size() - at >= PartedBytes) {
        const std::vector<TTextPart> parts = TextParts(text, at, line, PartCount);
        std::vector<TWordRows> rows(parts.size());
        read = ReadParts(text, parts, [&](std::size_t k, const TTextPart& part) {
            TRowReader reader(words, *plan, width, rows[k]);
            return ReadCsvPart(text, part.From, part.Line, part.Until, std::ref(reader), width);
        });
        // The parts reach words.Rows only when all of the reading succeeded, so the single pass
        // below starts with no rows left over from the attempt.
        if (read)
            for (TWordRows& part : rows) words.Rows.Append(std::move(part));
    }
    if (!read) {
        try {
            TRowReader reader(words, *plan, width, words.Rows);
            ReadCsvPart(text, at, line, text.size(), std::ref(reader), width);
        } catch (const TCsvError& error) {
            throw std::runtime_error(path + ": " + error.what());
        }
    }
    if (words.Rows.Empty()) throw std::runtime_error(path + " holds no words, only its header line");
    return words;
}
