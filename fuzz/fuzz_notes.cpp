// Reads an exported notes file with arbitrary contents the way verbilo-db
// import does, and turns arbitrary HTML into a field's text.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "tools/verbilo-db/ankiwords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Plain text hardly grows: tags and references go, and no entity is
    // more than a few bytes longer than its name.
    const std::string text = NoteFieldText(bytes);
    if (text.size() > 2 * bytes.size() + 4) __builtin_trap();
    try {
        const TWordList words = AnkiWords(bytes, "notes.txt");
        // A note may end before the last translation column.
        words.Rows.ForEach([&](const TWordRowView& row) {
            if (row.Values.size() > words.Columns.size()) __builtin_trap();
        });
    } catch (const std::runtime_error&) {
    }
    return 0;
}
