#include "tools/verbilo-db/tablemaker.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>
#include <stdexcept>
#include <vector>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/replacefile.h"
#include "tools/verbilo-db/codepageencoder.h"
#include "tools/verbilo-db/dbfwriter.h"
#include "tools/verbilo-db/parallel.h"

namespace {

// dBASE III text fields hold at most 254 characters.
constexpr std::size_t MaximumTextLength = 254;
// The code page of a table made without one: Cyrillic, as before, when it
// holds every text.
constexpr unsigned DefaultCodePage = 1251;

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

mode_t NewFileMode()
{
    // A new table gets the permissions the user's umask allows.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The .cpg file beside the table names its code page the way GIS tools read
// it; for UTF-8 it is the only place that can.
void WriteCodePageFile(const std::string& tablePath, unsigned codePage)
{
    const std::string path = std::filesystem::path(tablePath).replace_extension(".cpg").string();
    const std::string text = codePage == Utf8CodePage ? "UTF-8\n" : "CP" + std::to_string(codePage) + "\n";
    if (const int why = ReplaceFile(path, text, NewFileMode()))
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(why));
}

// Each row's values as the table stores them: converted, trailing blanks
// dropped (the program drops them when it reads a field), checked.
class TRowEncoder {
public:
    // One encoder serves the row encoders of every thread: it only reads.
    TRowEncoder(const TWordList& words, const TCodePageEncoder& encoder)
        : Words(words), Encoder(encoder), Results(words.Columns.size())
    {
    }

    // Throws for a value the code page cannot hold, unless `quiet`, which
    // returns false instead.
    bool Encode(const TWordRowView& row, bool quiet)
    {
        const std::vector<TWordColumn>& columns = Words.Columns;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            std::string_view value = c < row.Values.size() ? row.Values[c] : std::string_view();
            std::string late;
            if (value.empty() && Words.LateValue && !row.Key.empty()) {
                late = Words.LateValue(std::string(row.Key), c);
                value = late;
            }
            TCodePageEncoder::TResult& result = Results[c];
            Encoder.Encode(value, result);
            if (!result.Ok()) {
                if (quiet) return false;
                const std::string where = Words.Where(row) + ", " + columns[c].Label;
                if (result.BadCharacter.empty() || result.Problem.starts_with("holds"))
                    throw std::runtime_error(where + ": the value " + result.Problem);
                throw std::runtime_error(where + ": the character \"" + result.BadCharacter + "\" (" +
                                         CodePointName(result.BadCharacter) + ") " + result.Problem);
            }
            std::string& bytes = result.Bytes;
            bytes.resize(bytes.find_last_not_of(' ') + 1);
            if (bytes.size() > MaximumTextLength)
                throw std::runtime_error(Words.Where(row) + ", " + columns[c].Label + ": the value is " +
                                         std::to_string(bytes.size()) +
                                         " characters long; a text field holds at most 254");
        }
        return true;
    }

    // The bytes of column `c` of the row encoded last.
    std::string_view Value(std::size_t c) const { return Results[c].Bytes; }

private:
    const TWordList& Words;
    const TCodePageEncoder& Encoder;
    std::vector<TCodePageEncoder::TResult> Results;
};

struct TMeasure {
    std::vector<std::size_t> Longest;
    std::vector<bool> Used;
};

// One pass over the rows: the longest value of each column; nothing when
// some value does not fit the code page and `quiet`. What a row-by-row
// pass would meet first is what counts: blocks are looked at in order.
std::optional<TMeasure> Measure(const TWordList& words, unsigned codePage, bool quiet)
{
    const TCodePageEncoder pageEncoder(codePage);
    const std::size_t columns = words.Columns.size();
    const std::size_t blocks = words.Rows.BlockCount();
    std::vector<TMeasure> parts(
        blocks, TMeasure{std::vector<std::size_t>(columns, 0), std::vector<bool>(columns, false)});
    std::vector<char> fits(blocks, 1);
    std::vector<std::exception_ptr> errors;
    InParallel(
        blocks,
        [&](std::size_t b) {
            TRowEncoder encoder(words, pageEncoder);
            // Its own until it is done: the parts' memory lies side by side.
            TMeasure measure = std::move(parts[b]);
            bool fit = true;
            words.Rows.ForEachIn(b, [&](const TWordRowView& row) {
                if (!fit) return;
                if (!encoder.Encode(row, quiet)) {
                    fit = false;
                    return;
                }
                for (std::size_t c = 0; c < columns; ++c) {
                    const std::size_t length = encoder.Value(c).size();
                    measure.Longest[c] = std::max(measure.Longest[c], length);
                    if (length) measure.Used[c] = true;
                }
            });
            parts[b] = std::move(measure);
            fits[b] = fit;
        },
        errors);
    TMeasure measure{std::vector<std::size_t>(columns, 0), std::vector<bool>(columns, false)};
    for (std::size_t b = 0; b < blocks; ++b) {
        if (errors[b]) std::rethrow_exception(errors[b]);
        if (!fits[b]) return std::nullopt;
        for (std::size_t c = 0; c < columns; ++c) {
            measure.Longest[c] = std::max(measure.Longest[c], parts[b].Longest[c]);
            if (parts[b].Used[c]) measure.Used[c] = true;
        }
    }
    return measure;
}

}  // namespace

void CheckTarget(const std::string& path, unsigned codePage, bool force)
{
    if (codePage != 0 && !TCodePageEncoder::IsSupported(codePage))
        throw std::runtime_error(
            "code page " + std::to_string(codePage) +
            " is not supported; use 1250, 1251, 1252, 1253, 1254, 437, 850, 866 or 65001 (UTF-8)");
    // The code page is written beside the table in TABLE.cpg: a table of
    // that name would be overwritten by it.
    if (Lower(std::filesystem::path(path).extension().string()) == ".cpg")
        throw std::runtime_error(path + " is the name of a code-page file, which is written beside a table; "
                                        "name the table TABLE.dbf");
    std::error_code ignored;
    if (!force && std::filesystem::exists(path, ignored))
        throw std::runtime_error(path +
                                 " already exists and may hold your progress; use --force to replace it");
}

void MakeTable(const TWordList& words, const std::string& path, unsigned codePage, std::ostream& out)
{
    const std::vector<TWordColumn>& columns = words.Columns;
    std::optional<TMeasure> measure;
    if (codePage == 0 && words.CodePage != 0 && TCodePageEncoder::IsSupported(words.CodePage))
        codePage = words.CodePage;
    if (codePage == 0) {
        measure = Measure(words, DefaultCodePage, true);
        codePage = measure ? DefaultCodePage : Utf8CodePage;
    }
    if (!measure) measure = Measure(words, codePage, false);

    // One answer box per translation field, all of one width.
    std::size_t translationWidth = 1;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].Translation) translationWidth = std::max(translationWidth, measure->Longest[c]);
    std::vector<TDbfField> fields;
    std::vector<std::size_t> kept;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].DropWhenEmpty && !measure->Used[c]) continue;
        kept.push_back(c);
        fields.push_back(
            {columns[c].Name, 'C',
             static_cast<unsigned>(columns[c].Translation ? translationWidth
                                                          : std::max<std::size_t>(1, measure->Longest[c])),
             0});
    }
    fields.push_back({"LASTCHANGE", 'D', 8, 0});
    fields.push_back({"COUNT", 'N', 2, 0});

    // Refused before anything is written: the header could not say it.
    if (fields.size() > MaximumFieldCount)
        throw std::runtime_error("the table would have " + std::to_string(fields.size()) +
                                 " fields; dBASE tables hold at most " + std::to_string(MaximumFieldCount));
    if (const std::size_t length = DbfRecordLength(fields); length > MaximumRecordLength)
        throw std::runtime_error("the table's records would be " + std::to_string(length) +
                                 " bytes long; dBASE tables hold at most " +
                                 std::to_string(MaximumRecordLength) +
                                 " bytes a record (make the translations shorter or fewer)");
    if (words.Rows.Size() > UINT32_MAX)
        throw std::runtime_error("a dBASE table holds at most 4294967295 records");

    // The table appears whole or not at all: it is written beside its place
    // and renamed there, so that a failure leaves no half-written table
    // behind and never damages the one that was there.
    TFileReplacement table(path, NewFileMode());
    table.Write(DbfHeaderBytes(fields, static_cast<std::uint32_t>(words.Rows.Size()),
                               TCodePageEncoder::LanguageDriver(codePage), LocalToday()));
    // The records of a few blocks at a time are laid out side by side,
    // while those of the blocks before are written in order.
    const TCodePageEncoder pageEncoder(codePage);
    const std::size_t blocks = words.Rows.BlockCount();
    const std::size_t batch = 8;
    std::vector<std::string> laying(std::min(batch, blocks)), writing(laying.size());
    std::vector<std::size_t> deletedIn(laying.size());
    std::vector<std::exception_ptr> errors;
    std::size_t deleted = 0, written = 0;
    const auto write = [&table, &writing](std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) table.Write(writing[k]);
    };
    for (std::size_t first = 0; first < blocks; first += batch) {
        const std::size_t count = std::min(batch, blocks - first);
        std::thread writer;
        try {
            writer = std::thread(write, written);
        } catch (const std::system_error&) {
            write(written);  // no thread to be had: in turn
        }
        InParallel(
            count,
            [&](std::size_t k) {
                TRowEncoder encoder(words, pageEncoder);
                std::vector<std::string_view> values;
                // Its own until it is done: threads that wrote beside each
                // other would share the memory of the strings' sizes.
                std::string bytes = std::move(laying[k]);
                bytes.clear();
                std::size_t deletedRows = 0;
                words.Rows.ForEachIn(first + k, [&](const TWordRowView& row) {
                    encoder.Encode(row, false);
                    values.clear();
                    for (const std::size_t c : kept) values.push_back(encoder.Value(c));
                    values.push_back(row.LastChange);
                    values.push_back(row.Count);
                    AppendDbfRecord(bytes, fields, values, row.Deleted);
                    deletedRows += row.Deleted;
                });
                laying[k] = std::move(bytes);
                deletedIn[k] = deletedRows;
            },
            errors);
        if (writer.joinable()) writer.join();
        RethrowFirst(errors);
        laying.swap(writing);
        written = count;
        for (std::size_t k = 0; k < count; ++k) deleted += deletedIn[k];
    }
    write(written);
    table.Write(std::string(1, DbfEndMark));
    if (const int why = table.Commit())
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(why));
    WriteCodePageFile(path, codePage);

    const std::size_t count = words.Rows.Size();
    out << path << ": " << count << (count == 1 ? " word" : " words") << ", code page " << codePage
        << ", fields";
    for (const TDbfField& field : fields) out << ' ' << field.Name;
    out << '\n';
    if (deleted) out << "  " << deleted << (deleted == 1 ? " deleted record" : " deleted records") << '\n';
    for (const std::string& note : words.Notes) out << "  " << note << '\n';
}
