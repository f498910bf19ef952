#include "tools/verbilo-db/csvwords.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/number.h"
#include "tools/verbilo-db/csvcell.h"
#include "tools/verbilo-db/csvreader.h"

namespace {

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
    if (value.empty()) return {};
    const std::string date = DbaseDate(value);
    if (date.empty())
        throw std::runtime_error(where() + ": \"" + std::string(text) +
                                 "\" is not a date such as 2024-03-05");
    return date;
}

}  // namespace

TWordList ReadCsvWords(const std::string& path)
{
    const TSourceFile file(path);
    const std::string_view text = file.Text();
    TWordList words;
    words.Source = path;
    std::optional<TPlan> plan;
    std::size_t width = 0;
    TWordRow word;
    std::vector<std::string_view> cells, values;
    // A header names at most a few hundred columns (a table holds 255
    // fields); after it, a line with more values than the header names is
    // known to be wrong as soon as it has one more.
    std::size_t limit = 4096;
    const auto read = [&](const TCsvRow& row) {
        cells.resize(row.Values.size());
        for (std::size_t i = 0; i < row.Values.size(); ++i) cells[i] = CsvCellText(row.Values[i]);
        if (!plan) {
            plan = PlanColumns(cells);
            for (const TColumn& column : plan->Columns)
                words.Columns.push_back(
                    {column.Name, column.Translation,
                     "column " + std::to_string(column.CsvIndex + 1) + " (" + column.Name + ")"});
            width = cells.size();
            limit = width;
            return;
        }
        word.Line = row.Line;
        if (cells.size() != width)
            throw std::runtime_error(words.Where(word) + " has " + std::to_string(cells.size()) +
                                     (cells.size() == 1 ? " value" : " values") + " where the header names " +
                                     std::to_string(width) + " columns");
        values.clear();
        for (const TColumn& column : plan->Columns) values.push_back(cells[column.CsvIndex]);
        // Named only in a message.
        const auto where = [&](std::size_t index, const char* name) {
            return [&words, &word, index, name] {
                return words.Where(word) + ", column " + std::to_string(index + 1) + " (" + name + ")";
            };
        };
        word.LastChange = plan->LastChange
                              ? DateValue(cells[*plan->LastChange], where(*plan->LastChange, "LASTCHANGE"))
                              : std::string();
        word.Count =
            plan->Count ? CountValue(cells[*plan->Count], where(*plan->Count, "COUNT")) : std::string();
        word.Deleted = plan->Deleted && !Trimmed(cells[*plan->Deleted]).empty();
        words.Rows.Add(word, values);
    };
    try {
        ReadCsv(text, read, limit);
    } catch (const TCsvError& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
    if (!plan) throw std::runtime_error(path + " is empty; its first line must name the columns");
    if (words.Rows.Empty()) throw std::runtime_error(path + " holds no words, only its header line");
    return words;
}
