#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/codepage.h"
#include "platform/utf8.h"
#include "tools/verbilo-db/codepageencoder.h"

namespace {

// The encoding as the shared decoder and the program's own reading of each
// byte give it, a character at a time: what the encoder's quicker reading
// of common characters must match.
TCodePageEncoder::TResult Expected(const TCodePage& page, const std::string& utf8)
{
    TCodePageEncoder::TResult result;
    for (std::size_t i = 0; i < utf8.size();) {
        if (utf8[i] == '\0') {
            result.BadCharacter = std::string(1, '\0');
            result.Problem = "holds a NUL character, which ends a text in a table";
            return result;
        }
        const TUtf8Sequence sequence = DecodeUtf8(utf8, i);
        if (sequence.Length == 0) {
            result.Problem = "is not valid UTF-8";
            return result;
        }
        const std::string character = utf8.substr(i, sequence.Length);
        if (page.IsUtf8() || sequence.Length == 1) {
            result.Bytes += character;
        } else {
            // The last byte that reads as the character; none that the
            // code page leaves undefined.
            int byte = 0;
            for (int b = 0x80; b <= 0xFF; ++b)
                if (page.Utf8Of(static_cast<unsigned char>(b)) == character && character != "\xEF\xBF\xBD")
                    byte = b;
            if (byte == 0) {
                result.BadCharacter = character;
                result.Problem = "cannot be written in code page " + std::to_string(page.Number());
                return result;
            }
            result.Bytes += static_cast<char>(byte);
        }
        i += sequence.Length;
    }
    return result;
}

}  // namespace

TEST(CodePageEncoder, EveryTextEncodesAsTheSharedDecoderReadsIt)
{
    // Bytes around the edges of two-byte sequences, and whole characters.
    const std::string pieces[] = {"a",           " ",
                                  "\x7F",        std::string(1, '\0'),
                                  "\xC0",        "\xC1",
                                  "\xC2",        "\xDF",
                                  "\xE0",        "\x80",
                                  "\xBF",        "\xA0",
                                  "\xD0",        "\xD1",
                                  "д",           "ё",
                                  "ñ",           "€",
                                  "ß",           "Ω",
                                  "中",          "\xF0\x9F\x98\x80",
                                  "\xED\xA0\x80"};
    std::mt19937 random(11);
    for (const unsigned codePage : {1250u, 1251u, 1252u, 1253u, 1254u, 437u, 850u, 866u, 65001u}) {
        const TCodePageEncoder encoder(codePage);
        const TCodePage page(codePage);
        for (int n = 0; n < 20000; ++n) {
            std::string text;
            for (int k = std::uniform_int_distribution<int>(0, 8)(random); k > 0; --k)
                text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
            const TCodePageEncoder::TResult got = encoder.Encode(text), expected = Expected(page, text);
            ASSERT_EQ(got.Problem, expected.Problem) << codePage << " " << text;
            ASSERT_EQ(got.BadCharacter, expected.BadCharacter) << codePage << " " << text;
            if (expected.Ok()) {
                ASSERT_EQ(got.Bytes, expected.Bytes) << codePage << " " << text;
            }
        }
    }
}
