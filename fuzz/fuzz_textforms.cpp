// Every text form of the settings on arbitrary text: reading never fails
// badly, and what was read writes back as a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "options/textforms.h"

namespace {

template <class T>
void RoundTrip(const std::string& text)
{
    T value{};
    ReadText(text.c_str(), value);
    const std::string written = WriteText(value);
    T again{};
    if (!ReadText(written.c_str(), again)) __builtin_trap();
    if (WriteText(again) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // the settings reader hands over NUL-terminated texts
    RoundTrip<int>(text);
    RoundTrip<unsigned>(text);
    RoundTrip<TPoint>(text);
    RoundTrip<TAge>(text);
    RoundTrip<TKeys>(text);
    character c;
    ReadText(text.c_str(), c);
    if (c.Text.size() > 255 || c.Size != c.Text.size() + 1) __builtin_trap();
    return 0;
}
