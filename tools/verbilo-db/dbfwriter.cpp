#include "tools/verbilo-db/dbfwriter.h"

#include <array>
#include <cstdint>

namespace {

void Put16(std::array<char, 32>& block, std::size_t at, unsigned value)
{
    block[at] = static_cast<char>(value & 0xFF);
    block[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

void WriteDbf(std::ostream& out, const std::vector<TDbfField>& fields,
              const std::vector<std::vector<std::string>>& records, unsigned char languageDriver,
              std::chrono::year_month_day lastUpdate)
{
    unsigned recordLength = 1;
    for (const TDbfField& field : fields)
        recordLength += field.Length;

    std::array<char, 32> header{};
    header[0] = 0x03;  // dBASE III without memo
    header[1] = static_cast<char>(static_cast<int>(lastUpdate.year()) - 1900);
    header[2] = static_cast<char>(static_cast<unsigned>(lastUpdate.month()));
    header[3] = static_cast<char>(static_cast<unsigned>(lastUpdate.day()));
    const auto count = static_cast<std::uint32_t>(records.size());
    for (unsigned k = 0; k < 4; ++k)
        header[4 + k] = static_cast<char>((count >> (8 * k)) & 0xFF);
    Put16(header, 8, 32 + 32 * static_cast<unsigned>(fields.size()) + 1);
    Put16(header, 10, recordLength);
    header[29] = static_cast<char>(languageDriver);
    out.write(header.data(), header.size());

    for (const TDbfField& field : fields) {
        std::array<char, 32> descriptor{};
        field.Name.copy(descriptor.data(), 10);
        descriptor[11] = field.Type;
        descriptor[16] = static_cast<char>(field.Length);
        descriptor[17] = static_cast<char>(field.Decimals);
        out.write(descriptor.data(), descriptor.size());
    }
    out.put(0x0D);

    for (const std::vector<std::string>& record : records) {
        out.put(' ');
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const std::string& value = f < record.size() ? record[f] : std::string();
            const std::string fill(fields[f].Length - value.size(), ' ');
            if (fields[f].Type == 'N')
                out << fill << value;
            else
                out << value << fill;
        }
    }
    out.put(0x1A);
}
