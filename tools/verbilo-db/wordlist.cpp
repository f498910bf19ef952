#include "tools/verbilo-db/wordlist.h"

#include "platform/number.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

bool Digits(const std::string& text, std::size_t from, std::size_t count)
{
    if (from + count > text.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

bool ValidDate(const std::string& year, const std::string& month, const std::string& day)
{
    const std::chrono::year_month_day date{
        std::chrono::year(static_cast<int>(DecimalNumber(year).value_or(0))),
        std::chrono::month(DecimalNumber(month).value_or(0)),
        std::chrono::day(DecimalNumber(day).value_or(0))};
    return date.ok();
}

}  // namespace

std::string ReadSourceFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    // Read at its size, once: a large file is never held twice.
    std::string text(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.gcount() != static_cast<std::streamsize>(text.size()))
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    return text;
}

std::string DbaseDate(const std::string& text)
{
    std::string year, month, day;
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
    return ValidDate(year, month, day) ? year + month + day : std::string();
}

std::string IsoDate(const std::string& dbaseDate)
{
    if (dbaseDate.size() != 8 || !Digits(dbaseDate, 0, 8) ||
        !ValidDate(dbaseDate.substr(0, 4), dbaseDate.substr(4, 2), dbaseDate.substr(6, 2)))
        return {};
    return dbaseDate.substr(0, 4) + "-" + dbaseDate.substr(4, 2) + "-" + dbaseDate.substr(6, 2);
}

namespace {

constexpr std::size_t BlockSize = 1 << 20;

void PutLength(std::string& out, std::size_t n)
{
    while (n >= 0x80) {
        out += static_cast<char>(0x80 | (n & 0x7F));
        n >>= 7;
    }
    out += static_cast<char>(n);
}

std::size_t GetLength(const char*& at)
{
    std::size_t n = 0;
    for (unsigned shift = 0;; shift += 7) {
        const unsigned char c = static_cast<unsigned char>(*at++);
        n |= std::size_t(c & 0x7F) << shift;
        if (!(c & 0x80)) return n;
    }
}

void PutText(std::string& out, const std::string& text)
{
    PutLength(out, text.size());
    out += text;
}

void GetText(const char*& at, std::string& text)
{
    const std::size_t n = GetLength(at);
    text.assign(at, n);
    at += n;
}

}  // namespace

void TWordRows::Add(const TWordRow& row)
{
    std::string packed;
    PutText(packed, row.Where);
    PutText(packed, row.Key);
    PutText(packed, row.LastChange);
    PutText(packed, row.Count);
    packed += row.Deleted ? '*' : ' ';
    PutLength(packed, row.Values.size());
    for (const std::string& value : row.Values) PutText(packed, value);
    std::string size;
    PutLength(size, packed.size());
    const std::size_t need = size.size() + packed.size();
    if (Blocks.empty() || Used.back() + need > BlockSize) {
        // Not cleared first: only what rows fill is ever touched.
        Blocks.push_back(std::unique_ptr<char[]>(new char[std::max(BlockSize, need)]));
        Used.push_back(0);
    }
    char* at = Blocks.back().get() + Used.back();
    std::memcpy(at, size.data(), size.size());
    std::memcpy(at + size.size(), packed.data(), packed.size());
    Used.back() += need;
    ++Count;
}

void TWordRows::ForEach(const std::function<void(const TWordRow& row)>& visit) const
{
    TWordRow row;
    for (std::size_t b = 0; b < Blocks.size(); ++b) {
        const char* at = Blocks[b].get();
        const char* end = at + Used[b];
        while (at < end) {
            const std::size_t size = GetLength(at);
            const char* next = at + size;
            GetText(at, row.Where);
            GetText(at, row.Key);
            GetText(at, row.LastChange);
            GetText(at, row.Count);
            row.Deleted = *at++ == '*';
            row.Values.resize(GetLength(at));
            for (std::string& value : row.Values) GetText(at, value);
            visit(row);
            at = next;
        }
    }
}
