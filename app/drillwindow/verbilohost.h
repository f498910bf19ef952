#pragma once

#include <QChar>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/dbhost.h"
#include "database/widthbound.h"
#include "matching/compare.h"
#include "platform/codepage.h"

class TOptions;

// What the word table gets from the window system in the running program:
// the "Database Problem" box, the Shift state, text widths in the bold
// program font, the Options dialog and the wait cursor. It also holds the
// code page decided for the table being opened, since the widths are
// measured in the text as it will be shown.
class TVerbiloHost : public TDBHost {
    Q_DECLARE_TR_FUNCTIONS(TVerbiloHost)

public:
    explicit TVerbiloHost(TOptions& options);

    void ShowProblem(const std::string& text) override;
    bool ShiftDown() override;
    unsigned BoldTextWidth(std::string_view text) override;
    const TWidthBound* WidthBound() override;
    int RunOptionsDialog(TOptions& options) override;
    void TableChecked(const TCodePageChoice& codePage) override;
    // The window shows before the answer list is collected.
    bool DefersAnswerList() override { return true; }
    void BeginWait() override;
    void EndWait() override;

    const TCodePage& CodePage() const { return Page; }
    // The bytes that are letters in that code page, for the word searches.
    const TLetters& Letters() const { return Form.Letters; }
    // How the table's texts are compared: judging and every search.
    const TTextForm& TextForm() const { return Form; }

private:
    void MakeTextForm();

    TOptions& Options;
    TCodePage Page;
    TTextForm Form;
    // The widest translation must be the widest text measured whole, and
    // kerning and ligatures make a text narrower or wider than the sum of
    // its characters. Measuring every text whole would cost most of the
    // start-up, so a text is measured whole only when a bound proven for
    // the font (its characters' advances and the widening kerning of its
    // neighbouring pairs, where the font's tables allow nothing else to
    // widen it) does not show it narrower than the widest measured so far.
    // Texts with a character the tables allow more to are always measured
    // whole; each distinct text once. A UTF-8 text is bounded code point by
    // code point, as a text of a single-byte code page is byte by byte.
    void PrepareMeasuring();
    // The slot of a code point in the tables of the bound; NoSlot for one
    // whose texts are measured whole.
    std::uint16_t SlotOf(char32_t code)
    {
        const std::uint16_t slot = SlotOfCode[code];
        return slot != Unseen ? slot : NewSlot(code);
    }
    std::uint16_t NewSlot(char32_t code);
    std::int32_t PairKerning(unsigned first, unsigned second);
    unsigned MeasuredWhole(std::string_view view);

    static constexpr unsigned Slots = 512;
    static constexpr std::uint16_t NoSlot = 0xFFFF;
    static constexpr std::uint16_t Unseen = 0xFFFE;
    bool Prepared = false;
    // By byte, or by code point below CodeLimit in UTF-8.
    std::vector<std::uint16_t> SlotOfCode;
    static constexpr char32_t CodeLimit = TWidthBound::CodeLimit;
    unsigned SlotsUsed = 0;
    // The character of each byte of a single-byte code page.
    std::array<char16_t, 256> ByteCharacter{};
    std::array<QString, Slots> SlotText{};
    // In 1/64 pixel, the unit of the text layout, with the allowance for
    // rounding included.
    std::array<std::int32_t, Slots> Advance{};
    // The widening part of each pair's kerning, with its allowance; by
    // first slot, each row made when a pair of it is first measured.
    std::vector<std::vector<std::int32_t>> Kerning;
    // Each glyph's advance may be rounded after kerning: the bound allows
    // for that rounding.
    bool RoundedAdvances = false;
    unsigned WidestWhole = 0;
    // The same bound for the reading threads, with the kerning of every pair
    // taken at the most the font's tables allow.
    std::optional<TWidthBound> Bound;
    // The most any pair's kerning widens a text, as the bound takes it.
    std::int32_t PairAllowance = 0;
    std::vector<std::uint16_t> TextSlots;
    std::unordered_map<std::string, unsigned> Widths;
    // The bold font's metrics, made once per scan.
    std::optional<QFontMetricsF> Metrics;
    int WaitDepth = 0;
};
