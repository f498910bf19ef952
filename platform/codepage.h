#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

// The code page number of UTF-8, as Windows and the .cpg files name it.
inline constexpr unsigned Utf8CodePage = 65001;

// The word table keeps the text of one code page, single-byte or UTF-8; the
// widgets work in Unicode. A TCodePage converts between the two at the widget
// boundary, so everything inside the core stays bytes, compared byte for byte.
class TCodePage {
public:
    // A code page number such as 1251 or 65001; an unknown one falls back to
    // 1252.
    explicit TCodePage(unsigned number = 1252);

    unsigned Number() const { return CodePageNumber; }
    // A character may take more than one byte.
    bool IsUtf8() const { return CodePageNumber == Utf8CodePage; }

    // Stored bytes to UTF-8. A byte the code page leaves undefined (or, in
    // UTF-8, a malformed sequence) shows as U+FFFD.
    std::string ToUtf8(std::string_view bytes) const;
    // UTF-8 to stored bytes, one byte per character (UTF-8 stays as it is).
    // A character the code page cannot hold becomes Unmappable.
    std::string FromUtf8(const std::string& utf8) const;

    // The UTF-8 form of one byte (of a single-byte code page).
    const std::string& Utf8Of(unsigned char byte) const { return ByteText[byte]; }

    // What a typed character without a place in the code page turns into.
    // Control byte 0x1A (SUB, "substitute") is the traditional mark for
    // exactly this; dBASE tools never store control bytes in character
    // fields, so a typed text holding it equals no stored translation and
    // the search matchers, which treat only '*' and '?' specially, find
    // nothing for it either.
    static constexpr unsigned char Unmappable = 0x1A;

private:
    unsigned CodePageNumber;
    std::array<std::string, 256> ByteText;
    std::unordered_map<char32_t, unsigned char> CharByte;
};

// The code page that Windows uses as its ANSI code page for a user whose
// language is the given ISO 639-1 code ("ru", "pl", ...).
unsigned AnsiCodePageForLanguage(const std::string& language);

// The code page that a dBASE language-driver byte (header offset 29) names;
// 0 when the byte names none.
unsigned CodePageOfLanguageDriver(unsigned char driver);
// The language-driver byte a table of that code page is written with; 0
// for a code page no byte names.
unsigned char LanguageDriverOfCodePage(unsigned codePage);

// Where the code page of a table came from, in the order they are asked.
enum class TCodePageSource { Setting, CodePageFile, LanguageDriver, Locale };

struct TCodePageChoice {
    unsigned Number = 1252;
    TCodePageSource Source = TCodePageSource::Locale;
    // The .cpg file that named it, when that was the source.
    std::string File;
};

// Whether the code page stores some characters in more than one byte
// (Shift-JIS 932, GBK 936, Korean 949, Big5 950, ...). UTF-8 (65001)
// counts as one of them here: it is read by its own rules.
bool IsMultiByteCodePage(unsigned number);

// How `verbilo-db check` names a source: "the setting \"Code Page\"", ...
std::string CodePageSourceName(TCodePageSource source);

// The code page a name stands for, as GDAL, QGIS, shapelib and ESRI tools
// write it into a .cpg file or a user types it: "1251", "CP1251",
// "ANSI 1251", "windows-1251", "UTF-8", "65001", "ISO-8859-5", "88595".
// Letter case and surrounding blanks do not matter; 0 when it names none.
unsigned CodePageOfName(std::string_view name);

// The sidecar file that names a table's code page: the table's name with the
// extension .cpg in any letter case, in the table's folder; "" when there is
// none. An exact ".cpg" wins over other spellings.
std::string CodePageFileOf(const std::string& tablePath);
// The first line of that file, "" when there is none.
std::string ReadCodePageFile(const std::string& tablePath);

// The code page of a table, first source that names one wins: the setting,
// the .cpg file's text, the language-driver byte, the user's language. A
// source that names a code page this system cannot convert counts as
// absent; a multi-byte one is chosen as named, for its reader to refuse.
// Only the decision made when a table is opened asks this.
TCodePageChoice ChooseCodePage(const std::string& setting, const std::string& codePageFile,
                               unsigned char languageDriver, const std::string& language);
