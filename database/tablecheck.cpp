// Learners keep their table open in other dBASE tools while they drill, or
// in a synced folder that another computer drills too: a tool may pack it
// (the records behind a deleted one move up), save it as a new file over
// the old one, append to it or edit an entry, and another computer's
// answers move an entry's COUNT on. An answer is written only where the
// asked entry still stands, onto its bookkeeping as the file holds it at
// that moment, and a table changed between questions is opened again
// before the next one.

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "database/bookkeeping.h"
#include "database/dbfheader.h"
#include "database/dbfile.h"
#include "database/fileio.h"
#include "database/recordlayout.h"
#include "database/seqreader.h"
#include "platform/translatable.h"

namespace {

constexpr const char* NotSaved = VERBILO_TRANSLATE_NOOP(
    "TDBFile", "The database file was changed by another program.\r\nThis answer was not saved.");

// A field descriptor as far as it describes the field: the name and type,
// the length and the decimal count. The rest is the tools' own
// bookkeeping, which some rewrite on every save.
bool SameField(const char* a, const char* b)
{
    return std::memcmp(a, b, DbfDescriptor::Type + 1) == 0 &&
           std::memcmp(a + DbfDescriptor::Length, b + DbfDescriptor::Length, 2) == 0;
}

}  // namespace

bool TDBFile::RememberTable()
{
    struct stat status {};
    if (::fstat(FileHandle, &status) != 0) return false;
    TableDevice = status.st_dev;
    TableInode = status.st_ino;
    OpenedSize = static_cast<std::uint64_t>(status.st_size);
    HeaderBytes.resize(TableLayout.HeaderLength);
    return ReadAt(FileHandle, HeaderBytes.data(), TableLayout.HeaderLength, 0) == TableLayout.HeaderLength;
}

bool TDBFile::ChangedSinceOpen() const
{
    if (!IsOpen()) return false;
    // The file at the table's path: a whole-file save puts a new one there,
    // and removing the table takes it away.
    struct stat status {};
    if (::stat(TablePath.c_str(), &status) != 0) return true;
    if (std::uint64_t(status.st_dev) != TableDevice || std::uint64_t(status.st_ino) != TableInode)
        return true;
    // Our own writes never change the size or the header; an append grows
    // the one and rewrites the other. A table cut short (emptied, or its
    // records gone) cannot be drilled as it is: it is opened again, and
    // what is wrong with it reported, never taken for a drill that is won.
    if (std::uint64_t(status.st_size) > OpenedSize) return true;
    if (std::uint64_t(status.st_size) < RecordOffset(TableLayout.RecordCount)) return true;
    std::vector<char> header(TableLayout.HeaderLength);
    if (ReadAt(FileHandle, header.data(), TableLayout.HeaderLength, 0) != TableLayout.HeaderLength)
        return true;
    return header != HeaderBytes;
}

TDBFile::TCheck TDBFile::CheckTable(std::uint32_t record) const
{
    struct stat status {};
    if (::stat(TablePath.c_str(), &status) != 0) return TCheck::Changed;
    if (std::uint64_t(status.st_dev) != TableDevice || std::uint64_t(status.st_ino) != TableInode)
        return TCheck::Changed;

    std::vector<char> header(TableLayout.HeaderLength);
    if (ReadAt(FileHandle, header.data(), TableLayout.HeaderLength, 0) != TableLayout.HeaderLength)
        return TCheck::Short;
    // The records start where they did, are as long as they were, and the
    // record is still among them: appended records change nothing here.
    // (The header length and the record length stand side by side.)
    if (std::memcmp(header.data() + DbfHeader::HeaderLength, HeaderBytes.data() + DbfHeader::HeaderLength,
                    4) != 0)
        return TCheck::Changed;
    const std::uint32_t count = LittleEndian32(header.data() + DbfHeader::RecordCount);
    if (count < TableLayout.RecordCount || record >= TableLayout.RecordCount) return TCheck::Changed;
    for (std::size_t at = DbfHeader::Size; at + DbfDescriptor::Size <= TableLayout.HeaderLength &&
                                           static_cast<unsigned char>(HeaderBytes[at]) != DbfTerminator;
         at += DbfDescriptor::Size)
        if (!SameField(header.data() + at, HeaderBytes.data() + at)) return TCheck::Changed;
    return TCheck::Same;
}

TDBFile::TUpdate TDBFile::UpdateRecord(std::uint32_t record,
                                       const std::function<bool(std::vector<char>&)>& edit)
{
    if (!IsOpen() || TableLayout.RecordLength == 0) return TUpdate::Failed;
    const std::uint64_t offset = RecordOffset(record);
    // Held from the read to the write: another writer of this program
    // reads the record only once this one's bytes are in.
    const TRangeLock lock(FileHandle, offset, TableLayout.RecordLength);
    switch (CheckTable(record)) {
    case TCheck::Same: break;
    case TCheck::Changed: return TUpdate::Changed;
    case TCheck::Short: return TUpdate::Failed;
    }
    std::vector<char> bytes(TableLayout.RecordLength);
    if (ReadAt(FileHandle, bytes.data(), bytes.size(), offset) != bytes.size()) return TUpdate::Failed;
    const std::vector<char> before = bytes;
    if (!edit(bytes) || bytes.size() != before.size()) return TUpdate::Declined;
    // Exactly the bytes the edit changed, from the first to the last.
    const auto first = std::mismatch(before.begin(), before.end(), bytes.begin()).first - before.begin();
    if (first == static_cast<std::ptrdiff_t>(before.size())) return TUpdate::Written;
    std::ptrdiff_t last = static_cast<std::ptrdiff_t>(before.size());
    while (before[static_cast<std::size_t>(last - 1)] == bytes[static_cast<std::size_t>(last - 1)]) --last;
    if (!WriteAt(FileHandle, bytes.data() + first, static_cast<std::size_t>(last - first),
                 offset + static_cast<std::uint64_t>(first)))
        return TUpdate::Failed;
    return TUpdate::Written;
}

bool TDBFile::SameEntry(const char* a, const char* b) const
{
    // Everything but the bookkeeping, which only answers are meant to
    // change (and which another writer may have moved on meanwhile); the
    // deletion byte is compared too: the asked entry was live.
    return std::memcmp(a, b, TableLayout.BookkeepingOffset()) == 0;
}

int TDBFile::WriteJudged(const TJudged& judged)
{
    std::uint32_t found = 0;
    unsigned matches = 0;
    if (IsOpen() && judged.Record.size() == TableLayout.RecordLength &&
        TableLayout.RecordLength > BookkeepingWidth + TableLayout.HiddenLength) {
        TSequentialReader reader(FileHandle, TableLayout.HeaderLength, 64 * 1024);
        for (std::uint32_t i = 0; i < TableLayout.RecordCount && matches < 2; ++i) {
            std::size_t got = 0;
            const char* bytes = reader.Next(TableLayout.RecordLength, got);
            if (got < TableLayout.RecordLength) break;
            if (!SameEntry(bytes, judged.Record.data())) continue;
            ++matches;
            found = i;
        }
    }
    // Two entries alike in every field cannot be told apart: either could
    // be the one asked.
    if (matches != 1) {
        Host->ShowProblem(NotSaved);
        return -1;
    }

    // The verdict on the entry as this table holds it now.
    std::vector<char> record;
    TAnswered answered;
    const std::chrono::year_month_day today = Clock.Today();
    const TUpdate update = UpdateRecord(found, [&](std::vector<char>& now) {
        if (!SameEntry(now.data(), judged.Record.data())) return false;
        record = now;
        char* bookkeeping = now.data() + TableLayout.BookkeepingOffset();
        answered = AnswerBookkeeping(bookkeeping, judged.Correct != 0, today);
        std::memcpy(bookkeeping, answered.Bytes, BookkeepingWidth);
        return true;
    });
    switch (update) {
    case TUpdate::Written: break;
    case TUpdate::Declined:
    case TUpdate::Changed: Host->ShowProblem(NotSaved); return -1;
    case TUpdate::Failed: ShowWriteProblem(); return -1;
    }

    const bool wasDue = IsDue(DecodeBookkeeping(record.data(), record.size()));
    DecodeTexts(record.data());
    Entry.Index = found;
    Entry.Position = RecordOffset(found) + TableLayout.RecordLength;
    Entry.Count = answered.Count;
    std::memcpy(Entry.Asked.data() + TableLayout.BookkeepingOffset(), answered.Bytes, BookkeepingWidth);
    const int due = IsDue(0);
    if (wasDue && !due && Pool.DueCount > 0) --Pool.DueCount;
    return due;
}
