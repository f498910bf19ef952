#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

// The word table keeps single-byte text of one code page; the widgets work in
// Unicode. A TCodePage converts between the two at the widget boundary, so
// everything inside the core stays bytes, compared byte for byte.
class TCodePage {
public:
    // A code page number such as 1251; an unknown one falls back to 1252.
    explicit TCodePage(unsigned number = 1252);

    unsigned Number() const { return CodePageNumber; }

    // Stored bytes to UTF-8. A byte the code page leaves undefined shows as
    // U+FFFD.
    std::string ToUtf8(std::string_view bytes) const;
    // UTF-8 to stored bytes, one byte per character. A character the code
    // page cannot hold becomes Unmappable.
    std::string FromUtf8(const std::string& utf8) const;

    // The UTF-8 form of one byte.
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

// The code page of a table, first match wins: the setting (a number such as
// "1251") when it holds one, the table's language-driver byte, the user's
// language.
unsigned ChooseCodePage(const std::string& setting, unsigned char languageDriver,
                        const std::string& language);

