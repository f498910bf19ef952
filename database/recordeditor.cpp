#include "database/recordeditor.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "database/daynumber.h"
#include "database/fileio.h"
#include "database/recordlayout.h"
#include "database/seqreader.h"
#include "options/options.h"

namespace {

// How the editor opens its own copy of the table: only the structure is
// checked (the drill has its own scan), a table without records is
// welcome, and a table that does not open is reported, never followed by
// the Options dialog.
class TEditorHost : public TDBHost {
public:
    explicit TEditorHost(TDBHost& host) : Host(host) {}
    void ShowProblem(const std::string& text) override { Host.ShowProblem(text); }
    bool ShiftDown() override { return false; }
    unsigned BoldTextWidth(std::string_view) override { return 0; }
    int RunOptionsDialog(TOptions&) override { return 2; }
    bool WantsScan() override { return false; }
    bool AcceptsEmptyTable() override { return true; }

private:
    TDBHost& Host;
};

// Records read at a time by the passes over the whole table.
constexpr std::size_t PassBytes = 1 << 20;

// A field's text: its bytes without the trailing blanks, up to a NUL.
std::string FieldText(const char* field, std::uint32_t width)
{
    std::uint32_t end = width;
    while (end > 0 && field[end - 1] == ' ') --end;
    const void* nul = std::memchr(field, '\0', end);
    return {field, nul ? std::size_t(static_cast<const char*>(nul) - field) : end};
}

// A typed text as a field keeps it: without blanks at either end, which
// dBASE tools drop as well and which no answer would ever match.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

}  // namespace

TRecordEditor::TRecordEditor(TOptions& options, TDBHost& host, TDBClock clock)
    : Options(options), Host(host), Clock(std::move(clock)), TableHost(std::make_unique<TEditorHost>(host))
{
    std::iota(Fold.begin(), Fold.end(), 0);
    Reopen();
}

TRecordEditor::~TRecordEditor() = default;

bool TRecordEditor::Reopen()
{
    Table.reset();
    Table = std::make_unique<TDBFile>(Options, *TableHost, Clock);
    CachedRecord = UINT32_MAX;
    TableColumns.clear();
    if (!Table->IsOpen()) {
        Order.clear();
        Rows.clear();
        return false;
    }
    Layout();
    Rebuild();
    return true;
}

void TRecordEditor::Layout()
{
    const TDBLayout& layout = Table->Layout();
    std::uint32_t offset = 1;
    std::size_t name = 0;
    const auto add = [&](TColumnKind kind, std::uint32_t width) {
        TableColumns.push_back(
            {kind, name < layout.FieldNames.size() ? layout.FieldNames[name] : std::string(), offset, width});
        ++name;
        offset += width;
    };
    add(TColumnKind::Word, layout.WordLength);
    if (Options.PartOfSpeech) add(TColumnKind::Part, layout.PartLength);
    if (Options.Transcription) add(TColumnKind::Transcript, layout.TranscriptLength);
    if (Options.ThirdLanguage) add(TColumnKind::Third, layout.ThirdLength);
    for (std::uint32_t i = 0; i < layout.TranslationCount; ++i)
        add(TColumnKind::Translation, layout.TranslationLength);
    add(TColumnKind::LastChange, LastChangeWidth);
    add(TColumnKind::Count, CountWidth);
    TableColumns.push_back({TColumnKind::State, "", 0, 0});
}

std::int64_t TRecordEditor::RowOfRecord(std::uint32_t record) const
{
    const auto found = std::find(Rows.begin(), Rows.end(), record);
    return found == Rows.end() ? -1 : found - Rows.begin();
}

const std::vector<char>& TRecordEditor::Record(std::uint32_t record)
{
    if (record == CachedRecord) return Cached;
    CachedRecord = record;
    const std::uint32_t length = IsOpen() ? Table->Layout().RecordLength : 0;
    Cached.assign(length, ' ');
    if (!IsOpen() || record >= Table->RecordCount() ||
        ReadAt(Table->File(), Cached.data(), length, Table->Layout().RecordOffset(record)) != length)
        Cached.clear();
    return Cached;
}

std::string TRecordEditor::Text(const std::vector<char>& record, std::size_t column) const
{
    if (column >= TableColumns.size() || record.empty()) return {};
    const TColumn& field = TableColumns[column];
    if (field.Width == 0 || field.Offset + field.Width > record.size()) return {};
    std::string text = FieldText(record.data() + field.Offset, field.Width);
    // COUNT is right-aligned.
    if (field.Kind == TColumnKind::Count)
        text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                       : text.find_first_not_of(' '));
    return text;
}

TRecordEditor::TState TRecordEditor::State(const std::vector<char>& record) const
{
    if (record.size() != Table->Layout().RecordLength || record.size() < 1 + BookkeepingWidth)
        return TState::Deleted;
    const TDBFile::TRecordView view = Table->ViewOf(record.data());
    // As the statistics count them.
    if (view.Deleted) return TState::Deleted;
    if (view.Count == 0 && view.DateNumber == 0) return TState::New;
    if (Table->IsLearned(view.Count)) return TState::Learned;
    return view.Due ? TState::Due : TState::Resting;
}

void TRecordEditor::SetFilter(const std::string& text, const std::array<unsigned char, 256>& fold)
{
    Fold = fold;
    // The deletion mark is never folded into something else.
    Fold[' '] = ' ';
    Fold['*'] = '*';
    Filter.clear();
    for (const char c : text) Filter.push_back(static_cast<char>(Fold[static_cast<unsigned char>(c)]));
    Refilter();
}

void TRecordEditor::SetShowDeleted(bool show)
{
    if (show == ShowingDeleted) return;
    ShowingDeleted = show;
    Refilter();
}

void TRecordEditor::Rebuild()
{
    Order.resize(RecordCount());
    std::iota(Order.begin(), Order.end(), 0u);
    if (SortColumn != SIZE_MAX)
        Sort(SortColumn, SortDescending);
    else
        Refilter();
}

void TRecordEditor::Refilter()
{
    Rows.clear();
    CachedRecord = UINT32_MAX;
    if (!IsOpen()) return;
    const TDBLayout& layout = Table->Layout();
    const std::uint32_t length = layout.RecordLength;
    const std::uint32_t count = layout.RecordCount;
    if (Filter.empty() && ShowingDeleted) {
        Rows = Order;
        return;
    }

    // The end of the field each byte of a record lies in: a text is found
    // only inside one field, never across two.
    std::vector<std::uint32_t> fieldEnd(length, 0);
    for (const TColumn& column : TableColumns)
        for (std::uint32_t i = 0; i < column.Width; ++i)
            fieldEnd[column.Offset + i] = column.Offset + column.Width;
    std::vector<unsigned char> firsts;
    for (unsigned b = 0; b < 256 && !Filter.empty(); ++b)
        if (Fold[b] == static_cast<unsigned char>(Filter[0])) firsts.push_back(static_cast<unsigned char>(b));

    std::vector<bool> shown(count, false);
    const std::size_t perPass = std::max<std::size_t>(1, PassBytes / std::max<std::uint32_t>(length, 1));
    std::vector<char> block(perPass * length);
    for (std::uint32_t firstRecord = 0; firstRecord < count;) {
        const std::uint32_t n =
            static_cast<std::uint32_t>(std::min<std::size_t>(perPass, count - firstRecord));
        const std::size_t got =
            ReadAt(Table->File(), block.data(), std::size_t(n) * length, layout.RecordOffset(firstRecord)) /
            length;
        if (Filter.empty()) {
            for (std::size_t r = 0; r < got; ++r) shown[firstRecord + r] = block[r * length] == ' ';
        } else {
            const char* bytes = block.data();
            const char* end = bytes + got * length;
            // Each byte that folds to the text's first one is looked for on
            // its own (memchr passes over the rest at the speed of memory),
            // and the text compared, folded, where it stands.
            for (const unsigned char first : firsts) {
                const char* at = bytes;
                while (at < end) {
                    const char* hit = static_cast<const char*>(std::memchr(at, first, std::size_t(end - at)));
                    if (!hit) break;
                    const std::size_t place = std::size_t(hit - bytes);
                    const std::size_t r = place / length;
                    const std::uint32_t within = static_cast<std::uint32_t>(place % length);
                    const char* next = bytes + (r + 1) * length;
                    if (shown[firstRecord + r]) {
                        at = next;
                        continue;
                    }
                    bool found = fieldEnd[within] != 0 && within + Filter.size() <= fieldEnd[within] &&
                                 (ShowingDeleted || bytes[r * length] == ' ');
                    for (std::size_t i = 1; found && i < Filter.size(); ++i)
                        found =
                            Fold[static_cast<unsigned char>(hit[i])] == static_cast<unsigned char>(Filter[i]);
                    if (found) shown[firstRecord + r] = true;
                    at = found ? next : hit + 1;
                }
            }
        }
        if (got < n) break;
        firstRecord += n;
    }
    Rows.reserve(count);
    for (const std::uint32_t record : Order)
        if (record < count && shown[record]) Rows.push_back(record);
}

void TRecordEditor::Sort(std::size_t column, bool descending)
{
    if (!IsOpen() || column >= TableColumns.size()) return;
    SortColumn = column;
    SortDescending = descending;
    const TColumn& field = TableColumns[column];
    const TDBLayout& layout = Table->Layout();
    const std::uint32_t length = layout.RecordLength;
    const std::uint32_t width = field.Kind == TColumnKind::State ? 1 : field.Width;
    std::vector<unsigned char> keys(std::size_t(layout.RecordCount) * width, 0);
    std::uint32_t record = 0;
    TSequentialReader reader(Table->File(), layout.HeaderLength);
    for (; record < layout.RecordCount; ++record) {
        std::size_t got = 0;
        const char* bytes = reader.Next(length, got);
        if (got < length) break;
        unsigned char* key = keys.data() + std::size_t(record) * width;
        if (field.Kind == TColumnKind::State) {
            key[0] = static_cast<unsigned char>(State(std::vector<char>(bytes, bytes + length)));
            continue;
        }
        for (std::uint32_t i = 0; i < width; ++i)
            key[i] = Fold[static_cast<unsigned char>(bytes[field.Offset + i])];
    }
    Order.resize(layout.RecordCount);
    std::iota(Order.begin(), Order.end(), 0u);
    std::sort(Order.begin(), Order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int order =
            std::memcmp(keys.data() + std::size_t(a) * width, keys.data() + std::size_t(b) * width, width);
        if (order != 0) return descending ? order > 0 : order < 0;
        return a < b;
    });
    Refilter();
}

TRecordEditor::TOutcome TRecordEditor::Write(std::uint32_t record, const std::vector<char>& before,
                                             const std::vector<char>& after, bool bookkeeping)
{
    TOutcome outcome;
    int written = Table->WriteRecord(record, before, after, bookkeeping);
    if (written == TDBFile::ChangedElsewhere) {
        // Another program has changed the table: the entry is looked for
        // in the table as it now is, by its bytes.
        outcome.Reopened = true;
        if (!Reopen()) return {TResult::Failed, UINT32_MAX, true};
        record = Table->FindRecord(before);
        written = record == UINT32_MAX ? TDBFile::ChangedElsewhere
                                       : Table->WriteRecord(record, before, after, bookkeeping);
    }
    CachedRecord = UINT32_MAX;
    if (written == TDBFile::ChangedElsewhere) return {TResult::Changed, UINT32_MAX, outcome.Reopened};
    if (written != 1) return {TResult::Failed, record, outcome.Reopened};
    outcome.Record = record;
    if (Written) Written(record, Record(record));
    return outcome;
}

TRecordEditor::TOutcome TRecordEditor::Change(std::uint32_t record, const std::vector<char>& shown,
                                              std::vector<char> after, bool bookkeeping)
{
    const std::vector<char> before = shown;
    if (after == before) return {TResult::Done, record, false};
    const TOutcome outcome = Write(record, before, after, bookkeeping);
    if (outcome.Result != TResult::Done) return outcome;
    History.push_back({outcome.Record, before, Record(outcome.Record), false, bookkeeping});
    return outcome;
}

namespace {

std::vector<char> Fresh(TRecordEditor& editor, std::uint32_t record, const std::vector<char>& shown)
{
    if (!shown.empty()) return shown;
    editor.Forget();
    return editor.Record(record);
}

}  // namespace

TRecordEditor::TOutcome TRecordEditor::SetText(std::uint32_t record, std::size_t column,
                                               const std::string& typed, const std::vector<char>& shown)
{
    std::string text = Trimmed(typed);
    if (!IsOpen() || column >= TableColumns.size() || TableColumns[column].Kind == TColumnKind::State)
        return {TResult::Refused};
    const TColumn& field = TableColumns[column];
    if (text.size() > field.Width || text.find('\0') != std::string::npos) return {TResult::Refused};
    // The bookkeeping as the drill writes it: a valid date YYYYMMDD and a
    // number up to 99, right-aligned; either may be blank.
    const bool digits = text.find_first_not_of("0123456789") == std::string::npos;
    if (field.Kind == TColumnKind::LastChange &&
        !(text.empty() || (digits && text.size() == LastChangeWidth &&
                           DayNumber(std::stol(text.substr(0, 4)), std::stol(text.substr(4, 2)),
                                     std::stol(text.substr(6, 2))) != 0)))
        return {TResult::Refused};
    if (field.Kind == TColumnKind::Count) {
        if (!digits) return {TResult::Refused};
        text.insert(0, field.Width - text.size(), ' ');
    }
    const std::vector<char> before = Fresh(*this, record, shown);
    if (before.size() != Table->Layout().RecordLength) return {TResult::Failed};
    std::vector<char> after = before;
    std::fill_n(after.begin() + field.Offset, field.Width, ' ');
    std::copy(text.begin(), text.end(), after.begin() + field.Offset);
    return Change(record, before, after, !field.IsText());
}

TRecordEditor::TOutcome TRecordEditor::Delete(std::uint32_t record, const std::vector<char>& shown)
{
    const std::vector<char> before = Fresh(*this, record, shown);
    if (before.empty()) return {TResult::Failed};
    std::vector<char> after = before;
    after[0] = '*';
    const TOutcome outcome = Change(record, before, after, false);
    if (outcome.Result == TResult::Done && !ShowingDeleted && !outcome.Reopened)
        Rows.erase(std::remove(Rows.begin(), Rows.end(), outcome.Record), Rows.end());
    return outcome;
}

TRecordEditor::TOutcome TRecordEditor::Undelete(std::uint32_t record, const std::vector<char>& shown)
{
    const std::vector<char> before = Fresh(*this, record, shown);
    if (before.empty()) return {TResult::Failed};
    std::vector<char> after = before;
    after[0] = ' ';
    return Change(record, before, after, false);
}

TRecordEditor::TOutcome TRecordEditor::ResetProgress(std::uint32_t record, const std::vector<char>& shown)
{
    const std::vector<char> before = Fresh(*this, record, shown);
    if (before.size() != Table->Layout().RecordLength ||
        before.size() < BookkeepingWidth + Table->Layout().HiddenLength)
        return {TResult::Failed};
    std::vector<char> after = before;
    // Visual FoxPro's hidden fields may follow COUNT.
    const auto bookkeeping = after.begin() + Table->Layout().BookkeepingOffset();
    std::fill(bookkeeping, bookkeeping + BookkeepingWidth, ' ');
    return Change(record, before, after, true);
}

TRecordEditor::TOutcome TRecordEditor::Add(const std::vector<std::string>& texts)
{
    if (!IsOpen()) return {TResult::Failed};
    std::vector<char> bytes(Table->Layout().RecordLength, ' ');
    // Visual FoxPro's null flags after COUNT: no field of a new entry is NULL.
    std::fill(bytes.end() - Table->Layout().HiddenLength, bytes.end(), '\0');
    std::size_t next = 0;
    for (const TColumn& column : TableColumns) {
        if (!column.IsText()) continue;
        const std::string text = next < texts.size() ? Trimmed(texts[next]) : std::string();
        ++next;
        if (text.size() > column.Width || text.find('\0') != std::string::npos) return {TResult::Refused};
        std::copy(text.begin(), text.end(), bytes.begin() + column.Offset);
    }
    TOutcome outcome;
    int written = Table->AppendRecord(bytes);
    if (written == TDBFile::ChangedElsewhere) {
        outcome.Reopened = true;
        if (!Reopen()) return {TResult::Failed, UINT32_MAX, true};
        written = Table->AppendRecord(bytes);
    }
    CachedRecord = UINT32_MAX;
    if (written != 1) return {TResult::Failed, UINT32_MAX, outcome.Reopened};
    outcome.Record = Table->RecordCount() - 1;
    // The new entry is shown at the end whatever the filter and the order.
    Order.push_back(outcome.Record);
    Rows.push_back(outcome.Record);
    History.push_back({outcome.Record, {}, bytes, true, false});
    if (Written) Written(outcome.Record, bytes);
    return outcome;
}

TRecordEditor::TOutcome TRecordEditor::Undo()
{
    if (History.empty() || !IsOpen()) return {TResult::Failed};
    const TChange change = History.back();
    History.pop_back();
    std::vector<char> before = change.Before;
    if (change.Added) {
        // An added entry is taken back as deleted: the file never shrinks
        // under a reader.
        before = change.After;
        before[0] = '*';
    }
    const TOutcome outcome = Write(change.Record, change.After, before, change.Bookkeeping);
    if (outcome.Result != TResult::Done || outcome.Reopened) return outcome;
    if (before[0] != ' ' && !ShowingDeleted)
        Rows.erase(std::remove(Rows.begin(), Rows.end(), outcome.Record), Rows.end());
    // A deletion taken back shows its entry again.
    else if (RowOfRecord(outcome.Record) < 0)
        Refilter();
    return outcome;
}
