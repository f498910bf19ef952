#include "platform/codepage.h"

#include <cstdio>
#include <iconv.h>

namespace {

const char* const ReplacementCharacter = "\xEF\xBF\xBD";

// Decodes one UTF-8 sequence at text[i]; advances i. Returns U+FFFD for a
// malformed sequence (one byte consumed).
char32_t decodeUtf8(const std::string& text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    unsigned length = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (unsigned k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    i += length;
    return code;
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

} // namespace

TCodePage::TCodePage(unsigned number) : CodePageNumber(number)
{
    // The whole code page is converted once, so that every later conversion
    // is a table look-up: opening a table of 65,535 records converts every
    // translation for its width.
    char name[16];
    std::snprintf(name, sizeof name, "CP%u", number);
    iconv_t converter = iconv_open("UTF-8", name);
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
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) text += ByteText[static_cast<unsigned char>(c)];
    return text;
}

std::string TCodePage::FromUtf8(const std::string& utf8) const
{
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

unsigned ChooseCodePage(const std::string& setting, unsigned char languageDriver,
                        const std::string& language)
{
    // A setting that is not a plain positive number counts as absent.
    unsigned number = 0;
    bool digits = !setting.empty();
    for (const char c : setting) {
        if (c < '0' || c > '9' || number > 100000) {
            digits = false;
            break;
        }
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (digits && number > 0) return number;
    if (const unsigned fromDriver = CodePageOfLanguageDriver(languageDriver)) return fromDriver;
    return AnsiCodePageForLanguage(language);
}

