#include "matching/letters.h"

#include <array>

#include "platform/utf8.h"

namespace {

constexpr char32_t DoubleDagger = 0x2021;
constexpr char32_t SmallYo = 0x0451, CapitalYo = 0x0401, SmallYe = 0x0435, CapitalYe = 0x0415;

char32_t Fold(char32_t letter, const TTextForm& form)
{
    if (!form.YoAsYe) return letter;
    if (letter == SmallYo) return SmallYe;
    if (letter == CapitalYo) return CapitalYe;
    return letter;
}

// Calls f(letter) for each letter of the UTF-8 text, folded.
template <class F>
void ForEachLetter(std::string_view text, const TTextForm& form, F f)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            f(char32_t{byte});
            ++i;
            continue;
        }
        const TUtf8Sequence sequence = DecodeUtf8(text, i);
        if (sequence.Length == 0) {
            f(MalformedLetter + byte);
            ++i;
        } else {
            f(Fold(sequence.Code, form));
            i += sequence.Length;
        }
    }
}

std::string_view ViewOf(const char* text) { return text ? std::string_view(text) : std::string_view(); }

}  // namespace

TFolded::TFolded(const char* text, const TTextForm& form) : View(ViewOf(text))
{
    if (!form.YoAsYe || (form.SmallYo == 0 && form.CapitalYo == 0)) return;
    const auto yo = [&form](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (form.SmallYo != 0 && b == form.SmallYo) || (form.CapitalYo != 0 && b == form.CapitalYo);
    };
    std::size_t first = 0;
    while (first < View.size() && !yo(View[first])) ++first;
    if (first == View.size()) return;
    Copy.assign(View);
    for (std::size_t i = first; i < Copy.size(); ++i) {
        const auto b = static_cast<unsigned char>(Copy[i]);
        if (form.SmallYo != 0 && b == form.SmallYo && form.SmallYe != 0)
            Copy[i] = static_cast<char>(form.SmallYe);
        else if (form.CapitalYo != 0 && b == form.CapitalYo && form.CapitalYe != 0)
            Copy[i] = static_cast<char>(form.CapitalYe);
    }
    View = Copy;
}

std::u32string LettersOf(std::string_view text, const TTextForm& form)
{
    std::u32string letters;
    letters.reserve(text.size());
    ForEachLetter(text, form, [&letters](char32_t letter) { letters += letter; });
    return letters;
}

std::u32string LettersOf(const char* text, const TTextForm& form) { return LettersOf(ViewOf(text), form); }

std::u32string CompareUnitsOf(std::string_view text, const TTextForm& form)
{
    std::u32string units;
    units.reserve(text.size());
    ForEachLetter(text, form, [&units](char32_t letter) {
        if (letter == DoubleDagger)
            letter = 0x87;
        else if (letter == 0x87)
            letter = MalformedLetter + 0x100;
        units += letter;
    });
    return units;
}

bool AsByteUnits(std::string_view first, std::string_view second, const TTextForm& form,
                 std::string& firstUnits, std::string& secondUnits)
{
    // Which letter holds each byte from 0x80 up (0: none yet). A letter's
    // first choice is its low seven bits, so that a Cyrillic or a Latin-1
    // text takes no detour; the next free byte after that one otherwise.
    std::array<char32_t, 128> holder{};
    holder[0x07] = DoubleDagger;
    bool full = false;
    const auto unitOf = [&holder, &full](char32_t letter) -> char {
        if (letter < 0x80) return static_cast<char>(letter);
        if (letter == DoubleDagger) return '\x87';
        std::size_t slot = letter & 0x7F;
        for (std::size_t tried = 0; tried < holder.size(); ++tried, slot = (slot + 1) & 0x7F) {
            if (holder[slot] == letter) return static_cast<char>(0x80 + slot);
            if (holder[slot] == 0) {
                holder[slot] = letter;
                return static_cast<char>(0x80 + slot);
            }
        }
        full = true;
        return '\0';
    };
    firstUnits.clear();
    secondUnits.clear();
    firstUnits.reserve(first.size());
    secondUnits.reserve(second.size());
    ForEachLetter(first, form, [&](char32_t letter) { firstUnits += unitOf(letter); });
    ForEachLetter(second, form, [&](char32_t letter) { secondUnits += unitOf(letter); });
    return !full;
}
