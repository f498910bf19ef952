#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/utf8.h"

// A bound on the widths of texts that needs no window system, so that the
// threads reading a table can pass over the texts that cannot be its widest
// translation: each character's advance and the most the kerning of two
// neighbouring characters can add, in 1/64 pixel, allowances for rounding
// included. The host that measures the texts fills it in and may go on
// adding advances while other threads read it; a character whose advance is
// not given (not yet, or never: one that the font's tables may widen)
// leaves its texts unproven, and they are measured.
class TWidthBound {
public:
    // Characters by byte in a single-byte code page; by code point below
    // CodeLimit in UTF-8, anything else unproven.
    static constexpr char32_t CodeLimit = 0x3000;

    TWidthBound(bool utf8, std::int32_t pairWidening)
        : Utf8(utf8), PairWidening(std::max<std::int32_t>(pairWidening, 0)), Codes(utf8 ? CodeLimit : 256),
          Advances(new std::atomic<std::int32_t>[Codes])
    {
        for (std::size_t i = 0; i < Codes; ++i) Advances[i].store(Unknown, std::memory_order_relaxed);
    }

    // A NUL byte ends a text and is never given an advance: a text holding
    // one is never proven, so a field need not be searched for it first.
    void SetAdvance(char32_t code, std::int32_t advance)
    {
        if (code != 0 && code < Codes && advance >= 0 && advance < Unknown)
            Advances[code].store(advance, std::memory_order_relaxed);
    }

    // Whether the text is proven no wider than `width` pixels, as the
    // layout rounds its width to whole pixels (half up).
    bool NoWiderThan(std::string_view text, unsigned width) const { return Bound(text) <= Limit(width); }
    // The greatest bound that proves a text no wider than `width` pixels.
    static std::int64_t Limit(unsigned width)
    {
        return std::min<std::int64_t>(std::int64_t(width) * 64 + 31, Unknown - 1);
    }
    // The text's bound in 1/64 pixel; Unknown or more when it is not proven.
    std::int64_t Bound(std::string_view text) const
    {
        std::int64_t bound = 0;
        const std::atomic<std::int32_t>* advances = Advances.get();
        if (!Utf8) {
            for (const char c : text)
                bound += advances[static_cast<unsigned char>(c)].load(std::memory_order_relaxed);
            return text.empty() ? 0 : bound + std::int64_t(text.size() - 1) * PairWidening;
        }
        std::size_t characters = 0;
        for (std::size_t i = 0; i < text.size(); ++characters) {
            const auto lead = static_cast<unsigned char>(text[i]);
            if (lead < 0x80) {
                bound += advances[lead].load(std::memory_order_relaxed);
                ++i;
                continue;
            }
            // The two-byte letters (Cyrillic, Greek, accented Latin) at
            // once, every other sequence as the decoder reads it.
            TUtf8Sequence sequence;
            if (lead >= 0xC2 && lead < 0xE0 && i + 1 < text.size() &&
                (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
                sequence = {char32_t((lead & 0x1F) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3F)),
                            2};
            else
                sequence = DecodeUtf8(text, i);
            if (sequence.Length == 0 || sequence.Code >= CodeLimit) return Unknown;
            bound += advances[sequence.Code].load(std::memory_order_relaxed);
            i += sequence.Length;
        }
        return characters == 0 ? 0 : bound + std::int64_t(characters - 1) * PairWidening;
    }

    // The bound of a text with a character that has no advance is at least
    // this; that of a proven text stays below it.
    static constexpr std::int32_t Unknown = 1 << 30;

private:
    bool Utf8;
    std::int32_t PairWidening;
    std::size_t Codes;
    std::unique_ptr<std::atomic<std::int32_t>[]> Advances;
};
