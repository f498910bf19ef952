#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

// Turns UTF-8 text into the code page a table is written in: a single-byte
// one, or UTF-8 itself. Each character becomes the byte that the program
// reads back as that character, so what is written is what is shown.
class TCodePageEncoder {
public:
    // Code pages a table can name in its language-driver byte, and UTF-8,
    // which only the .cpg file names.
    static bool IsSupported(unsigned codePage);
    // The language-driver byte (header offset 29) that names the code page;
    // 0 for UTF-8.
    static unsigned char LanguageDriver(unsigned codePage);

    explicit TCodePageEncoder(unsigned codePage);

    struct TResult {
        std::string Bytes;
        // When the text cannot be written: the first character that fails
        // (as UTF-8) and why.
        std::string BadCharacter;
        std::string Problem;
        bool Ok() const { return Problem.empty(); }
    };
    TResult Encode(std::string_view utf8) const;
    // The same into `result`, reusing its room: for one text after another.
    void Encode(std::string_view utf8, TResult& result) const;

    unsigned CodePage() const { return Number; }

private:
    unsigned Number;
    // Below U+0800 by table, the rest (Cyrillic needs none) by map.
    std::array<unsigned char, 0x800> LowBytes{};
    std::unordered_map<char32_t, unsigned char> HighBytes;
};

// "U+00F1" for the first character of a UTF-8 text.
std::string CodePointName(const std::string& utf8Character);
