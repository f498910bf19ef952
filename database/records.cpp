#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "database/bookkeeping.h"
#include "database/daynumber.h"
#include "database/dbfile.h"
#include "database/fileio.h"
#include "database/groupnumber.h"
#include "database/recordlayout.h"
#include "database/schedule.h"
#include "database/seqreader.h"
#include "database/widthbound.h"
#include "options/options.h"

namespace {

// The length of a field less its trailing spaces. Sixteen bytes at a time
// where the processor has the instructions for it: most of a translation
// field is the blanks after its text.
std::uint32_t TrimmedLength(const char* field, std::uint32_t length)
{
    std::uint32_t end = length;
#ifdef __SSE2__
    const __m128i blanks = _mm_set1_epi8(' ');
    // A field of up to 64 bytes as one mask of its other bytes, from
    // blocks that may overlap: as many steps whatever its text.
    if (length >= 16 && length <= 64) {
        std::uint64_t others = 0;
        for (std::uint32_t at = 0; at < length; at += 16) {
            const std::uint32_t from = std::min(at, length - 16);
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + from));
            others |= std::uint64_t(~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, blanks))) & 0xFFFFu)
                      << from;
        }
        return others == 0 ? 0 : 64 - unsigned(std::countl_zero(others));
    }
    while (end >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + end - 16));
        const unsigned others = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, blanks))) & 0xFFFFu;
        if (others != 0) return end - (unsigned(std::countl_zero(others)) - 16);
        end -= 16;
    }
    // The rest of a field of 16 bytes or more, in the block at its start.
    if (end > 0 && length >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field));
        const unsigned others =
            ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, blanks))) & ((1u << end) - 1);
        return others == 0 ? 0 : 32 - unsigned(std::countl_zero(others));
    }
#endif
    while (end > 0 && field[end - 1] == ' ') --end;
    return end;
}

// The first `end` bytes of a field of `length`, up to the first NUL.
std::string_view UpToNul(const char* field, std::uint32_t end, std::uint32_t length)
{
    // A NUL byte ends the text; there is none in nearly every field.
    std::uint32_t i = 0;
#ifdef __SSE2__
    const __m128i zeros = _mm_setzero_si128();
    // Whole blocks of the field, also where they reach past the text.
    for (; i < end && i + 16 <= length; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + i));
        const unsigned nuls = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, zeros)));
        if (nuls != 0) return {field, std::min(end, i + unsigned(std::countr_zero(nuls)))};
    }
#endif
    for (; i < end; ++i)
        if (field[i] == '\0') return {field, i};
    return {field, end};
}

// A field's text: its bytes with the trailing spaces removed, up to the
// first NUL, as TrimRight leaves a field buffer.
std::string_view FieldText(const char* field, std::uint32_t length)
{
    return UpToNul(field, TrimmedLength(field, length), length);
}

// The day number of a LASTCHANGE field: the blank date of a word never
// drilled and a date of eight digits at once, anything else as atol reads
// its groups.
std::uint32_t DateNumberOf(const char* date)
{
    std::uint64_t word;
    std::memcpy(&word, date, 8);
    if (word == 0x2020202020202020u) return 0;
    std::uint32_t digits[8];
    bool plain = true;
    for (int i = 0; i < 8; ++i) {
        digits[i] = static_cast<unsigned char>(date[i]) - unsigned('0');
        plain = plain && digits[i] <= 9;
    }
    if (plain)
        return DayNumber(long(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]),
                         long(digits[4] * 10 + digits[5]), long(digits[6] * 10 + digits[7]));
    return DayNumber(GroupNumber<4>(date), GroupNumber<2>(date + 4), GroupNumber<2>(date + 6));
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

// The due test of the reading threads, from the same rule: for each
// usual COUNT, the age from which a live entry is due (its date is not
// even read where that is 0), or Never where it is learned.
struct TDBFile::TDueAges {
    static constexpr std::uint32_t Counts = 100;
    static constexpr std::uint32_t Never = UINT32_MAX;
    std::array<std::uint32_t, Counts> From{};

    explicit TDueAges(const TOptions& options)
    {
        // Due from an age on, and for good: the rules rest an entry for a
        // number of days.
        std::vector<std::uint32_t> ages = {0};
        for (const TAge& rule : options.Ages) ages.push_back(rule.Days);
        for (std::uint32_t count = 0; count < Counts; ++count) {
            From[count] = Never;
            for (const std::uint32_t age : ages)
                if (IsDueAfter(count, age, options.MaximumCount, options.Ages))
                    From[count] = std::min(From[count], age);
        }
    }
};

namespace {

// COUNT is right-aligned: a blank and a digit, or two digits; blank for a
// word never drilled. Anything else as atol reads it.
std::uint32_t CountOf(const char* count)
{
    const char tens = count[0], ones = count[1];
    const bool digit = ones >= '0' && ones <= '9';
    if (tens == ' ' && ones == ' ') return 0;
    if (digit && tens == ' ') return std::uint32_t(ones - '0');
    if (digit && tens >= '0' && tens <= '9') return std::uint32_t((tens - '0') * 10 + (ones - '0'));
    return static_cast<std::uint32_t>(GroupNumber<2>(count));
}

}  // namespace

std::uint32_t TDBFile::DateNumber(const char* date, TDateCache& dates)
{
    std::uint64_t dateBytes;
    std::memcpy(&dateBytes, date, 8);
    TDateCache::TSlot& slot = dates.Slots[(dateBytes * 0x9E3779B97F4A7C15u) >> 54];
    if (dateBytes != slot.Bytes) {
        slot.Bytes = dateBytes;
        slot.Number = DateNumberOf(date);
    }
    return slot.Number;
}

TDBFile::TRecordView TDBFile::View(const char* record, TDateCache& dates) const
{
    TRecordView view{};
    view.Bytes = record;
    view.Deleted = record[0] != ' ';
    const char* date = record + TableLayout.BookkeepingOffset();
    view.DateNumber = DateNumber(date, dates);
    view.Count = CountOf(date + 8);
    // Unsigned on purpose: a date after today gives a very large age.
    view.Age = TodayNumber - view.DateNumber;
    view.Due = IsDue(record[0], view.Count, view.Age);
    return view;
}

bool TDBFile::IsDue(const char* record, TDateCache& dates, const TDueAges& ages) const
{
    if (record[0] != ' ') return false;
    const char* date = record + TableLayout.BookkeepingOffset();
    const std::uint32_t count = CountOf(date + 8);
    if (count >= TDueAges::Counts) return View(record, dates).Due;
    const std::uint32_t from = ages.From[count];
    return from != TDueAges::Never && (from == 0 || TodayNumber - DateNumber(date, dates) >= from);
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

void TDBFile::CollectAnswers(const char* record, bool store, bool measure, const TWidthBound* bound)
{
    const char* field = record + TableLayout.TranslationsOffset;
    for (std::uint32_t i = 0; i < TableLayout.TranslationCount; ++i, field += TableLayout.TranslationLength) {
        const std::string_view text = FieldText(field, TableLayout.TranslationLength);
        if (text.empty()) continue;
        if (store) Pool.AnswerList.push_back(text);
        if (measure && !(bound && bound->NoWiderThan(text, Pool.WidestTranslation)))
            Pool.WidestTranslation = std::max(Pool.WidestTranslation, Host->BoldTextWidth(text));
    }
}

// What the reading threads share with the one asking for the widths: the
// host's bound and the widest width it has returned so far, which only
// grows, so that a thread reading an older one proves less, never wrong.
struct TDBFile::TScanWidths {
    const TWidthBound* Bound = nullptr;
    std::atomic<unsigned> Widest{0};
    const TDueAges* DueAges = nullptr;
    // Whether the answer list is collected in the scan: every text then
    // goes to the asking thread, in file order.
    bool Store = false;
};

struct TDBFile::TScanPart {
    std::uint32_t Due = 0;
    // The texts the asking thread needs, one after another: the due
    // records' non-empty translations, all of them when the answer list
    // is collected, else those that may be the widest.
    std::string Texts;
    // Their lengths, with MayBeWidest where the width is to be asked for.
    std::vector<std::uint32_t> Lengths;
    static constexpr std::uint32_t MayBeWidest = 0x80000000u;
    bool Ready = false;
};

void TDBFile::ReadPart(std::uint32_t from, std::uint32_t to, const TScanWidths& widths,
                       TSequentialReader& reader, TScanPart& part) const
{
    TDateCache dates;
    if (widths.Store) {
        part.Lengths.reserve(std::size_t(to - from) * TableLayout.TranslationCount);
        part.Texts.reserve(std::size_t(to - from) * TableLayout.TranslationCount * 16);
    }
    reader.Seek(RecordOffset(from));
    for (std::uint32_t i = from; i < to; ++i) {
        std::size_t got = 0;
        const char* record = reader.Next(TableLayout.RecordLength, got);
        // The records behind the end of a table cut short are never due.
        if (got < TableLayout.RecordLength) return;
        if (!IsDue(record, dates, *widths.DueAges)) continue;
        ++part.Due;
        const char* field = record + TableLayout.TranslationsOffset;
        for (std::uint32_t t = 0; t < TableLayout.TranslationCount;
             ++t, field += TableLayout.TranslationLength) {
            // The bound proves no text with a NUL, so the field up to its
            // trailing blanks is the text wherever it is proven.
            const std::int64_t limit = TWidthBound::Limit(widths.Widest.load(std::memory_order_relaxed));
            const std::uint32_t trimmed = TrimmedLength(field, TableLayout.TranslationLength);
            const std::int64_t fieldBound =
                widths.Bound ? widths.Bound->Bound({field, trimmed}) : std::int64_t{TWidthBound::Unknown};
            if (!widths.Store && fieldBound <= limit) continue;
            const std::string_view text = UpToNul(field, trimmed, TableLayout.TranslationLength);
            if (text.empty()) continue;
            // Cut at a NUL, the text has a bound of its own.
            const bool measure = text.size() == trimmed ? fieldBound > limit
                                                        : !widths.Bound || widths.Bound->Bound(text) > limit;
            if (!measure && !widths.Store) continue;
            part.Texts.append(text);
            part.Lengths.push_back(static_cast<std::uint32_t>(text.size()) |
                                   (measure ? TScanPart::MayBeWidest : 0));
        }
    }
}

void TDBFile::ScanRecords()
{
    const std::uint32_t count = TableLayout.RecordCount;
    // Most texts are proven narrower by the threads that read them and
    // never reach this one, which asks for the widths and reads parts too
    // while it waits.
    const unsigned threads =
        count < 2 * PartRecords || TableLayout.RecordLength < 1 + BookkeepingWidth + TableLayout.HiddenLength
            ? 1
            : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const TWidthBound* bound = Host->WidthBound();
    const auto serial = [this, bound] {
        ForEachRecord([this, bound](const TRecordView& record) {
            if (!record.Due) return;
            ++Pool.DueCount;
            CollectAnswers(record.Bytes, !Pool.AnswersPending, true, bound);
        });
    };
    if (threads < 2) return serial();

    const TDueAges dueAges(*Options);
    TScanWidths widths;
    widths.Bound = bound;
    widths.DueAges = &dueAges;
    widths.Store = !Pool.AnswersPending;
    // The first records are read here before any part, so that the parts
    // have widths to be weighed against from their start.
    const std::uint32_t first = std::min(count, FirstRecords);
    // The parts are read ahead of the one measured here by at most a few
    // parts a thread, so that the texts waiting take little memory.
    const std::uint32_t parts = (count - first + PartRecords - 1) / PartRecords;
    const auto partStart = [first](std::uint32_t part) { return first + part * PartRecords; };
    // No more threads than parts.
    const unsigned readers = std::min<unsigned>(threads, parts);
    const std::uint32_t ahead = 2 * readers;
    std::vector<TScanPart> read(parts);
    std::mutex mutex;
    std::condition_variable changed;
    std::uint32_t next = 0, measured = 0;
    bool begun = false, failed = false;
    // Each thread reads its parts through one reader of its own: a buffer
    // made and freed for every part would cost more than reading it.
    const auto readPart = [&](std::uint32_t part, TSequentialReader& reader) {
        TScanPart result;
        bool ok = true;
        try {
            ReadPart(partStart(part), std::min(count, partStart(part + 1)), widths, reader, result);
        } catch (const std::exception&) {
            ok = false;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            failed = failed || !ok;
            read[part] = std::move(result);
            read[part].Ready = true;
        }
        changed.notify_all();
    };
    const auto work = [&] {
        std::optional<TSequentialReader> reader;
        try {
            reader.emplace(FileHandle, RecordOffset(first));
        } catch (const std::exception&) {
            std::lock_guard<std::mutex> lock(mutex);
            failed = true;
        }
        for (;;) {
            std::uint32_t part = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock,
                             [&] { return next >= parts || failed || (begun && next < measured + ahead); });
                if (next >= parts || failed) return;
                part = next++;
            }
            readPart(part, *reader);
        }
    };
    TSequentialReader reader(FileHandle, RecordOffset(0));
    std::vector<std::thread> workers;
    try {
        for (unsigned t = 1; t < readers; ++t) workers.emplace_back(work);
    } catch (const std::exception&) {
        std::lock_guard<std::mutex> lock(mutex);
        failed = true;
    }
    // The first records, while the threads start.
    bool firstRead = true;
    // What this thread does may throw (memory, the host): the threads are
    // stopped and joined before it goes on.
    std::exception_ptr problem;
    try {
        for (std::uint32_t i = 0; i < first && firstRead; ++i) {
            std::size_t got = 0;
            const char* record = reader.Next(TableLayout.RecordLength, got);
            firstRead = got == TableLayout.RecordLength;
            if (!firstRead) break;
            const TRecordView view = View(record);
            if (!view.Due) continue;
            ++Pool.DueCount;
            CollectAnswers(record, widths.Store, true, bound);
        }
        widths.Widest.store(Pool.WidestTranslation, std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> lock(mutex);
            begun = true;
            // A table cut short within its first records has no parts to read.
            failed = failed || !firstRead;
        }
        changed.notify_all();
        for (std::uint32_t part = 0; part < parts && !workers.empty(); ++part) {
            TScanPart current;
            {
                std::unique_lock<std::mutex> lock(mutex);
                for (;;) {
                    changed.wait(lock, [&] {
                        return read[part].Ready || failed || (next < parts && next < measured + ahead);
                    });
                    if (read[part].Ready || failed) break;
                    const std::uint32_t mine = next++;
                    lock.unlock();
                    readPart(mine, reader);
                    lock.lock();
                }
                if (failed) break;
                current = std::move(read[part]);
                measured = part + 1;
            }
            changed.notify_all();
            Pool.DueCount += current.Due;
            std::size_t at = 0;
            for (const std::uint32_t entry : current.Lengths) {
                const std::uint32_t length = entry & ~TScanPart::MayBeWidest;
                const std::string_view text(current.Texts.data() + at, length);
                at += length;
                if (widths.Store) Pool.AnswerList.push_back(text);
                // Proven narrower here, with the widest of the parts before.
                if (!(entry & TScanPart::MayBeWidest) ||
                    (bound && bound->NoWiderThan(text, Pool.WidestTranslation)))
                    continue;
                Pool.WidestTranslation = std::max(Pool.WidestTranslation, Host->BoldTextWidth(text));
                widths.Widest.store(Pool.WidestTranslation, std::memory_order_relaxed);
            }
        }
    } catch (...) {
        problem = std::current_exception();
        std::lock_guard<std::mutex> lock(mutex);
        failed = true;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        failed = failed || workers.empty();
    }
    changed.notify_all();
    for (std::thread& worker : workers) worker.join();
    if (problem) std::rethrow_exception(problem);
    // Without the threads or their memory, the scan is done again here.
    if (failed) {
        Pool.DueCount = 0;
        Pool.WidestTranslation = 0;
        Pool.AnswerList = std::vector<std::string>{};
        if (!Pool.AnswersPending) ReserveAnswers();
        serial();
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
