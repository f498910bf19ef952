#include "database/newtable.h"

#include <cerrno>
#include <filesystem>
#include <vector>

#include "database/dbfheader.h"
#include "database/recordlayout.h"
#include "platform/codepage.h"
#include "platform/replacefile.h"

namespace {

struct TField {
    std::string Name;
    char Type;
    std::uint32_t Width;
};

void Put16(std::string& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

std::string CodePageFileText(unsigned codePage)
{
    return codePage == Utf8CodePage ? std::string("UTF-8") : std::to_string(codePage);
}

}  // namespace

std::string NewTableBytes(const TNewTable& table, const std::chrono::year_month_day& today)
{
    const auto fits = [](std::uint32_t width, bool optional) {
        return (optional && width == 0) || (width >= 1 && width <= TNewTable::WidestField);
    };
    if (table.Translations < 1 || table.Translations > TNewTable::MostTranslations ||
        !fits(table.WordWidth, false) || !fits(table.TranslationWidth, false) ||
        !fits(table.PartWidth, true) || !fits(table.TranscriptWidth, true) || !fits(table.ThirdWidth, true) ||
        (table.CodePage != Utf8CodePage && table.CodePage != 1251 && table.CodePage != 1252) || !today.ok())
        return {};

    std::vector<TField> fields{{"WORD", 'C', table.WordWidth}};
    if (table.PartWidth) fields.push_back({"PART", 'C', table.PartWidth});
    if (table.TranscriptWidth) fields.push_back({"TRANSCRIPT", 'C', table.TranscriptWidth});
    if (table.ThirdWidth) fields.push_back({"THIRDLANG", 'C', table.ThirdWidth});
    for (std::uint32_t i = 1; i <= table.Translations; ++i)
        fields.push_back({"TRANS" + std::to_string(i), 'C', table.TranslationWidth});
    fields.push_back({"LASTCHANGE", 'D', LastChangeWidth});
    fields.push_back({"COUNT", 'N', CountWidth});

    std::uint32_t recordLength = 1;
    for (const TField& field : fields) recordLength += field.Width;
    const std::uint32_t headerLength =
        std::uint32_t(DbfHeader::Size + fields.size() * DbfDescriptor::Size + 1);

    std::string bytes(headerLength, '\0');
    bytes[DbfHeader::Version] = 0x03;
    bytes[DbfHeader::Date] = static_cast<char>(int(today.year()) - 1900);
    bytes[DbfHeader::Date + 1] = static_cast<char>(unsigned(today.month()));
    bytes[DbfHeader::Date + 2] = static_cast<char>(unsigned(today.day()));
    Put16(bytes, DbfHeader::HeaderLength, headerLength);
    Put16(bytes, DbfHeader::RecordLength, recordLength);
    bytes[DbfHeader::LanguageDriver] = static_cast<char>(LanguageDriverOfCodePage(table.CodePage));
    std::size_t at = DbfHeader::Size;
    for (const TField& field : fields) {
        bytes.replace(at + DbfDescriptor::Name, field.Name.size(), field.Name);
        bytes[at + DbfDescriptor::Type] = field.Type;
        bytes[at + DbfDescriptor::Length] = static_cast<char>(field.Width);
        at += DbfDescriptor::Size;
    }
    bytes[at] = static_cast<char>(DbfTerminator);
    bytes.push_back(0x1A);
    return bytes;
}

int WriteNewTable(const std::string& path, const TNewTable& table, const std::chrono::year_month_day& today)
{
    const std::string bytes = NewTableBytes(table, today);
    if (bytes.empty()) return EINVAL;
    // The .cpg first: a table never stands without the file that names
    // its code page (one left by an older table of that name would name
    // another).
    std::string sidecar = CodePageFileOf(path);
    if (sidecar.empty()) sidecar = std::filesystem::path(path).replace_extension(".cpg").string();
    if (const int error = ReplaceFile(sidecar, CodePageFileText(table.CodePage) + "\n", 0644)) return error;
    return ReplaceFile(path, bytes, 0644);
}
