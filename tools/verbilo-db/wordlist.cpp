/*
 * Loads a source file's bytes, converts dates between dBASE and ISO form, and stores word rows as
 * packed bytes. A row is written as its byte size followed by its fields, and ForEachIn reads the
 * fields back in exactly the order Add wrote them, so the two must change together. Lengths and
 * numbers share one variable-length coding, seven bits to a byte. The texts handed out are views:
 * those of TSourceFile last as long as the object, those of a row as long as its block.
 */
#include "tools/verbilo-db/wordlist.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {

// Takes ASCII digits only, whatever the locale; a text too short for the run gives false instead
// of being read past its end.
bool Digits(std::string_view text, std::size_t from, std::size_t count)
{
    if (from + count > text.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The number of a run of digits that Digits has checked.
unsigned DigitsValue(std::string_view digits)
{
    unsigned value = 0;
    for (const char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

// Of digits that Digits has checked.
bool ValidDate(std::string_view year, std::string_view month, std::string_view day)
{
    // Two digits come to at most 99, which std::chrono::month and day can hold, so "20241399"
    // reaches ok() unchanged and is refused there. Leap years count: "20240229" passes, "20230229"
    // does not.
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(DigitsValue(year))),
                                           std::chrono::month(DigitsValue(month)),
                                           std::chrono::day(DigitsValue(day))};
    return date.ok();
}

}  // namespace

TSourceFile::TSourceFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    struct stat st {};
    // A size of 0 goes to the read loop as well: mmap refuses an empty length, and some special
    // files report 0 yet have content.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* mapped =
            mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (mapped != MAP_FAILED) {
            Mapped = mapped;
            MappedSize = static_cast<std::size_t>(st.st_size);
            // The mapping outlives the descriptor, which can be closed at once; the destructor
            // unmaps it.
            Bytes = std::string_view(static_cast<const char*>(mapped), MappedSize);
            ::close(fd);
            return;
        }
    }
    // Also reached when mmap fails; nothing has been read by then, so the file is still at its
    // start.
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept before close, which may change errno.
            const int why = errno;
            ::close(fd);
            throw std::runtime_error("cannot read " + path + ": " + std::strerror(why));
        }
        if (n == 0) break;
        Read.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Set only once Read has stopped growing, since an append can move its bytes. Copying is
    // deleted, so the view keeps pointing into this object's own string.
    Bytes = Read;
}

TSourceFile::~TSourceFile()
{
    if (Mapped) munmap(Mapped, MappedSize);
}

std::string DbaseDate(std::string_view text)
{
    std::string_view year, month, day;
    // The size test comes before text[4] and text[7] are looked at. An eleventh character must be
    // 'T' or a space, so "2024-03-051" is refused.
    if (Digits(text, 0, 4) && text.size() >= 10 && text[4] == '-' && Digits(text, 5, 2) && text[7] == '-' &&
        Digits(text, 8, 2) && (text.size() == 10 || text[10] == 'T' || text[10] == ' ')) {
        year = text.substr(0, 4);
        month = text.substr(5, 2);
        day = text.substr(8, 2);
    } else if (text.size() == 8 && Digits(text, 0, 8)) {
        year = text.substr(0, 4);
        month = text.substr(4, 2);
        day = text.substr(6, 2);
    } else {
        return {};
    }
    if (!ValidDate(year, month, day)) return {};
    std::string date(year);
    date += month;
    date += day;
    return date;
}

std::string IsoDate(const std::string& dbaseDate)
{
    const std::string_view date = dbaseDate;
    // The digits are checked first because ValidDate computes with them unchecked.
    if (date.size() != 8 || !Digits(date, 0, 8) ||
        !ValidDate(date.substr(0, 4), date.substr(4, 2), date.substr(6, 2)))
        return {};
    // Has no closing zero, hence the explicit size.
    const char iso[] = {date[0], date[1], date[2], date[3], '-', date[4], date[5], '-', date[6], date[7]};
    return std::string(iso, sizeof iso);
}

namespace {

constexpr std::size_t BlockSize = 1 << 20;

// Must agree with PutLength byte for byte, as Add reserves room by it: 127 takes one byte, 128
// takes two.
std::size_t LengthBytes(std::size_t n)
{
    std::size_t bytes = 1;
    for (; n >= 0x80; n >>= 7) ++bytes;
    return bytes;
}

// Lowest seven bits first, with the high bit set on every byte but the last: 300 becomes 0xAC
// 0x02.
char* PutLength(char* at, std::size_t n)
{
    for (; n >= 0x80; n >>= 7) *at++ = static_cast<char>(0x80 | (n & 0x7F));
    *at++ = static_cast<char>(n);
    return at;
}

// Moves `at` past the number. 0xAC 0x02 gives 44 + (2 << 7) = 300. There is no end check, so `at`
// must stand on a number PutLength wrote.
std::size_t GetLength(const char*& at)
{
    std::size_t n = 0;
    for (unsigned shift = 0;; shift += 7) {
        const unsigned char c = static_cast<unsigned char>(*at++);
        n |= std::size_t(c & 0x7F) << shift;
        if (!(c & 0x80)) return n;
    }
}

std::size_t TextBytes(std::string_view text) { return LengthBytes(text.size()) + text.size(); }

char* PutText(char* at, std::string_view text)
{
    at = PutLength(at, text.size());
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

std::string_view GetText(const char*& at)
{
    const std::size_t n = GetLength(at);
    const std::string_view text(at, n);
    at += n;
    return text;
}

}  // namespace

void TWordRows::Add(const TWordRow& row)
{
    // The member vector is reused, so its capacity carries over from row to row.
    Values.assign(row.Values.begin(), row.Values.end());
    Add(row, Values);
}

void TWordRows::Add(const TWordRow& row, const std::vector<std::string_view>& values)
{
    // Packed straight into the block: the row's size first, then its texts.
    std::size_t size = TextBytes(row.Where) + LengthBytes(row.Line) + TextBytes(row.Key) +
                       TextBytes(row.LastChange) + TextBytes(row.Count) + 1 + LengthBytes(values.size());
    for (const std::string_view value : values) size += TextBytes(value);
    // `size` leaves out its own length prefix; `need` includes it.
    const std::size_t need = LengthBytes(size) + size;
    // A row is never split between blocks. One larger than BlockSize gets a block of its own size,
    // and the next row then starts another, as Used is already past the limit.
    if (Blocks.empty() || Used.back() + need > BlockSize) {
        // Not cleared first: only what rows fill is ever touched.
        Blocks.push_back(std::unique_ptr<char[]>(new char[std::max(BlockSize, need)]));
        Used.push_back(0);
    }
    char* at = PutLength(Blocks.back().get() + Used.back(), size);
    at = PutText(at, row.Where);
    at = PutLength(at, row.Line);
    at = PutText(at, row.Key);
    at = PutText(at, row.LastChange);
    at = PutText(at, row.Count);
    *at++ = row.Deleted ? '*' : ' ';
    at = PutLength(at, values.size());
    for (const std::string_view value : values) at = PutText(at, value);
    Used.back() += need;
    ++Count;
}

void TWordRows::Append(TWordRows&& other)
{
    // Only the block pointers move, so views into the other list's rows stay valid. Later rows may
    // fill up the last block taken over.
    for (std::size_t b = 0; b < other.Blocks.size(); ++b) {
        Blocks.push_back(std::move(other.Blocks[b]));
        Used.push_back(other.Used[b]);
    }
    Count += other.Count;
    other.Blocks.clear();
    other.Used.clear();
    other.Count = 0;
}

void TWordRows::ForEach(const std::function<void(const TWordRowView& row)>& visit) const
{
    for (std::size_t b = 0; b < Blocks.size(); ++b) ForEachIn(b, visit);
}

void TWordRows::ForEachIn(std::size_t b, const std::function<void(const TWordRowView& row)>& visit) const
{
    TWordRowView row;
    const char* at = Blocks[b].get();
    const char* end = at + Used[b];
    while (at < end) {
        const std::size_t size = GetLength(at);
        const char* next = at + size;
        row.Where = GetText(at);
        row.Line = static_cast<unsigned>(GetLength(at));
        row.Key = GetText(at);
        row.LastChange = GetText(at);
        row.Count = GetText(at);
        row.Deleted = *at++ == '*';
        // Resizing keeps the capacity, so rows with equal numbers of values allocate once per
        // call.
        row.Values.resize(GetLength(at));
        for (std::string_view& value : row.Values) value = GetText(at);
        visit(row);
        // Goes by the stored size, not by where the last field ended.
        at = next;
    }
}
