#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "database/bookkeeping.h"
#include "database/daynumber.h"
#include "database/dbfile.h"
#include "database/fileio.h"
#include "database/groupnumber.h"
#include "database/recordlayout.h"
#include "database/schedule.h"
#include "database/seqreader.h"
#include "options/options.h"

namespace {

// A field's text: its bytes with the trailing spaces removed, up to the
// first NUL, as TrimRight leaves a field buffer.
std::string_view FieldText(const char* field, std::uint32_t length)
{
    std::uint32_t end = length;
    while (end > 0 && field[end - 1] == ' ') --end;
    const void* nul = std::memchr(field, '\0', end);
    return {field, nul ? std::size_t(static_cast<const char*>(nul) - field) : end};
}

}  // namespace

void TDBFile::TrimRight(char* buffer, unsigned length)
{
    for (unsigned i = length; i-- > 0 && buffer[i] == ' ';) buffer[i] = '\0';
}

std::uint32_t TDBFile::ReadRecord()
{
    const std::size_t got =
        IsOpen() ? ReadAt(FileHandle, Entry.Buffer.data(), TableLayout.RecordLength, Entry.Position) : 0;
    Entry.Position += TableLayout.RecordLength;
    const std::uint32_t age = DecodeBookkeeping(Entry.Buffer.data(), got);
    if (got == TableLayout.RecordLength) DecodeTexts(Entry.Buffer.data());
    return age;
}

std::uint32_t TDBFile::DecodeBookkeeping(const char* record, std::size_t got)
{
    if (got < TableLayout.RecordLength ||
        TableLayout.RecordLength < 1 + BookkeepingWidth + TableLayout.HiddenLength) {
        // The file ends inside this record (another program cut it short):
        // it counts as a deleted record with empty fields, never as the
        // record read before it.
        Entry.Deleted = '\0';
        Entry.Count = 0;
        Entry.Word.clear();
        Entry.Part.clear();
        Entry.Transcript.clear();
        Entry.ThirdWord.clear();
        for (std::string& translation : Entry.Translations) translation.clear();
        Entry.Asked.clear();
        return 0;
    }
    const TRecordView view = View(record);
    Entry.Deleted = record[0];
    Entry.Count = view.Count;
    return view.Age;
}

TDBFile::TRecordView TDBFile::View(const char* record) const
{
    TRecordView view{};
    view.Bytes = record;
    view.Deleted = record[0] != ' ';
    const char* date = record + TableLayout.BookkeepingOffset();
    view.DateNumber = DayNumber(GroupNumber<4>(date), GroupNumber<2>(date + 4), GroupNumber<2>(date + 6));
    view.Count = static_cast<std::uint32_t>(GroupNumber<2>(date + 8));
    // Unsigned on purpose: a date after today gives a very large age.
    view.Age = TodayNumber - view.DateNumber;
    view.Due = IsDue(record[0], view.Count, view.Age);
    return view;
}

bool TDBFile::ForEachRecord(const std::function<void(const TRecordView&)>& visit)
{
    if (!IsOpen() || TableLayout.RecordLength < 1 + BookkeepingWidth + TableLayout.HiddenLength) return false;
    TSequentialReader reader(FileHandle, TableLayout.HeaderLength);
    for (std::uint32_t i = 0; i < TableLayout.RecordCount; ++i) {
        std::size_t got = 0;
        const char* record = reader.Next(TableLayout.RecordLength, got);
        if (got < TableLayout.RecordLength) return false;
        visit(View(record));
    }
    return true;
}

void TDBFile::DecodeTexts(const char* record)
{
    // The bytes behind the texts, so that the answer is written back only
    // where they still stand.
    Entry.Asked.assign(record, record + TableLayout.RecordLength);
    const char* field = record + 1;
    const auto take = [&field](std::string& text, std::uint32_t length) {
        text.assign(FieldText(field, length));
        field += length;
    };
    take(Entry.Word, TableLayout.WordLength);
    if (Options->PartOfSpeech) take(Entry.Part, TableLayout.PartLength);
    if (Options->Transcription) take(Entry.Transcript, TableLayout.TranscriptLength);
    if (Options->ThirdLanguage) take(Entry.ThirdWord, TableLayout.ThirdLength);
    for (std::string& translation : Entry.Translations) take(translation, TableLayout.TranslationLength);
}

void TDBFile::CollectAnswers(const char* record, bool store, bool measure)
{
    const char* field = record + TableLayout.TranslationsOffset;
    for (std::uint32_t i = 0; i < TableLayout.TranslationCount; ++i, field += TableLayout.TranslationLength) {
        const std::string_view text = FieldText(field, TableLayout.TranslationLength);
        if (text.empty()) continue;
        if (store) Pool.AnswerList.push_back(text);
        if (measure) Pool.WidestTranslation = std::max(Pool.WidestTranslation, Host->BoldTextWidth(text));
    }
}

void TDBFile::CollectAnswerList()
{
    if (!Pool.AnswersPending || !IsOpen()) return;
    Pool.AnswersPending = false;
    ReserveAnswers();
    // A table cut short since it was opened ends the list there.
    ForEachRecord([this](const TRecordView& record) {
        if (record.Due) CollectAnswers(record.Bytes, true, false);
    });
}

int TDBFile::IsDue(std::uint32_t age) const { return IsDue(Entry.Deleted, Entry.Count, age) ? 1 : 0; }

bool TDBFile::IsDue(char deleted, std::uint32_t count, std::uint32_t age) const
{
    return deleted == ' ' && IsDueAfter(count, age, Options->MaximumCount, Options->Ages);
}

bool TDBFile::IsLearned(std::uint32_t count) const { return ::IsLearned(count, Options->MaximumCount); }

void TDBFile::ReplaceAnswerList(const std::vector<std::string>& texts)
{
    Pool.AnswerList = texts;
    Pool.DedupPosition = 0;
}

void TDBFile::ShowWriteProblem()
{
    // Once per table: the drill goes on, and one message says it all.
    if (WriteProblemShown) return;
    WriteProblemShown = true;
    Host->ShowProblem(VERBILO_TRANSLATE_NOOP("TDBFile",
                                             "Cannot save the answer in the database file.\r\n"
                                             "The results of this session are not being recorded.\r\n"
                                             "Please check that the file can be written."));
}

int TDBFile::WriteBack(int correct)
{
    bool written = false;
    bool changed = false;
    TAnswered answered;
    if (IsOpen() && Entry.Index < TableLayout.RecordCount && Entry.Asked.size() == TableLayout.RecordLength) {
        // Taken now, not Today: a drill across midnight dates its answers
        // by the day they were given.
        const std::chrono::year_month_day today = Clock.Today();
        const std::size_t at = TableLayout.BookkeepingOffset();
        // The record as the question showed it, for a table opened again.
        LastJudged.Record = Entry.Asked;
        LastJudged.Correct = correct;
        answered = AnswerBookkeeping(&Entry.Asked[at], correct != 0, today);
        std::memcpy(LastJudged.Bookkeeping, answered.Bytes, BookkeepingWidth);
        LastJudged.Count = answered.Count;
        // Straight to the file at the record's own place, so that a program
        // killed after an answer has lost nothing; only the bookkeeping is
        // touched, as the file holds it now, and nothing at all when that
        // place no longer holds the asked entry.
        const TUpdate update = UpdateRecord(Entry.Index, [&](std::vector<char>& now) {
            if (!SameEntry(now.data(), Entry.Asked.data())) return false;
            char* bookkeeping = now.data() + at;
            answered = AnswerBookkeeping(bookkeeping, correct != 0, today);
            LastWrite.Record = Entry.Index;
            std::memcpy(LastWrite.Found, bookkeeping, BookkeepingWidth);
            std::memcpy(LastWrite.Left, answered.Bytes, BookkeepingWidth);
            std::memcpy(bookkeeping, answered.Bytes, BookkeepingWidth);
            return true;
        });
        switch (update) {
        case TUpdate::Written:
            written = true;
            std::memcpy(&Entry.Asked[at], answered.Bytes, BookkeepingWidth);
            break;
        case TUpdate::Declined:
        case TUpdate::Changed: changed = true; break;
        case TUpdate::Failed: break;
        }
    }
    if (!written) {
        LastWrite.Record = UINT32_MAX;
        // The verdict on the entry as it was read, kept in memory.
        answered.Count = correct ? std::min<std::uint32_t>(Entry.Count + 1, TOptions::MaximumCountLimit) : 0;
    }
    Entry.Count = answered.Count;
    if (!written && !changed) ShowWriteProblem();

    const int due = IsDue(0);
    if (!due && Pool.DueCount > 0) --Pool.DueCount;
    if (changed) return ChangedElsewhere;
    return written ? due : -1;
}

TDBFile::TBookkeeping TDBFile::Bookkeeping() const
{
    TBookkeeping before;
    if (Entry.Asked.size() == TableLayout.RecordLength &&
        TableLayout.RecordLength >= BookkeepingWidth + TableLayout.HiddenLength) {
        const auto bookkeeping = Entry.Asked.begin() + TableLayout.BookkeepingOffset();
        before.Bytes.assign(bookkeeping, bookkeeping + BookkeepingWidth);
    }
    before.Record = Entry.Index;
    before.Count = Entry.Count;
    before.DueCount = Pool.DueCount;
    return before;
}

int TDBFile::RestoreBookkeeping(const TBookkeeping& before, bool write)
{
    if (before.Record != Entry.Index) return ChangedElsewhere;
    std::uint32_t count = before.Count;
    if (write) {
        if (!IsOpen() || Entry.Index >= TableLayout.RecordCount || LastWrite.Record != Entry.Index ||
            Entry.Asked.size() != TableLayout.RecordLength)
            return ChangedElsewhere;
        // As an answer is written: at the record's own place, only while
        // that place still holds the asked entry, and only while its
        // bookkeeping is still what the answer left. Another writer's
        // newer bookkeeping stays.
        const std::size_t at = TableLayout.BookkeepingOffset();
        const TUpdate update = UpdateRecord(Entry.Index, [&](std::vector<char>& now) {
            if (!SameEntry(now.data(), Entry.Asked.data())) return false;
            if (std::memcmp(now.data() + at, LastWrite.Left, BookkeepingWidth) != 0) return false;
            std::memcpy(now.data() + at, LastWrite.Found, BookkeepingWidth);
            return true;
        });
        switch (update) {
        case TUpdate::Written: break;
        case TUpdate::Declined:
        case TUpdate::Changed: return ChangedElsewhere;
        case TUpdate::Failed: ShowWriteProblem(); return -1;
        }
        // What the file held just before the answer, which may be newer
        // than what the question showed.
        count = BookkeepingCount(LastWrite.Found);
        std::memcpy(&Entry.Asked[at], LastWrite.Found, BookkeepingWidth);
        LastWrite.Record = UINT32_MAX;
    }
    Entry.Count = count;
    Pool.DueCount = before.DueCount;
    return 1;
}
