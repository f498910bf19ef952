// The word editor's writes. They pass the same checks as an answer: the
// file at the table's path is still the one opened, the records start where
// they did and are as long, and the record's own bytes are still the ones
// the edit was made on. Only then is the record written, in one write at
// its place, under its lock.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "database/dbfheader.h"
#include "database/dbfile.h"
#include "database/fileio.h"
#include "database/recordlayout.h"
#include "database/seqreader.h"

namespace {

// dBASE ends the records with this byte; readers that meet it stop there.
constexpr char EndOfFile = 0x1A;

// Writes bytes at `offset` also where the file ends before them: the one
// write that grows the table.
bool WriteGrowing(int file, const char* bytes, std::size_t n, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = pwrite(file, bytes + done, n - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

int TDBFile::WriteRecord(std::uint32_t record, const std::vector<char>& expected, std::vector<char> bytes,
                         bool withBookkeeping)
{
    const std::uint32_t length = TableLayout.RecordLength;
    if (!IsOpen() || record >= TableLayout.RecordCount || expected.size() != length ||
        bytes.size() != length || length < 1 + BookkeepingWidth)
        return -1;
    // The record read, compared and written under its lock, as an answer is.
    const TUpdate update = UpdateRecord(record, [&](std::vector<char>& now) {
        if (!SameEntry(now.data(), expected.data())) return false;
        if (!withBookkeeping) {
            // Visual FoxPro's hidden fields may follow COUNT.
            const std::ptrdiff_t at = TableLayout.BookkeepingOffset();
            std::copy(now.begin() + at, now.begin() + at + BookkeepingWidth, bytes.begin() + at);
        }
        now = bytes;
        return true;
    });
    switch (update) {
    case TUpdate::Written: break;
    case TUpdate::Declined:
    case TUpdate::Changed: return ChangedElsewhere;
    case TUpdate::Failed: return -1;
    }
    FollowEdit(record, bytes);
    return 1;
}

int TDBFile::AppendRecord(const std::vector<char>& bytes)
{
    const std::uint32_t length = TableLayout.RecordLength;
    if (!IsOpen() || bytes.size() != length || TableLayout.RecordCount == UINT32_MAX ||
        HeaderBytes.size() < DbfHeader::Size)
        return -1;
    // The header's count is this program's to move while the lock is held.
    const TRangeLock lock(FileHandle, 0, DbfHeader::Size);
    // An append by another program has moved the end (and the count): the
    // table is opened again, and the record goes to its end as it then is.
    if (ChangedSinceOpen()) return ChangedElsewhere;

    std::vector<char> tail(bytes);
    tail.push_back(EndOfFile);
    const std::uint64_t offset = RecordOffset(TableLayout.RecordCount);
    if (!WriteGrowing(FileHandle, tail.data(), tail.size(), offset)) return -1;

    std::vector<char> header = HeaderBytes;
    const std::chrono::year_month_day now = Clock.Today();
    header[DbfHeader::Date] = static_cast<char>(int(now.year()) - 1900);
    header[DbfHeader::Date + 1] = static_cast<char>(unsigned(now.month()));
    header[DbfHeader::Date + 2] = static_cast<char>(unsigned(now.day()));
    const std::uint32_t count = TableLayout.RecordCount + 1;
    for (unsigned i = 0; i < 4; ++i)
        header[DbfHeader::RecordCount + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    if (!WriteAt(FileHandle, header.data(), DbfHeader::Size, 0)) return -1;

    TableLayout.RecordCount = count;
    HeaderBytes = std::move(header);
    // A table that had more bytes after its records (no end-of-file byte
    // where one belongs, a tool's padding) keeps its size.
    OpenedSize = std::max<std::uint64_t>(OpenedSize, offset + tail.size());
    return 1;
}

std::uint32_t TDBFile::FindRecord(const std::vector<char>& expected)
{
    const std::uint32_t length = TableLayout.RecordLength;
    if (!IsOpen() || expected.size() != length || length < BookkeepingWidth) return UINT32_MAX;
    std::uint32_t found = UINT32_MAX;
    unsigned matches = 0;
    TSequentialReader reader(FileHandle, TableLayout.HeaderLength);
    for (std::uint32_t i = 0; i < TableLayout.RecordCount && matches < 2; ++i) {
        std::size_t got = 0;
        const char* record = reader.Next(length, got);
        if (got < length) break;
        if (!SameEntry(record, expected.data())) continue;
        ++matches;
        found = i;
    }
    // Two entries alike in every field cannot be told apart.
    return matches == 1 ? found : UINT32_MAX;
}

void TDBFile::FollowEdit(std::uint32_t record, const std::vector<char>& bytes)
{
    if (record != Entry.Index || Entry.Asked.size() != bytes.size()) return;
    Entry.Asked = bytes;
    Entry.Deleted = bytes[0];
    Entry.Count = View(bytes.data()).Count;
}
