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
#include "tools/verbilo-db/parallel.h"
#include "tools/verbilo-db/wordlist.h"

namespace {

// A field's text as the program reads it: up to a NUL, trailing blanks
// dropped.
std::string_view FieldBytes(const char* field, std::uint32_t length)
{
    if (const void* nul = std::memchr(field, '\0', length))
        length = static_cast<std::uint32_t>(static_cast<const char*>(nul) - field);
    while (length > 0 && field[length - 1] == ' ') --length;
    return std::string_view(field, length);
}

// A single-byte code page's reading of each byte, held so that a field of
// a million records is turned into UTF-8 a byte at a time without a call
// for each (what TCodePage::Utf8Of gives, and U+FFFD is no character).
class TByteTexts {
public:
    explicit TByteTexts(const TCodePage& page)
    {
        for (unsigned b = 0; b < 0x100 && !page.IsUtf8(); ++b) {
            const std::string& text = page.Utf8Of(static_cast<unsigned char>(b));
            TText& entry = Texts[b];
            entry.Length = static_cast<unsigned char>(std::min<std::size_t>(text.size(), sizeof entry.Bytes));
            text.copy(entry.Bytes, entry.Length);
            entry.Undefined = text == "\xEF\xBF\xBD";
        }
    }

    // `bytes` in UTF-8 into `text`; false when some byte is no character.
    bool ToUtf8(std::string_view bytes, std::string& text) const
    {
        text.resize(bytes.size() * sizeof(TText::Bytes));
        char* out = text.data();
        bool defined = true;
        for (const char c : bytes) {
            const TText& entry = Texts[static_cast<unsigned char>(c)];
            std::memcpy(out, entry.Bytes, sizeof entry.Bytes);
            out += entry.Length;
            defined &= !entry.Undefined;
        }
        text.resize(static_cast<std::size_t>(out - text.data()));
        return defined;
    }

private:
    struct TText {
        char Bytes[4] = {};
        unsigned char Length = 0;
        bool Undefined = false;
    };
    std::array<TText, 256> Texts;
};

// What in a field's bytes is no character of the code page: the first
// byte the code page leaves undefined, or that starts no whole UTF-8
// character; empty when every byte is one.
std::string NoCharacter(const TCodePage& page, const std::array<bool, 256>& undefined, std::string_view bytes)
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

// Records are read this many at a time, in slices of this many on each
// thread.
constexpr std::size_t RunRecords = 131072;
constexpr std::size_t SliceRecords = 16384;

bool ReadTable(const std::string& path, unsigned codePage, const std::string& settingsPath,
               TTableContents& contents, std::ostream& err,
               const std::function<void(const TTableRecord&)>& visit, TTableSlices* slices);

}  // namespace

bool ReadTableContents(const std::string& path, unsigned codePage, const std::string& settingsPath,
                       TTableContents& contents, std::ostream& err,
                       const std::function<void(const TTableRecord&)>& visit)
{
    return ReadTable(path, codePage, settingsPath, contents, err, visit, nullptr);
}

bool ReadTableContents(const std::string& path, unsigned codePage, const std::string& settingsPath,
                       TTableContents& contents, std::ostream& err, TTableSlices& slices)
{
    return ReadTable(path, codePage, settingsPath, contents, err, {}, &slices);
}

namespace {

bool ReadTable(const std::string& path, unsigned codePage, const std::string& settingsPath,
               TTableContents& contents, std::ostream& err,
               const std::function<void(const TTableRecord&)>& visit, TTableSlices* slices)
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
    const auto fieldName = [&layout](std::uint32_t index) -> std::string {
        const std::string& name = layout.FieldNames[index];
        return std::string(FieldBytes(name.data(), static_cast<std::uint32_t>(name.size())));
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
    const TByteTexts byteTexts(page);
    // One record's bytes into `entry`.
    const auto convert = [&](const char* bytes, bool deleted, std::size_t number, TTableRecord& entry) {
        entry.Deleted = deleted;
        entry.Number = number;
        entry.Problem.clear();
        const char* at = bytes + 1;
        std::uint32_t field = 0;
        const auto take = [&](std::string& text, std::uint32_t length) {
            const std::string_view bytes = FieldBytes(at, length);
            bool defined = true;
            if (page.IsUtf8())
                text = page.ToUtf8(bytes);
            else
                defined = byteTexts.ToUtf8(bytes, text);
            // UTF-8 is checked as it is read; a single-byte page had its
            // undefined bytes noticed above.
            if (entry.Problem.empty() && (page.IsUtf8() || !defined)) {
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
        entry.LastChange = DbaseDate(std::string_view(at, 8));
        // COUNT as the program reads it: blanks, a sign, digits.
        const std::string_view count = FieldBytes(at + 8, 2);
        char digits[3] = {};
        count.copy(digits, 2);
        entry.Count = count.find_first_not_of(' ') == std::string_view::npos
                          ? std::string()
                          : std::to_string(std::atol(digits));
    };

    bool read = false;
    if (!slices) {
        TTableRecord entry;
        std::size_t number = 0;
        read = table.ForEachRecord([&](const TDBFile::TRecordView& record) {
            convert(record.Bytes, record.Deleted, ++number, entry);
            visit(entry);
        });
    } else {
        // The records' bytes are gathered a run at a time; each slice of a
        // run is read and handed on by one thread.
        const std::size_t recordLength = layout.RecordLength;
        std::string raw;
        std::vector<char> deleted;
        std::vector<std::exception_ptr> errors;
        std::size_t number = 0;
        const auto flush = [&] {
            const std::size_t count = deleted.size();
            if (count == 0) return;
            const std::size_t sliceCount = (count + SliceRecords - 1) / SliceRecords;
            slices->Start(sliceCount);
            InParallel(
                sliceCount,
                [&](std::size_t k) {
                    TTableRecord entry;
                    for (std::size_t r = k * SliceRecords; r < std::min(count, (k + 1) * SliceRecords); ++r) {
                        convert(raw.data() + r * recordLength, deleted[r], number + r + 1, entry);
                        slices->Slice(k, entry);
                    }
                },
                errors);
            RethrowFirst(errors);
            number += count;
            slices->Done();
            raw.clear();
            deleted.clear();
        };
        read = table.ForEachRecord([&](const TDBFile::TRecordView& record) {
            raw.append(record.Bytes, recordLength);
            deleted.push_back(record.Deleted);
            if (deleted.size() == RunRecords) flush();
        });
        if (read) flush();
    }
    if (!read) {
        err << path << ": the records cannot be read\n";
        return false;
    }
    return true;
}

}  // namespace
