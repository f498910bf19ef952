#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/dbfile.h"

class TOptions;

// The word editor's view of a table: its entries as rows, sorted and
// filtered, read from the file when they are shown, and every change
// written through the table's checked writes. Holds no more than a record
// number per row, so that a table of a million entries opens at once.
class TRecordEditor {
public:
    enum class TColumnKind { Word, Part, Transcript, Third, Translation, LastChange, Count, State };
    struct TColumn {
        TColumnKind Kind;
        // The field's name in the table and its place in a record; the
        // state has no field (width 0).
        std::string Name;
        std::uint32_t Offset = 0;
        std::uint32_t Width = 0;
        bool IsText() const { return Kind < TColumnKind::LastChange; }
    };
    enum class TState { New, Due, Resting, Learned, Deleted };

    enum class TResult {
        Done,
        // The text is longer than its field holds, or the column holds no text.
        Refused,
        // The table no longer holds the entry as it was shown, and no one
        // entry of the table opened again does: nothing was written.
        Changed,
        // The file could not be written.
        Failed,
    };
    struct TOutcome {
        TResult Result = TResult::Done;
        // Where the entry now is.
        std::uint32_t Record = UINT32_MAX;
        // The table was opened again (another program had changed it): every
        // row may have moved.
        bool Reopened = false;
    };

    // Opens the table that `options` name, through `host` (whose messages
    // tell of a table that does not open). The options are the editor's
    // own: the open records in them which optional fields the table has.
    TRecordEditor(TOptions& options, TDBHost& host, TDBClock clock = {});
    ~TRecordEditor();
    TRecordEditor(const TRecordEditor&) = delete;
    TRecordEditor& operator=(const TRecordEditor&) = delete;

    bool IsOpen() const { return Table && Table->IsOpen(); }
    const std::vector<TColumn>& Columns() const { return TableColumns; }
    std::uint32_t RecordCount() const { return IsOpen() ? Table->RecordCount() : 0; }
    const TDBFile& File() const { return *Table; }

    // The rows shown: live entries (and the deleted ones with ShowDeleted)
    // that hold the filter text, in the sort order.
    std::uint32_t RowCount() const { return static_cast<std::uint32_t>(Rows.size()); }
    std::uint32_t RecordOfRow(std::uint32_t row) const { return Rows[row]; }
    // The row that shows the record; -1 when none does.
    std::int64_t RowOfRecord(std::uint32_t record) const;

    // A record's bytes, read when asked (the last one read is kept); empty
    // past the end of the file.
    const std::vector<char>& Record(std::uint32_t record);
    // Drops the kept record: another writer (an answer) may have changed it.
    void Forget() { CachedRecord = UINT32_MAX; }
    // The text of one column of a record: a field's bytes without their
    // trailing blanks. The state column gives "".
    std::string Text(const std::vector<char>& record, std::size_t column) const;
    TState State(const std::vector<char>& record) const;

    // The rows from now on hold `text` (the table's bytes) in some field,
    // compared through `fold` (each byte's lower-case byte), or every row
    // for an empty text.
    void SetFilter(const std::string& text, const std::array<unsigned char, 256>& fold);
    void SetShowDeleted(bool show);
    bool ShowDeleted() const { return ShowingDeleted; }
    // Rows in the order of one column, its texts compared through the fold
    // (state: new, due, resting, learned, deleted); ties in file order.
    void Sort(std::size_t column, bool descending);

    // The changes. Each is one record written whole (an added one appended),
    // and each can be taken back with Undo, newest first. `shown` is the
    // record as the learner saw it when deciding on the change (the file's
    // bytes now when empty): the change is written only where the table
    // still holds that entry. A text loses the blanks at its ends. LASTCHANGE
    // takes a valid date YYYYMMDD and COUNT a number of its two digits,
    // either of them blank; the state is never typed.
    TOutcome SetText(std::uint32_t record, std::size_t column, const std::string& text,
                     const std::vector<char>& shown = {});
    TOutcome Delete(std::uint32_t record, const std::vector<char>& shown = {});
    TOutcome Undelete(std::uint32_t record, const std::vector<char>& shown = {});
    // COUNT and LASTCHANGE blank: the entry is new again.
    TOutcome ResetProgress(std::uint32_t record, const std::vector<char>& shown = {});
    // A new entry from the texts of the text columns, in their order.
    TOutcome Add(const std::vector<std::string>& texts);
    bool CanUndo() const { return !History.empty(); }
    TOutcome Undo();

    // Told of every record written, with its new bytes, so that a drill of
    // the same table can follow.
    std::function<void(std::uint32_t record, const std::vector<char>& bytes)> Written;

private:
    struct TChange {
        std::uint32_t Record;
        std::vector<char> Before, After;
        bool Added;
        bool Bookkeeping;
    };
    // Writes `after` over `record`, which held `before` when it was shown;
    // where another program has changed the table, the table is opened
    // again and the entry looked for by its bytes.
    TOutcome Write(std::uint32_t record, const std::vector<char>& before, const std::vector<char>& after,
                   bool bookkeeping);
    TOutcome Change(std::uint32_t record, const std::vector<char>& shown, std::vector<char> after,
                    bool bookkeeping);
    bool Reopen();
    void Layout();
    // Every record's row in file order, then sorted and filtered as set.
    void Rebuild();
    void Refilter();

    TOptions& Options;
    TDBHost& Host;
    TDBClock Clock;
    std::unique_ptr<TDBHost> TableHost;
    std::unique_ptr<TDBFile> Table;
    std::vector<TColumn> TableColumns;
    // Every record in the sort order, and the rows shown of them.
    std::vector<std::uint32_t> Order;
    std::vector<std::uint32_t> Rows;
    std::string Filter;
    std::array<unsigned char, 256> Fold{};
    bool ShowingDeleted = false;
    std::size_t SortColumn = SIZE_MAX;
    bool SortDescending = false;
    std::uint32_t CachedRecord = UINT32_MAX;
    std::vector<char> Cached;
    std::vector<TChange> History;
};
