#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/answerlist.h"
#include "database/dbhost.h"
#include "database/tablestate.h"
#include "platform/translatable.h"

class TOptions;
class TSequentialReader;

// The message for a table that cannot be opened for reading and writing.
inline constexpr const char* CannotOpenMessage =
    VERBILO_TRANSLATE_NOOP("TDBFile", "Cannot open database file.\r\nPlease specify the correct path.");

// Text capacity of every answer box: the translation field length + 1.
// Published by the most recent successful structure check of a table.
extern unsigned AnswerTextSize;

// The open word table (a dBASE III file). Scanned once when opened; afterwards
// only the chosen record is read, and only LASTCHANGE and COUNT of the judged
// record are ever written.
class TDBFile {
public:
    // Runs the open loop: Options dialog while Shift is held or the table
    // does not open. Test IsOpen() afterwards.
    TDBFile(TOptions& options, TDBHost& host, TDBClock clock = {});
    ~TDBFile();
    TDBFile(const TDBFile&) = delete;
    TDBFile& operator=(const TDBFile&) = delete;

    bool IsOpen() const { return FileHandle != -1; }
    // The open file's descriptor; -1 while none is open.
    int File() const { return FileHandle; }

    // 1 when the table is open, checked and scanned; 0 after a failure that
    // has been reported (or left silent on a first start).
    int Open();
    // Reads the record at the file position and returns its age in days.
    std::uint32_t ReadRecord();
    static void TrimRight(char* buffer, unsigned length);
    // The due test of the current record, `age` days after its LASTCHANGE.
    int IsDue(std::uint32_t age) const;
    // Writes LASTCHANGE and COUNT of the current record straight to the file,
    // the verdict applied to the entry's bookkeeping as the file holds it at
    // this moment (another writer may have moved its COUNT on since the
    // question was read): right, that COUNT + 1; wrong, 0.
    // 1: the record is still due; 0: it has left the pool; -1: the file could
    // not be written (reported once per table; the drill goes on in memory).
    // ChangedElsewhere instead when the table at its path is no longer the
    // one the question was read from (saved anew, packed, the entry itself
    // edited by another program): then nothing has been written, and
    // Judged holds the answer for WriteJudged on the table opened again.
    int WriteBack(int correct);
    static constexpr int ChangedElsewhere = -2;

    // An answer as WriteBack was to write it: the asked record's bytes as
    // they were read, the verdict, and the ten bookkeeping bytes it would
    // leave on the entry as read.
    struct TJudged {
        std::vector<char> Record;
        int Correct = 0;
        char Bookkeeping[10] = {};
        std::uint32_t Count = 0;
    };
    // Writes an answer judged on another opening of the table into the one
    // record of this table that holds the asked record's bytes apart from
    // its bookkeeping, onto that record's bookkeeping as it stands, and
    // makes that record current. With no such record, or several, nothing
    // is written and the learner is told; -1 then, else as WriteBack.
    int WriteJudged(const TJudged& judged);
    // The asked entry's bookkeeping as it stands before its answer: the
    // LASTCHANGE and COUNT bytes as read, its COUNT and the due count.
    struct TBookkeeping {
        std::vector<char> Bytes;
        std::uint32_t Record = UINT32_MAX;
        std::uint32_t Count = 0;
        std::uint32_t DueCount = 0;
    };
    TBookkeeping Bookkeeping() const;
    // Takes back the answer last written, for an answer taken back: in the
    // file (`write`; only where the answer was written) the entry gets the
    // bookkeeping it held just before the answer, but only while it still
    // holds what the answer left; then in memory, with `before`'s due count.
    // 1 done; -1 the file could not be written (reported); ChangedElsewhere
    // when the table is no longer the one asked from, or another writer has
    // changed the entry since: then nothing changes.
    int RestoreBookkeeping(const TBookkeeping& before, bool write);

    // The checked write that every change of a record goes through
    // (answers, their undo, edits of an entry), so that another writer's
    // changes are never overwritten unseen. Under a lock on the record's
    // bytes, and only while the file at the table's path is still the one
    // opened with the header and fields it had, record `record` is read
    // and handed to `edit`, which changes the bytes it means to and says
    // whether to write; exactly the bytes it changed are written then.
    // Written (also when it changed nothing); Declined: `edit` said no;
    // Changed: the table is no longer the one opened (nothing written; a
    // table opened again may take the change); Failed: the record is not
    // in the file in full, or the write failed.
    enum class TUpdate { Written, Declined, Changed, Failed };
    TUpdate UpdateRecord(std::uint32_t record, const std::function<bool(std::vector<char>&)>& edit);
    // Whether another program has saved the table anew, grown it or
    // rewritten its header since it was opened; a few system calls.
    bool ChangedSinceOpen() const;
    void Close();
    int ReportProblem(const std::string& text);

    // The record pool.
    // Makes a due record current. When the table turns out to hold no due
    // record any more (changed by another program), DueCount becomes 0 and
    // Current stays as it was.
    void NextEntry();
    void BuildQuestion(char* text, unsigned& wordStart, unsigned& wordLength,
                       unsigned& transcriptLength) const;
    // One short step of the removal of duplicates from AnswerList (a few
    // thousand strings); 1 once the list is free of them.
    int RemoveDuplicatesStep();
    // Collects AnswerList when the scan left it for later (a host that
    // shows its window first); does nothing once it is there. The
    // current record's fields stay as they are.
    void CollectAnswerList();

    // The visitor of every record: what the table's own due test sees of
    // one record, in file order. `Bytes` holds the whole record.
    struct TRecordView {
        const char* Bytes;
        bool Deleted;
        std::uint32_t Count;
        // Day number of LASTCHANGE (0 for a blank date), and the age in days.
        std::uint32_t DateNumber;
        std::uint32_t Age;
        bool Due;
    };
    // Reads every record once, in blocks, and hands each to `visit`; false
    // when the file ends inside the records. The current record stays as
    // it was.
    bool ForEachRecord(const std::function<void(const TRecordView&)>& visit);

    // Record editing (the word editor), through the checks the answers use.
    // Rewrites record `record` whole with `bytes`, where the table still
    // holds `expected` there in every byte but the bookkeeping: 1 written;
    // ChangedElsewhere when it no longer does (nothing written); -1 when
    // the file could not be written. Without `withBookkeeping` the record
    // keeps the LASTCHANGE and COUNT the file holds now (an answer may have
    // changed them since `expected` was read).
    int WriteRecord(std::uint32_t record, const std::vector<char>& expected, std::vector<char> bytes,
                    bool withBookkeeping);
    // Adds `bytes` as a new last record: the record (and the end-of-file
    // byte after it) first, then the header's record count and date, so
    // that a reader never counts a record that is not there. 1 done;
    // ChangedElsewhere when another program has changed the table since
    // it was opened; -1 when the file could not be written.
    int AppendRecord(const std::vector<char>& bytes);
    // The one record that holds `expected` in every byte but the
    // bookkeeping; UINT32_MAX when none does or several do.
    std::uint32_t FindRecord(const std::vector<char>& expected);
    // The word editor has rewritten record `record` with `bytes`: where it
    // is the asked entry, its answer goes to the entry as it now stands.
    // The question on show keeps the texts it was asked with.
    void FollowEdit(std::uint32_t record, const std::vector<char>& bytes);
    // The bookkeeping of one record read in full, decoded.
    TRecordView ViewOf(const char* record) const { return View(record); }

    // What was read once at open.
    const TDBLayout& Layout() const { return TableLayout; }
    std::uint32_t RecordCount() const { return TableLayout.RecordCount; }
    std::uint32_t TranslationCount() const { return TableLayout.TranslationCount; }
    std::uint32_t QuestionSize() const { return TableLayout.QuestionSize; }
    std::uint8_t LanguageDriver() const { return TableLayout.LanguageDriver; }
    // The code page of the table's text and what chose it: decided once
    // when the table was opened, from its resolved path. Whoever shows,
    // compares or exports the text takes this one.
    const TCodePageChoice& CodePage() const { return TableLayout.CodePage; }
    const std::chrono::year_month_day& Today() const { return TodayDate; }
    // Whether the clock's date is no longer Today (the drill has run past
    // midnight): the table is then opened anew, to count from the new day.
    bool DayChanged() const { return Clock.Today() != TodayDate; }
    // Whether an entry answered right `count` times in a row is never asked
    // again, by the settings this table was opened with.
    bool IsLearned(std::uint32_t count) const;

    // The current record.
    std::uint32_t Current() const { return Entry.Index; }
    // The option set the table is drilled by (its schedule, its fields).
    const TOptions& DrillOptions() const { return *Options; }
    char Deleted() const { return Entry.Deleted; }
    std::uint32_t Count() const { return Entry.Count; }
    const std::string& Word() const { return Entry.Word; }
    const std::string& Part() const { return Entry.Part; }
    const std::string& Transcript() const { return Entry.Transcript; }
    const std::string& ThirdWord() const { return Entry.ThirdWord; }
    // The translation fields, trailing blanks removed.
    const std::vector<std::string>& Translations() const { return Entry.Translations; }
    const TJudged& Judged() const { return LastJudged; }

    // The pool.
    std::uint32_t DueCount() const { return Pool.DueCount; }
    // The translations of every record due at open, in file order.
    const TAnswerList& AnswerList() const { return Pool.AnswerList; }
    std::uint32_t WidestTranslation() const { return Pool.WidestTranslation; }
    // How many answers the duplicate removal has looked at.
    std::uint32_t DedupPosition() const { return Pool.DedupPosition; }

    // For tests and benchmarks that set the state up directly: the record
    // the next walk starts from, the due count, the current COUNT, and a
    // list whose duplicate removal starts afresh.
    void SetCurrent(std::uint32_t record) { Entry.Index = record; }
    void SetDueCount(std::uint32_t count) { Pool.DueCount = count; }
    void SetCount(std::uint32_t count) { Entry.Count = count; }
    void ReplaceAnswerList(const std::vector<std::string>& texts);

private:
    // A field descriptor as far as it is read: the first 10 name bytes and
    // the field length.
    struct TDescriptor {
        char Name[10];
        char Type;
        std::uint32_t Length;
    };

    // Reads descriptor `index`; false (reported) when the header does not
    // hold that many descriptors or the file ends inside its header.
    bool ReadDescriptor(std::uint32_t index, TDescriptor& descriptor);
    // Counts the descriptors up to the byte 0x0D that ends them, less the
    // system fields a Visual FoxPro table (`version`) keeps at the end;
    // false (reported) when that byte is not within the header.
    bool CountFields(unsigned char version);
    int Scan();
    void ReserveAnswers();
    // Decodes the text fields of a record read in full.
    void DecodeTexts(const char* record);
    // Adds the record's non-empty translations to AnswerList (`store`)
    // and raises WidestTranslation to their widths (`measure`), asking the
    // host only for those `bound` (if any) does not prove narrower.
    void CollectAnswers(const char* record, bool store, bool measure, const TWidthBound* bound = nullptr);
    // The scan's walk over every record: the due count, the widest due
    // translation and (unless it waits) the answer list. A large table is
    // read in parts by several threads, which find the due records and
    // those of their translations that may be the widest (by the host's
    // width bound); the widths are asked for here, in file order.
    void ScanRecords();
    struct TScanPart;
    struct TScanWidths;
    void ReadPart(std::uint32_t from, std::uint32_t to, const TScanWidths& widths, TSequentialReader& reader,
                  TScanPart& part) const;
    // Records a part of the parallel scan holds, and the records read here
    // before the parts, whose widths the parts are weighed against.
    static constexpr std::uint32_t PartRecords = 8192;
    static constexpr std::uint32_t FirstRecords = 1024;
    // Reads record `record`; true, with its texts decoded, when it is due.
    bool Probe(std::uint32_t record);
    std::uint64_t RecordOffset(std::uint32_t record) const { return TableLayout.RecordOffset(record); }
    bool Sweep(std::uint32_t from);
    std::uint32_t Draw() const;
    void ShowWriteProblem();

    // Decodes the deletion byte and COUNT of a record of which `got` bytes
    // were read into the current entry, and returns its age; all the due
    // test needs.
    std::uint32_t DecodeBookkeeping(const char* record, std::size_t got);
    // The bookkeeping of a record read in full, decoded.
    // Date bytes decoded before and their day numbers, by a hash of the
    // bytes: a table holds few distinct dates, a learner's days of drill.
    // (Eight NUL bytes are no date, day 0, as every slot starts.)
    struct TDateCache {
        struct TSlot {
            std::uint64_t Bytes = 0;
            std::uint32_t Number = 0;
        };
        std::array<TSlot, 1024> Slots{};
    };
    // The day number of the LASTCHANGE bytes at `date`, through the cache.
    static std::uint32_t DateNumber(const char* date, TDateCache& dates);
    TRecordView View(const char* record) const { return View(record, LastDate); }
    TRecordView View(const char* record, TDateCache& dates) const;
    mutable TDateCache LastDate;
    bool IsDue(char deleted, std::uint32_t count, std::uint32_t age) const;
    // The due test of a record alone, its date read only where it counts.
    struct TDueAges;
    bool IsDue(const char* record, TDateCache& dates, const TDueAges& ages) const;

    TOptions* Options;
    TDBHost* Host;
    TDBClock Clock;
    std::chrono::year_month_day TodayDate;
    // Day number of TodayDate, the reference for every record's age.
    std::uint32_t TodayNumber = 0;
    int FileHandle = -1;
    TDBLayout TableLayout;
    TCurrentEntry Entry;
    TPoolState Pool;
    TJudged LastJudged;
    // The last answer written to the file: its record, the bookkeeping
    // bytes it found there and those it left, for taking it back.
    struct TLastWrite {
        std::uint32_t Record = UINT32_MAX;
        char Found[10] = {};
        char Left[10] = {};
    };
    TLastWrite LastWrite;
    bool WriteProblemShown = false;

    // What the table was when it was opened: the file at its path, its
    // size and its header bytes (the asked record's bytes are the entry's).
    enum class TCheck { Same, Changed, Short };
    bool RememberTable();
    // Whether the file at the table's path is the one opened, with the
    // same layout, and still holds record `record`.
    TCheck CheckTable(std::uint32_t record) const;
    // Two records hold the same entry: all but their bookkeeping agree.
    bool SameEntry(const char* a, const char* b) const;
    std::string TablePath;
    std::uint64_t TableDevice = 0;
    std::uint64_t TableInode = 0;
    std::uint64_t OpenedSize = 0;
    std::vector<char> HeaderBytes;
};
