#include "matching/letters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

namespace {

// The letter at p (before end), and p moved past it. The search keys
// compare every answer of a long list, so the common letters (ASCII, and the
// two-byte sequences of Cyrillic, Greek and the accented Latin letters) take
// the short road.
inline char32_t NextLetter(std::string_view text, const unsigned char*& p, const unsigned char* begin,
                           const unsigned char* end, const TTextForm& form)
{
    const unsigned b = *p;
    char32_t letter;
    if (b >= 0xC2 && b <= 0xDF && p + 1 < end && (p[1] & 0xC0) == 0x80) {
        letter = ((b & 0x1F) << 6) | (p[1] & 0x3F);
        p += 2;
    } else if (const TUtf8Sequence sequence = DecodeUtf8(text, static_cast<std::size_t>(p - begin));
               sequence.Length == 0) {
        letter = MalformedLetter + b;
        ++p;
    } else {
        letter = sequence.Code;
        p += sequence.Length;
    }
    return Fold(letter, form);
}

}  // namespace

namespace {

std::size_t HomeUnitsByBytes(std::string_view text, THomeState& state, char* out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Locals throughout: a store through `out` may alias anything else.
    std::size_t o = 0;
    unsigned blocksOr = state.BlocksOr;
    unsigned blocksAnd = state.BlocksAnd;
    bool bad = false;
    std::size_t i = 0;
    while (i < n) {
        const unsigned b = p[i];
        if (b < 0x80) {
            out[o++] = static_cast<char>(b);
            ++i;
            continue;
        }
        const unsigned next = i + 1 < n ? p[i + 1] : 0;
        // A lead byte 110xxxxx (not the overlong C0, C1) and a continuation.
        if ((b & 0xE0) != 0xC0 || b < 0xC2 || (next & 0xC0) != 0x80) {
            bad = true;
            break;
        }
        const unsigned low = ((b & 1) << 6) | (next & 0x3F);
        const unsigned block = (b & 0x1F) >> 1;
        blocksOr |= block;
        blocksAnd &= block;
        bad |= low == 0x07;
        out[o++] = static_cast<char>(0x80 | low);
        i += 2;
    }
    state.BlocksOr = blocksOr;
    state.BlocksAnd = blocksAnd;
    state.Bad |= bad;
    return o;
}

#if defined(__x86_64__) || defined(__i386__)

// Which lanes of eight a shuffle keeps, for each pattern of kept lanes: a
// search maps every answer of a long list, and Russian words switch between
// ASCII blanks and two-byte letters too often for a branch on each byte to
// be guessed right, so sixteen bytes are mapped at a time.
struct TKeptLanes {
    alignas(16) std::array<std::array<unsigned char, 8>, 256> Lanes{};
    std::array<unsigned char, 256> Count{};
    constexpr TKeptLanes()
    {
        for (unsigned pattern = 0; pattern < 256; ++pattern) {
            unsigned k = 0;
            for (unsigned lane = 0; lane < 8; ++lane)
                if (pattern & (1u << lane)) Lanes[pattern][k++] = static_cast<unsigned char>(lane);
            Count[pattern] = static_cast<unsigned char>(k);
            for (; k < 8; ++k) Lanes[pattern][k] = 0x80;
        }
    }
};
constexpr TKeptLanes KeptLanes;

// Sixteen bytes from p, zeros from `take` on. The bytes past the text are
// read only inside the page of its last byte, where reading cannot fault,
// and are never used.
__attribute__((target("ssse3"), no_sanitize("address"))) __m128i LanesAt(const char* p, std::size_t take)
{
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i inside = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(take)), index);
    if (take == 16 || (reinterpret_cast<std::uintptr_t>(p) & 4095) <= 4096 - 16)
        return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), inside);
    alignas(16) char bytes[16] = {};
    std::memcpy(bytes, p, take);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

__attribute__((target("ssse3"))) std::size_t HomeUnitsBySixteen(std::string_view text, THomeState& state,
                                                                char* out)
{
    // The unit of a letter is its continuation byte with the low bit of the
    // lead as bit 6; the lead itself is dropped. What the text must be for
    // the units to tell its letters apart (ASCII and two-byte sequences
    // only, leads all of one block, no letter on the separator's 0x87) is
    // gathered over the lanes and looked at once, at the end.
    const char* p = text.data();
    const std::size_t n = text.size();
    std::size_t o = 0;
    __m128i before = _mm_setzero_si128();  // the sixteen bytes before
    __m128i leadsBefore = _mm_setzero_si128();
    __m128i bad = _mm_setzero_si128();
    __m128i leadsOr = _mm_setzero_si128();
    __m128i leadsAnd = _mm_set1_epi8(-1);
    const __m128i top2 = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i top3 = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i continuationBits = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i one = _mm_set1_epi8(1);
    const __m128i separator = _mm_set1_epi8(static_cast<char>(0x87));
    for (std::size_t i = 0; i < n; i += 16) {
        const std::size_t take = std::min<std::size_t>(16, n - i);
        const __m128i v = LanesAt(p + i, take);
        const __m128i continuation = _mm_cmpeq_epi8(_mm_and_si128(v, top2), continuationBits);
        const __m128i lead = _mm_cmpeq_epi8(_mm_and_si128(v, top3), top2);
        const __m128i longer = _mm_cmpeq_epi8(_mm_and_si128(v, top3), top3);
        // Every continuation right after a lead, and only there.
        const __m128i leadBefore = _mm_alignr_epi8(lead, leadsBefore, 15);
        bad = _mm_or_si128(bad, _mm_or_si128(_mm_xor_si128(leadBefore, continuation), longer));
        const __m128i byteBefore = _mm_alignr_epi8(v, before, 15);
        const __m128i units =
            _mm_or_si128(v, _mm_and_si128(_mm_slli_epi16(_mm_and_si128(byteBefore, one), 6), continuation));
        bad = _mm_or_si128(bad, _mm_and_si128(_mm_cmpeq_epi8(units, separator), continuation));
        leadsOr = _mm_or_si128(leadsOr, _mm_and_si128(v, lead));
        leadsAnd = _mm_and_si128(leadsAnd, _mm_or_si128(v, _mm_andnot_si128(lead, _mm_set1_epi8(-1))));
        before = v;
        leadsBefore = lead;

        const unsigned kept = ~static_cast<unsigned>(_mm_movemask_epi8(lead)) & ((1u << take) - 1);
        const unsigned low = kept & 0xFF, high = kept >> 8;
        const __m128i lowLanes =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(KeptLanes.Lanes[low].data()));
        const __m128i highLanes =
            _mm_add_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(KeptLanes.Lanes[high].data())),
                         _mm_set1_epi8(8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + o), _mm_shuffle_epi8(units, lowLanes));
        o += KeptLanes.Count[low];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + o), _mm_shuffle_epi8(units, highLanes));
        o += KeptLanes.Count[high];
    }
    // A lead as the text's last byte.
    bad = _mm_or_si128(bad, _mm_srli_si128(leadsBefore, 15));
    alignas(16) unsigned char ors[16], ands[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(ors), leadsOr);
    _mm_store_si128(reinterpret_cast<__m128i*>(ands), leadsAnd);
    unsigned leadOr = 0, leadAnd = 0xFF;
    for (unsigned j = 0; j < 16; ++j) {
        leadOr |= ors[j];
        leadAnd &= ands[j];
    }
    if (leadOr != 0) {
        // A block of 128 code points is the lead's bits 1 to 4; block 0
        // (C0, C1) is an overlong ASCII character, never well-formed.
        const unsigned blockAnd = (leadAnd & 0x1F) >> 1;
        state.BlocksOr |= (leadOr & 0x1F) >> 1;
        state.BlocksAnd &= blockAnd;
        state.Bad |= blockAnd == 0;
    }
    state.Bad |= _mm_movemask_epi8(bad) != 0;
    return o;
}

#endif

}  // namespace

std::size_t HomeUnitsOf(std::string_view text, THomeState& state, char* out)
{
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("ssse3")) return HomeUnitsBySixteen(text, state, out);
#endif
    return HomeUnitsByBytes(text, state, out);
}

bool HomeUnits(std::string_view first, std::string_view second, const TTextForm& form, char* out,
               std::size_t& firstLength, std::size_t& secondLength)
{
    // Letters of one block of 128 (all Cyrillic, say) are told apart by
    // their low seven bits alone: no letter needs looking up. 0x87 is the
    // separator's, so a letter with those low bits takes the long road.
    THomeState state;
    firstLength = HomeUnitsOf(first, state, out);
    secondLength = HomeUnitsOf(second, state, out + firstLength);
    if (!state.Usable()) return false;
    FoldHomeYo(state, form, out, firstLength + secondLength);
    return true;
}

void FoldHomeYo(const THomeState& state, const TTextForm& form, char* units, std::size_t length)
{
    // ё and Ё (U+0451, U+0401) as е and Е (U+0435, U+0415): in the
    // Cyrillic block (U+0400 to U+047F, block 8) their units.
    if (!form.YoAsYe || state.BlocksOr != 8) return;
    for (std::size_t i = 0; i < length; ++i) {
        const auto unit = static_cast<unsigned char>(units[i]);
        if (unit == 0xD1) units[i] = static_cast<char>(0xB5);
        if (unit == 0x81) units[i] = static_cast<char>(0x95);
    }
}

bool TByteUnits::Map(std::string_view text, const TTextForm& form, char* out, std::size_t& length)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = begin + text.size();
    char* o = out;
    for (const unsigned char* p = begin; p < end;) {
        if (*p < 0x80) {
            *o++ = static_cast<char>(*p++);
            continue;
        }
        const char32_t letter = NextLetter(text, p, begin, end, form);
        if (letter == DoubleDagger) {
            *o++ = '\x87';
            continue;
        }
        // A letter's first choice is its low seven bits; the next free byte
        // otherwise.
        unsigned slot = letter & 0x7F;
        for (unsigned tried = 0; Holder[slot] != letter; ++tried, slot = (slot + 1) & 0x7F) {
            if (Holder[slot] == 0) {
                Holder[slot] = letter;
                break;
            }
            if (tried == 127) return false;
        }
        *o++ = static_cast<char>(0x80 + slot);
    }
    length = static_cast<std::size_t>(o - out);
    return true;
}
