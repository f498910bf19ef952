#include "tools/verbilo-db/codepageencoder.h"

#include "platform/codepage.h"
#include "platform/utf8.h"

#include <cstdio>
#include <cstring>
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
    result.BadCharacter.clear();
    result.Problem.clear();
    // No character takes fewer bytes in the table than in UTF-8: the bytes
    // are written in place and the text cut to what they took. Imports
    // encode every text of a million rows twice (to measure the fields,
    // then to write them), so the common characters, ASCII and the
    // two-byte sequences of Cyrillic, Greek and accented Latin, are decoded
    // here; the rest goes through the shared decoder.
    result.Bytes.resize(utf8.size());
    char* const start = result.Bytes.data();
    char* out = start;
    const bool utf8Table = Number == Utf8CodePage;
    const std::size_t size = utf8.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // The program reads a field up to its first NUL: nothing after
            // one would be seen. Every other control character is kept, as
            // a table may hold it.
            if (c == 0) {
                result.BadCharacter = std::string(1, '\0');
                result.Problem = "holds a NUL character, which ends a text in a table";
                break;
            }
            *out++ = static_cast<char>(c);
            ++i;
            continue;
        }
        TUtf8Sequence sequence;
        if (const unsigned char next = i + 1 < size ? static_cast<unsigned char>(utf8[i + 1]) : 0;
            c >= 0xC2 && c <= 0xDF && (next & 0xC0) == 0x80)
            sequence = {static_cast<char32_t>(((c & 0x1F) << 6) | (next & 0x3F)), 2};
        else
            sequence = DecodeUtf8(utf8, i);
        if (sequence.Length == 0) {
            result.Problem = "is not valid UTF-8";
            break;
        }
        if (utf8Table) {
            std::memcpy(out, utf8.data() + i, sequence.Length);
            out += sequence.Length;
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
            break;
        }
        *out++ = static_cast<char>(byte);
        i += sequence.Length;
    }
    result.Bytes.resize(static_cast<std::size_t>(out - start));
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
