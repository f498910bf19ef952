/*
 * Builds a dBASE III table as bytes in memory: first the header and field descriptors for a known
 * number of records, then one record at a time at the end of a string. Both take the record length
 * from the same function, so the length in the header and the bytes of a record agree. A table
 * over the limits or a value longer than its field throws std::length_error.
 */
#include "tools/verbilo-db/dbfwriter.h"

#include <array>
#include <cstring>
#include <stdexcept>

#include "database/dbfheader.h"

namespace {

void Put16(char* at, std::size_t value)
{
    // A value that does not fit would be written cut off: a table whose
    // header no tool reads right.
    if (value > 0xFFFF) throw std::length_error("a dBASE header value over 65535");
    // The low byte comes first: 0x1234 is written as 34 12.
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32(char* at, std::uint32_t value)
{
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}

}  // namespace

std::size_t DbfRecordLength(const std::vector<TDbfField>& fields)
{
    std::size_t length = 1;
    for (const TDbfField& field : fields) length += field.Length;
    return length;
}

std::string DbfHeaderBytes(const std::vector<TDbfField>& fields, std::uint32_t recordCount,
                           unsigned char languageDriver, std::chrono::year_month_day lastUpdate)
{
    if (fields.size() > MaximumFieldCount || DbfRecordLength(fields) > MaximumRecordLength)
        throw std::length_error("a dBASE table over the limits of its header");
    std::array<char, DbfHeader::Size> header{};
    header[DbfHeader::Version] = 0x03;  // dBASE III without memo
    // The year takes one byte, counted from 1900: 2024 is stored as 124.
    header[DbfHeader::Date] = static_cast<char>(static_cast<int>(lastUpdate.year()) - 1900);
    header[DbfHeader::Date + 1] = static_cast<char>(static_cast<unsigned>(lastUpdate.month()));
    header[DbfHeader::Date + 2] = static_cast<char>(static_cast<unsigned>(lastUpdate.day()));
    Put32(&header[DbfHeader::RecordCount], recordCount);
    // Within the field limit this is at most 32 + 32 × 255 + 1 = 8193, so it fits its 16 bits.
    Put16(&header[DbfHeader::HeaderLength], DbfHeader::Size + DbfDescriptor::Size * fields.size() + 1);
    Put16(&header[DbfHeader::RecordLength], DbfRecordLength(fields));
    header[DbfHeader::LanguageDriver] = static_cast<char>(languageDriver);
    std::string out(header.data(), header.size());

    for (const TDbfField& field : fields) {
        std::array<char, DbfDescriptor::Size> descriptor{};
        // The descriptor starts as zeros and the copy stops one byte short of the room, so the
        // name stays closed by a zero.
        field.Name.copy(&descriptor[DbfDescriptor::Name], DbfDescriptor::NameSize - 1);
        descriptor[DbfDescriptor::Type] = field.Type;
        descriptor[DbfDescriptor::Length] = static_cast<char>(field.Length);
        descriptor[DbfDescriptor::Decimals] = static_cast<char>(field.Decimals);
        out.append(descriptor.data(), descriptor.size());
    }
    out += static_cast<char>(DbfTerminator);
    return out;
}

void AppendDbfRecord(std::string& out, const std::vector<TDbfField>& fields,
                     const std::vector<std::string_view>& values, bool deleted)
{
    // The whole record blank first, then each value copied into its place.
    std::size_t at = out.size();
    out.resize(at + DbfRecordLength(fields), ' ');
    if (deleted) out[at] = '*';
    ++at;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        // Fields beyond the last value given stay blank.
        const std::string_view value = f < values.size() ? values[f] : std::string_view();
        const std::size_t length = fields[f].Length;
        if (value.size() > length) throw std::length_error("a value longer than its dBASE field");
        // A 7 in a number field of length 2 goes one byte in and gives " 7". Empty values are
        // passed over because their data pointer may be null, which memcpy must not be given.
        if (!value.empty())
            std::memcpy(&out[at + (fields[f].Type == 'N' ? length - value.size() : 0)], value.data(),
                        value.size());
        at += length;
    }
}
