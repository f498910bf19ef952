// Reads a CSV file with arbitrary contents the way verbilo-db import does,
// and converts every value to a code page chosen by the first byte.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <string>

#include "tools/verbilo-db/codepageencoder.h"
#include "tools/verbilo-db/csvreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    static const unsigned codePages[] = {1251, 1252, 1250, 1253, 1254, 866, 437, 850};
    static TCodePageEncoder* encoders[8] = {};
    const unsigned which = data[0] % 8;
    if (!encoders[which]) encoders[which] = new TCodePageEncoder(codePages[which]);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        const std::size_t unlimited = SIZE_MAX;
        ReadCsv(
            text,
            [which](const TCsvRow& row) {
                for (const std::string_view value : row.Values) {
                    const TCodePageEncoder::TResult result = encoders[which]->Encode(value);
                    // A converted value never grows: one byte per character.
                    if (result.Ok() && result.Bytes.size() > value.size()) __builtin_trap();
                }
            },
            unlimited);
    } catch (const TCsvError&) {
    }
    return 0;
}
