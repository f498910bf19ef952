// Learners keep their table open in other dBASE tools while they drill: a
// tool may pack it (the records behind a deleted one move up), save it as a
// new file over the old one, append to it or edit an entry. An answer is
// written only where the asked entry still stands, and a table changed
// between questions is opened again before the next one.

#include <sys/stat.h>

#include <cstring>

#include "database/dbfheader.h"
#include "database/dbfile.h"
#include "database/fileio.h"
#include "database/recordlayout.h"
#include "database/seqreader.h"

namespace {

constexpr const char* NotSaved =
    "The database file was changed by another program.\r\nThis answer was not saved.";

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
    // the one and rewrites the other. A table cut short keeps its header and
    // is drilled on as it is (its missing records are never due).
    if (std::uint64_t(status.st_size) > OpenedSize) return true;
    std::vector<char> header(TableLayout.HeaderLength);
    if (ReadAt(FileHandle, header.data(), TableLayout.HeaderLength, 0) != TableLayout.HeaderLength)
        return false;
    return header != HeaderBytes;
}

TDBFile::TCheck TDBFile::CheckAsked() const
{
    struct stat status {};
    if (::stat(TablePath.c_str(), &status) != 0) return TCheck::Changed;
    if (std::uint64_t(status.st_dev) != TableDevice || std::uint64_t(status.st_ino) != TableInode)
        return TCheck::Changed;

    std::vector<char> header(TableLayout.HeaderLength);
    if (ReadAt(FileHandle, header.data(), TableLayout.HeaderLength, 0) != TableLayout.HeaderLength)
        return TCheck::Short;
    // The records start where they did, are as long as they were, and the
    // asked one is still among them: appended records change nothing here.
    // (The header length and the record length stand side by side.)
    if (std::memcmp(header.data() + DbfHeader::HeaderLength, HeaderBytes.data() + DbfHeader::HeaderLength,
                    4) != 0)
        return TCheck::Changed;
    const std::uint32_t count = LittleEndian32(header.data() + DbfHeader::RecordCount);
    if (count < TableLayout.RecordCount) return TCheck::Changed;
    for (std::size_t at = DbfHeader::Size; at + DbfDescriptor::Size <= TableLayout.HeaderLength &&
                                           static_cast<unsigned char>(HeaderBytes[at]) != DbfTerminator;
         at += DbfDescriptor::Size)
        if (!SameField(header.data() + at, HeaderBytes.data() + at)) return TCheck::Changed;

    std::vector<char> record(TableLayout.RecordLength);
    if (ReadAt(FileHandle, record.data(), TableLayout.RecordLength, RecordOffset(Entry.Index)) !=
        TableLayout.RecordLength)
        return TCheck::Short;
    // Everything but the bookkeeping, which only this program is meant to
    // change (and which a tool may have rewritten with its own view of it).
    if (std::memcmp(record.data(), Entry.Asked.data(), TableLayout.BookkeepingOffset()) != 0)
        return TCheck::Changed;
    return TCheck::Same;
}

int TDBFile::WriteJudged(const TJudged& judged)
{
    std::uint32_t found = 0;
    unsigned matches = 0;
    std::vector<char> record;
    if (IsOpen() && judged.Record.size() == TableLayout.RecordLength &&
        TableLayout.RecordLength > BookkeepingWidth + TableLayout.HiddenLength) {
        // The deletion byte is compared too: the asked entry was live.
        const std::size_t compared = TableLayout.BookkeepingOffset();
        TSequentialReader reader(FileHandle, TableLayout.HeaderLength, 64 * 1024);
        for (std::uint32_t i = 0; i < TableLayout.RecordCount && matches < 2; ++i) {
            std::size_t got = 0;
            const char* bytes = reader.Next(TableLayout.RecordLength, got);
            if (got < TableLayout.RecordLength) break;
            if (std::memcmp(bytes, judged.Record.data(), compared) != 0) continue;
            ++matches;
            found = i;
            record.assign(bytes, bytes + TableLayout.RecordLength);
        }
    }
    // Two entries alike in every field cannot be told apart: either could
    // be the one asked.
    if (matches != 1) {
        Host->ShowProblem(NotSaved);
        return -1;
    }

    const bool wasDue = IsDue(DecodeBookkeeping(record.data(), record.size()));
    DecodeTexts(record.data());
    Entry.Index = found;
    Entry.Position = RecordOffset(found) + TableLayout.RecordLength;
    Entry.Count = judged.Count;
    const std::uint64_t offset = RecordOffset(found) + TableLayout.BookkeepingOffset();
    if (!WriteAt(FileHandle, judged.Bookkeeping, BookkeepingWidth, offset)) {
        ShowWriteProblem();
        return -1;
    }
    std::memcpy(Entry.Asked.data() + TableLayout.BookkeepingOffset(), judged.Bookkeeping, BookkeepingWidth);
    const int due = IsDue(0);
    if (wasDue && !due && Pool.DueCount > 0) --Pool.DueCount;
    return due;
}
