#include "tools/verbilo-db/codepageencoder.h"

#include "platform/codepage.h"
#include "platform/utf8.h"

#include <cstdio>
#include <stdexcept>

bool TCodePageEncoder::IsSupported(unsigned codePage)
{
    return codePage == Utf8CodePage || LanguageDriverOfCodePage(codePage) != 0;
}

unsigned char TCodePageEncoder::LanguageDriver(unsigned codePage)
{
    return LanguageDriverOfCodePage(codePage);
}

TCodePageEncoder::TCodePageEncoder(unsigned codePage) : Number(codePage)
{
    if (!IsSupported(codePage))
        throw std::invalid_argument("code page " + std::to_string(codePage) + " is not supported");
    if (codePage == Utf8CodePage) return;
    // The program's own reading of each byte, turned round: a byte that it
    // shows as U+FFFD (one the code page leaves undefined) is no character.
    const TCodePage page(codePage);
    for (unsigned b = 0x80; b < 0x100; ++b) {
        const std::string& text = page.Utf8Of(static_cast<unsigned char>(b));
        const TUtf8Sequence sequence = DecodeUtf8(text, 0);
        if (sequence.Length == 0 || sequence.Length != text.size() || sequence.Code == 0xFFFD) continue;
        if (sequence.Code < LowBytes.size())
            LowBytes[sequence.Code] = static_cast<unsigned char>(b);
        else
            HighBytes.emplace(sequence.Code, static_cast<unsigned char>(b));
    }
}

TCodePageEncoder::TResult TCodePageEncoder::Encode(std::string_view utf8) const
{
    TResult result;
    Encode(utf8, result);
    return result;
}

void TCodePageEncoder::Encode(std::string_view utf8, TResult& result) const
{
    result.Bytes.clear();
    result.BadCharacter.clear();
    result.Problem.clear();
    const bool utf8Table = Number == Utf8CodePage;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // The program reads a field up to its first NUL: nothing after
            // one would be seen. Every other control character is kept, as
            // a table may hold it.
            if (c == 0) {
                result.BadCharacter = std::string(1, '\0');
                result.Problem = "holds a NUL character, which ends a text in a table";
                return;
            }
            result.Bytes += static_cast<char>(c);
            ++i;
            continue;
        }
        const TUtf8Sequence sequence = DecodeUtf8(utf8, i);
        if (sequence.Length == 0) {
            result.Problem = "is not valid UTF-8";
            return;
        }
        if (utf8Table) {
            result.Bytes.append(utf8.substr(i, sequence.Length));
            i += sequence.Length;
            continue;
        }
        unsigned char byte = 0;
        if (sequence.Code < LowBytes.size()) {
            byte = LowBytes[sequence.Code];
        } else if (const auto found = HighBytes.find(sequence.Code); found != HighBytes.end()) {
            byte = found->second;
        }
        if (byte == 0) {
            result.BadCharacter = std::string(utf8.substr(i, sequence.Length));
            result.Problem = "cannot be written in code page " + std::to_string(Number);
            return;
        }
        result.Bytes += static_cast<char>(byte);
        i += sequence.Length;
    }
}

std::string CodePointName(const std::string& utf8Character)
{
    // A character that is no well-formed sequence is named by its first byte.
    char32_t code = 0;
    if (!utf8Character.empty()) {
        const TUtf8Sequence sequence = DecodeUtf8(utf8Character, 0);
        code = sequence.Length ? sequence.Code : static_cast<unsigned char>(utf8Character[0]);
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}
