#include "platform/codepage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <system_error>

#include "platform/number.h"
#include "platform/utf8.h"

namespace {

const char* const ReplacementCharacter = "\xEF\xBF\xBD";

// Decodes one UTF-8 sequence at text[i]; advances i. Returns U+FFFD for a
// malformed sequence (one byte consumed).
char32_t decodeUtf8(std::string_view text, std::size_t& i)
{
    const TUtf8Sequence sequence = DecodeUtf8(text, i);
    if (sequence.Length == 0) {
        ++i;
        return 0xFFFD;
    }
    i += sequence.Length;
    return sequence.Code;
}

// The name the system's converter (iconv) knows the code page by: "CP1251",
// "ISO-8859-5".
std::string ConverterName(unsigned number)
{
    char name[16];
    if (number > 28590 && number < 28600)
        std::snprintf(name, sizeof name, "ISO-8859-%u", number - 28590);
    else
        std::snprintf(name, sizeof name, "CP%u", number);
    return name;
}

// The UTF-8 form of one byte of the code page, or "" when iconv has none.
std::string convertByte(iconv_t converter, unsigned char byte)
{
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1))
        return {};
    return std::string(out, sizeof out - outLeft);
}

}  // namespace

TCodePage::TCodePage(unsigned number) : CodePageNumber(number)
{
    if (IsUtf8()) {
        for (unsigned b = 0; b < 0x80; ++b) ByteText[b] = std::string(1, static_cast<char>(b));
        for (unsigned b = 0x80; b < 256; ++b) ByteText[b] = ReplacementCharacter;
        return;
    }
    // The whole code page is converted once, so that every later conversion
    // is a table look-up: opening a table of 65,535 records converts every
    // translation for its width.
    iconv_t converter = iconv_open("UTF-8", ConverterName(number).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        CodePageNumber = 1252;
        converter = iconv_open("UTF-8", "CP1252");
    }
    for (unsigned b = 0; b < 256; ++b) {
        std::string text;
        if (b < 0x80)
            text = std::string(1, static_cast<char>(b));
        else if (converter != reinterpret_cast<iconv_t>(-1))
            text = convertByte(converter, static_cast<unsigned char>(b));
        if (text.empty() && b != 0) text = ReplacementCharacter;
        ByteText[b] = text;
        if (text != ReplacementCharacter && b != 0) {
            std::size_t i = 0;
            CharByte.emplace(decodeUtf8(text, i), static_cast<unsigned char>(b));
        }
    }
    if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
}

std::string TCodePage::ToUtf8(std::string_view bytes) const
{
    if (IsUtf8()) {
        // Only well-formed sequences pass; a field cut inside a character by
        // another tool shows U+FFFD there.
        std::string text;
        text.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size();) {
            const std::size_t length = DecodeUtf8(bytes, i).Length;
            if (length == 0)
                text += ReplacementCharacter;
            else
                text.append(bytes.substr(i, length));
            i += length == 0 ? 1 : length;
        }
        return text;
    }
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) text += ByteText[static_cast<unsigned char>(c)];
    return text;
}

std::string TCodePage::FromUtf8(const std::string& utf8) const
{
    if (IsUtf8()) return utf8;
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            bytes += utf8[i++];
            continue;
        }
        const auto found = CharByte.find(decodeUtf8(utf8, i));
        bytes += found != CharByte.end() ? static_cast<char>(found->second) : static_cast<char>(Unmappable);
    }
    return bytes;
}

unsigned AnsiCodePageForLanguage(const std::string& language)
{
    const std::string l = language.substr(0, 2);
    for (const char* cyrillic : {"ru", "uk", "be", "bg", "sr", "mk"})
        if (l == cyrillic) return 1251;
    for (const char* central : {"pl", "cs", "sk", "hu", "hr", "sl", "ro"})
        if (l == central) return 1250;
    if (l == "el") return 1253;
    if (l == "tr") return 1254;
    return 1252;
}

namespace {

// The dBASE language-driver bytes that name a code page. The first byte of
// each code page is the one dBASE tools write; the later ones are read too.
constexpr struct {
    unsigned char Driver;
    unsigned CodePage;
} LanguageDrivers[] = {
    {0x03, 1252}, {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253},
    {0x01, 437},  {0x02, 850},  {0x26, 866},  {0x57, 1252}, {0x65, 866},
};

}  // namespace

unsigned CodePageOfLanguageDriver(unsigned char driver)
{
    for (const auto& entry : LanguageDrivers)
        if (entry.Driver == driver) return entry.CodePage;
    return 0;
}

unsigned char LanguageDriverOfCodePage(unsigned codePage)
{
    for (const auto& entry : LanguageDrivers)
        if (entry.CodePage == codePage) return entry.Driver;
    return 0;
}

std::string CodePageSourceName(TCodePageSource source)
{
    switch (source) {
    case TCodePageSource::Setting: return "the setting \"Code Page\"";
    case TCodePageSource::CodePageFile: return "the .cpg file";
    case TCodePageSource::LanguageDriver: return "the table's language byte";
    case TCodePageSource::Locale: return "the user's language";
    }
    return {};
}

unsigned CodePageOfName(std::string_view name)
{
    std::string text;
    for (const char c : name)
        if (!std::isspace(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A byte-order mark some editors put before the name.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (text == "UTF8") return Utf8CodePage;
    unsigned offset = 0;
    for (const char* prefix : {"ISO8859", "8859"})
        if (text.rfind(prefix, 0) == 0) {
            text.erase(0, std::char_traits<char>::length(prefix));
            offset = 28590;
            break;
        }
    if (offset == 0)
        for (const char* prefix : {"WINDOWS", "ANSI", "OEM", "CP", "WIN"})
            if (text.rfind(prefix, 0) == 0) {
                text.erase(0, std::char_traits<char>::length(prefix));
                break;
            }
    const std::optional<unsigned> read = text.size() > 5 ? std::nullopt : DecimalNumber(text);
    if (!read) return 0;
    const unsigned number = *read;
    if (offset != 0) return number >= 1 && number <= 9 ? offset + number : 0;
    return number;
}

std::string CodePageFileOf(const std::string& tablePath)
{
    namespace fs = std::filesystem;
    const fs::path table(tablePath);
    const fs::path exact = fs::path(table).replace_extension(".cpg");
    std::error_code error;
    if (fs::is_regular_file(exact, error)) return exact.string();
    // Tools of other systems write CPG or Cpg.
    std::string wanted = exact.filename().string();
    std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const fs::path folder = table.has_parent_path() ? table.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name == wanted && it->is_regular_file(error)) return it->path().string();
    }
    return {};
}

std::string ReadCodePageFile(const std::string& tablePath)
{
    const std::string path = CodePageFileOf(tablePath);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // A name is short; a large file by that name is no code page file.
    char buffer[64] = {};
    in.read(buffer, sizeof buffer - 1);
    line.assign(buffer, static_cast<std::size_t>(in.gcount()));
    return line.substr(0, line.find_first_of("\r\n"));
}

namespace {

// Whether the text of the code page can be shown: UTF-8, or one the
// system's converter knows.
bool CanConvert(unsigned number)
{
    if (number == Utf8CodePage) return true;
    const iconv_t converter = iconv_open("UTF-8", ConverterName(number).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(converter);
    return true;
}

}  // namespace

bool IsMultiByteCodePage(unsigned number)
{
    if (number == Utf8CodePage) return true;
    // The Windows numbers of the multi-byte code pages, also those the
    // system's converter does not know by that number.
    static constexpr unsigned multiByte[] = {932,   936,   949,   950,   1200,  1201,  1361,  12000,
                                             12001, 20932, 20936, 20949, 50220, 50221, 50222, 50225,
                                             50227, 50229, 51932, 51936, 51949, 52936, 54936, 65000};
    if (std::find(std::begin(multiByte), std::end(multiByte), number) != std::end(multiByte)) return true;
    // Any other: a byte that starts a longer sequence is incomplete alone.
    const iconv_t converter = iconv_open("UTF-8", ConverterName(number).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    bool incomplete = false;
    for (unsigned b = 0x80; b < 0x100 && !incomplete; ++b) {
        char in[1] = {static_cast<char>(b)};
        char out[8];
        char* inPointer = in;
        char* outPointer = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        incomplete =
            iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1) &&
            errno == EINVAL;
    }
    iconv_close(converter);
    return incomplete;
}

TCodePageChoice ChooseCodePage(const std::string& setting, const std::string& codePageFile,
                               unsigned char languageDriver, const std::string& language)
{
    // A source whose text names no code page this system can convert counts
    // as absent.
    const auto named = [](unsigned number) {
        return number > 0 && (CanConvert(number) || IsMultiByteCodePage(number));
    };
    if (const unsigned number = CodePageOfName(setting); named(number))
        return {number, TCodePageSource::Setting, {}};
    if (const unsigned number = CodePageOfName(codePageFile); named(number))
        return {number, TCodePageSource::CodePageFile, {}};
    if (const unsigned fromDriver = CodePageOfLanguageDriver(languageDriver))
        return {fromDriver, TCodePageSource::LanguageDriver, {}};
    return {AnsiCodePageForLanguage(language), TCodePageSource::Locale, {}};
}
