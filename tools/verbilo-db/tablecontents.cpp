#include "tools/verbilo-db/tablecontents.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "database/dbfile.h"
#include "options/options.h"
#include "platform/codepage.h"
#include "tools/verbilo-db/consolehost.h"
#include "tools/verbilo-db/wordlist.h"

namespace {

std::string FieldBytes(const char* field, std::uint32_t length)
{
    std::string text(field, length);
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

bool ReadTableContents(const std::string& path, unsigned codePage, const std::string& settingsPath,
                       TTableContents& contents, std::ostream& err)
{
    const int probe = ::open(path.c_str(), O_RDWR);
    if (probe < 0) {
        const int why = errno;
        err << ConsoleText(CannotOpenMessage) << '\n' << path << ": " << std::strerror(why) << '\n';
        return false;
    }
    ::close(probe);

    // The table is only read, never drilled: of the settings only the code
    // page counts.
    const TIniFile settings(settingsPath);
    TOptions options(settings);
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    options.DatabaseFile = character(absolute.string().c_str());
    TConsoleHost host(err);
    TDBFile table(options, host);
    if (!table.IsOpen()) {
        if (!host.Reported()) err << ConsoleText(CannotOpenMessage) << '\n';
        return false;
    }

    // A code page asked for on the command line is refused as one a table
    // names would be: its characters cannot be taken a byte at a time.
    if (codePage != 0 && codePage != Utf8CodePage && IsMultiByteCodePage(codePage)) {
        err << "verbilo-db export: --codepage " << codePage
            << " stores characters in more than one byte; a single-byte code page such as 1251 or "
               "1252, or UTF-8 (65001), can be read\n";
        return false;
    }
    contents.CodePage = codePage ? codePage : table.CodePage().Number;
    const TCodePage page(contents.CodePage);
    contents.HasPart = options.PartOfSpeech;
    contents.HasTranscript = options.Transcription;
    contents.HasThird = options.ThirdLanguage;
    const TDBLayout& layout = table.Layout();
    const auto fieldName = [&layout](std::uint32_t index) {
        const std::string& name = layout.FieldNames[index];
        return FieldBytes(name.data(), static_cast<std::uint32_t>(name.size()));
    };
    std::uint32_t field = 0;
    contents.WordName = fieldName(field++);
    field += contents.HasPart + contents.HasTranscript + contents.HasThird;
    for (std::uint32_t k = 0; k < layout.TranslationCount; ++k)
        contents.TranslationNames.push_back(fieldName(field++));

    const bool read = table.ForEachRecord([&](const TDBFile::TRecordView& record) {
        TTableRecord entry;
        entry.Deleted = record.Deleted;
        const char* at = record.Bytes + 1;
        const auto take = [&](std::uint32_t length) {
            const std::string text = page.ToUtf8(FieldBytes(at, length));
            at += length;
            return text;
        };
        entry.Word = take(layout.WordLength);
        if (contents.HasPart) entry.Part = take(layout.PartLength);
        if (contents.HasTranscript) entry.Transcript = take(layout.TranscriptLength);
        if (contents.HasThird) entry.Third = take(layout.ThirdLength);
        for (std::uint32_t k = 0; k < layout.TranslationCount; ++k)
            entry.Translations.push_back(take(layout.TranslationLength));
        entry.LastChange = DbaseDate(std::string(at, 8));
        const std::string count = FieldBytes(at + 8, 2);
        const std::size_t digits = count.find_first_not_of(' ');
        if (digits != std::string::npos) entry.Count = std::to_string(std::max(0L, std::atol(count.c_str())));
        contents.Records.push_back(std::move(entry));
    });
    if (!read) {
        err << path << ": the records cannot be read\n";
        return false;
    }
    return true;
}
