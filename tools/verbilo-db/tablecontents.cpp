#include "tools/verbilo-db/tablecontents.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "database/dbfile.h"
#include "options/options.h"
#include "platform/codepage.h"
#include "platform/utf8.h"
#include "tools/verbilo-db/consolehost.h"
#include "tools/verbilo-db/wordlist.h"

namespace {

// A field's text as the program reads it: up to a NUL, trailing blanks
// dropped.
std::string FieldBytes(const char* field, std::uint32_t length)
{
    if (const void* nul = std::memchr(field, '\0', length))
        length = static_cast<std::uint32_t>(static_cast<const char*>(nul) - field);
    while (length > 0 && field[length - 1] == ' ') --length;
    return std::string(field, length);
}

// What in a field's bytes is no character of the code page: the first
// byte the code page leaves undefined, or that starts no whole UTF-8
// character; empty when every byte is one.
std::string NoCharacter(const TCodePage& page, const std::array<bool, 256>& undefined,
                        const std::string& bytes)
{
    char name[96];
    if (page.IsUtf8()) {
        for (std::size_t i = 0; i < bytes.size();) {
            const std::size_t length = DecodeUtf8(bytes, i).Length;
            if (length == 0) {
                std::snprintf(name, sizeof name, "byte %zu (0x%02X) starts no whole UTF-8 character", i + 1,
                              static_cast<unsigned char>(bytes[i]));
                return name;
            }
            i += length;
        }
        return {};
    }
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (undefined[static_cast<unsigned char>(bytes[i])]) {
            std::snprintf(name, sizeof name, "byte %zu (0x%02X) is no character of code page %u", i + 1,
                          static_cast<unsigned char>(bytes[i]), page.Number());
            return name;
        }
    return {};
}

}  // namespace

bool ReadTableContents(const std::string& path, unsigned codePage, const std::string& settingsPath,
                       TTableContents& contents, std::ostream& err,
                       const std::function<void(const TTableRecord&)>& visit)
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

    // The names of the fields as messages give them.
    std::vector<std::string> names;
    const std::uint32_t textFields =
        1 + contents.HasPart + contents.HasTranscript + contents.HasThird + layout.TranslationCount;
    for (std::uint32_t f = 0; f < textFields && f < layout.FieldNames.size(); ++f)
        names.push_back(fieldName(f));
    // The bytes the code page leaves undefined, which the program shows as U+FFFD.
    std::array<bool, 256> undefined{};
    for (unsigned b = 0x80; b < 0x100 && !page.IsUtf8(); ++b)
        undefined[b] = page.Utf8Of(static_cast<unsigned char>(b)) == "\xEF\xBF\xBD";
    TTableRecord entry;
    std::size_t number = 0;
    const bool read = table.ForEachRecord([&](const TDBFile::TRecordView& record) {
        entry.Deleted = record.Deleted;
        entry.Number = ++number;
        entry.Problem.clear();
        const char* at = record.Bytes + 1;
        std::uint32_t field = 0;
        const auto take = [&](std::string& text, std::uint32_t length) {
            const std::string bytes = FieldBytes(at, length);
            text = page.ToUtf8(bytes);
            if (entry.Problem.empty()) {
                const std::string bad = NoCharacter(page, undefined, bytes);
                if (!bad.empty())
                    entry.Problem = "field " + (field < names.size() ? names[field] : "?") + ": " + bad;
            }
            at += length;
            ++field;
        };
        take(entry.Word, layout.WordLength);
        if (contents.HasPart) take(entry.Part, layout.PartLength);
        if (contents.HasTranscript) take(entry.Transcript, layout.TranscriptLength);
        if (contents.HasThird) take(entry.Third, layout.ThirdLength);
        entry.Translations.resize(layout.TranslationCount);
        for (std::uint32_t k = 0; k < layout.TranslationCount; ++k)
            take(entry.Translations[k], layout.TranslationLength);
        entry.LastChange = DbaseDate(std::string(at, 8));
        // COUNT as the program reads it: blanks, a sign, digits.
        const std::string count = FieldBytes(at + 8, 2);
        entry.Count = count.find_first_not_of(' ') == std::string::npos
                          ? std::string()
                          : std::to_string(std::atol(count.c_str()));
        visit(entry);
    });
    if (!read) {
        err << path << ": the records cannot be read\n";
        return false;
    }
    return true;
}
