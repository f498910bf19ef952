#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Words read from any source, in UTF-8, on their way into a new table.
struct TWordColumn {
    std::string Name;          // the table's field name: WORD, PART, ..., TRANS1
    bool Translation = false;  // one answer box each
    std::string Label;         // how messages name it: "column 2 (TRANS1)"
    // Left out of the table when no row has a value in it (a KVTML file's
    // word types or pronunciations, when it has none).
    bool DropWhenEmpty = false;
};

struct TWordRow {
    std::string Where;                // how messages name it besides its line: "entry 7 (line 30)"
    unsigned Line = 0;                // "line 3" when Where is empty: no text to make and keep per row
    std::vector<std::string> Values;  // one per column; missing ones are empty
    std::string LastChange;           // "YYYYMMDD" or empty
    std::string Count;                // decimal, -9 to 99, or empty
    bool Deleted = false;
    // What a source fills in only after all rows are read (the word types
    // at the end of a KVTML file), looked up by this key.
    std::string Key;
};

// A row as the list hands it back: its texts where the list keeps them,
// valid for the one call it is given to.
struct TWordRowView {
    std::string_view Where;
    unsigned Line = 0;
    std::vector<std::string_view> Values;
    std::string_view LastChange, Count;
    bool Deleted = false;
    std::string_view Key;
};

// The rows of a word list, packed one after the other in blocks, so that a
// list of a million words takes little more than its texts.
class TWordRows {
public:
    void Add(const TWordRow& row);
    // The same for a row whose values are views (a reader's cells).
    void Add(const TWordRow& row, const std::vector<std::string_view>& values);
    // The rows of `other` after these (rows read side by side, joined).
    void Append(TWordRows&& other);
    std::size_t Size() const { return Count; }
    bool Empty() const { return Count == 0; }
    // Every row in the order added; `row` is reused from one call to the next.
    void ForEach(const std::function<void(const TWordRowView& row)>& visit) const;
    // The rows lie in blocks, in order: those of one block, which threads
    // may read side by side.
    std::size_t BlockCount() const { return Blocks.size(); }
    void ForEachIn(std::size_t block, const std::function<void(const TWordRowView& row)>& visit) const;

private:
    std::vector<std::unique_ptr<char[]>> Blocks;
    std::vector<std::size_t> Used;
    std::size_t Count = 0;
    std::vector<std::string_view> Values;  // Add's room for a row's views
};

// Columns in the order the program needs them: the word, then PART,
// TRANSCRIPT and THIRDLANG where present, then the translations.
struct TWordList {
    std::string Source;  // the file, as messages name it
    std::vector<TWordColumn> Columns;
    TWordRows Rows;
    // The code page the source says the table had (a file that verbilo-db
    // export wrote names it); 0 when it names none.
    unsigned CodePage = 0;
    // Fills in the value of column `column` of a row by its key (an empty
    // value only); empty when the source leaves nothing for later. Called
    // from several threads at once: it only reads.
    std::function<std::string(const std::string& key, std::size_t column)> LateValue;
    // What the reader left out or changed, for the summary ("2 entries
    // without a translation left out").
    std::vector<std::string> Notes;

    std::string Where(const TWordRow& row) const { return Where(row.Where, row.Line); }
    std::string Where(const TWordRowView& row) const { return Where(row.Where, row.Line); }

private:
    std::string Where(std::string_view where, unsigned line) const
    {
        const std::string at = "line " + std::to_string(line);
        return Source + ": " +
               (where.empty() ? at
                : line        ? std::string(where) + " (" + at + ")"
                              : std::string(where));
    }
};

// The bytes of a source file, read once: mapped where it is a file that
// can be (a file of a million entries is then neither cleared nor copied),
// read whole otherwise (a pipe). Throws std::runtime_error naming the file.
class TSourceFile {
public:
    explicit TSourceFile(const std::string& path);
    ~TSourceFile();
    TSourceFile(const TSourceFile&) = delete;
    TSourceFile& operator=(const TSourceFile&) = delete;
    std::string_view Text() const { return Bytes; }

private:
    void* Mapped = nullptr;
    std::size_t MappedSize = 0;
    std::string Read;  // the bytes when not mapped
    std::string_view Bytes;
};

// "2024-03-05", "2024-03-05T18:30:00" (a time is ignored) or "20240305" as
// the dBASE date "20240305"; empty when the text is no valid calendar date.
std::string DbaseDate(std::string_view text);
// "20240305" as "2024-03-05"; empty for a blank or invalid dBASE date.
std::string IsoDate(const std::string& dbaseDate);
