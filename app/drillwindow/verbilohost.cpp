#include "app/drillwindow/verbilohost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRawFont>
#include <algorithm>
#include <climits>
#include <clocale>
#include <cmath>
#include <unordered_set>

#include "app/look/fonts.h"
#include "app/look/fontshaping.h"
#include "app/runoptions.h"
#include "options/options.h"
#include "platform/profile.h"

namespace {

// A byte is a letter when it stands for a letter with an upper and a lower
// case form. That takes in every Cyrillic, Greek and accented Latin letter
// of the code pages, and leaves out the ordinal indicators and other
// symbols that Windows-1252 keeps among its word-ending bytes.
TLetters LettersOf(const TCodePage& page)
{
    TLetters letters;
    for (unsigned b = 0; b < 256; ++b) {
        const QString text = QString::fromStdString(page.Utf8Of(static_cast<unsigned char>(b)));
        if (text.size() != 1) continue;
        const QChar::Category category = text.at(0).category();
        if (category == QChar::Letter_Uppercase || category == QChar::Letter_Lowercase ||
            category == QChar::Letter_Titlecase)
            letters.set(b);
    }
    return letters;
}

constexpr std::int32_t Unmeasured = INT32_MIN;

}  // namespace

TVerbiloHost::TVerbiloHost(TOptions& options) : Options(options) { MakeTextForm(); }

void TVerbiloHost::MakeTextForm()
{
    Form.Utf8 = Page.IsUtf8();
    Form.Letters = LettersOf(Page);
    Form.YoAsYe = Options.YoAsYe != 0;
    // The bytes of ё, Ё, е and Е in a single-byte code page that has them.
    const auto byteOf = [this](const char* letter) -> unsigned char {
        const std::string bytes = Page.FromUtf8(letter);
        return bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) != TCodePage::Unmappable
                   ? static_cast<unsigned char>(bytes[0])
                   : 0;
    };
    Form.SmallYo = Form.Utf8 ? 0 : byteOf("ё");
    Form.CapitalYo = Form.Utf8 ? 0 : byteOf("Ё");
    Form.SmallYe = Form.Utf8 ? 0 : byteOf("е");
    Form.CapitalYe = Form.Utf8 ? 0 : byteOf("Е");
}

void TVerbiloHost::ShowProblem(const std::string& text)
{
    // The table's messages come in English, marked for translation in the
    // table's own context.
    const QString message = QCoreApplication::translate("TDBFile", text.c_str());
    QMessageBox box(QMessageBox::Critical, tr("Database Problem"),
                    QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QMessageBox::Ok);
    box.exec();
}

bool TVerbiloHost::ShiftDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

unsigned TVerbiloHost::BoldTextWidth(std::string_view view)
{
    if (!Prepared) PrepareMeasuring();
    // The layout rounds its width to whole pixels, half up. A text proven
    // no wider than one measured before cannot be the widest: its bound
    // stands for it.
    const std::int64_t limit = std::int64_t(WidestWhole) * 64 + 31;
    // The slots of the text's characters; one without a slot is measured in its text.
    std::vector<std::uint16_t>& textSlots = TextSlots;
    textSlots.clear();
    if (!Page.IsUtf8()) {
        for (const char c : view) textSlots.push_back(SlotOf(static_cast<unsigned char>(c)));
    } else {
        for (std::size_t i = 0; i < view.size();) {
            const auto lead = static_cast<unsigned char>(view[i]);
            if (lead < 0x80) {
                textSlots.push_back(SlotOf(lead));
                ++i;
                continue;
            }
            // Only the two- and three-byte forms reach the code points
            // bounded here; anything else, malformed sequences included,
            // is measured whole.
            const std::size_t length = lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : 0;
            char32_t code = CodeLimit;
            if (length > 1 && i + length <= view.size()) {
                code = lead & (length == 2 ? 0x1F : 0x0F);
                for (std::size_t k = 1; k < length; ++k) {
                    const auto next = static_cast<unsigned char>(view[i + k]);
                    code = (next & 0xC0) != 0x80 ? CodeLimit : code << 6 | (next & 0x3F);
                    if (code == CodeLimit) break;
                }
                if (code < (length == 2 ? 0x80u : 0x800u)) code = CodeLimit;
            }
            textSlots.push_back(code < CodeLimit ? SlotOf(code) : NoSlot);
            i += length == 0 ? 1 : length;
        }
    }
    if (std::find(textSlots.begin(), textSlots.end(), NoSlot) != textSlots.end()) return MeasuredWhole(view);
    // The pairs not measured yet count first at the most any pair widens:
    // most texts are proven so, and only a text near the widest has its
    // pairs measured. The bound stops as soon as it passes that width.
    const std::int32_t* advance = Advance.data();
    const auto boundOf = [&](bool measurePairs) {
        std::int64_t bound = 0;
        for (std::size_t i = 0; i < textSlots.size() && bound <= limit; ++i) {
            bound += advance[textSlots[i]];
            if (i == 0) continue;
            const std::vector<std::int32_t>& row = Kerning[textSlots[i - 1]];
            const std::int32_t pair = row.empty() ? Unmeasured : row[textSlots[i]];
            bound += pair != Unmeasured ? pair
                     : measurePairs     ? PairKerning(textSlots[i - 1], textSlots[i])
                                        : PairAllowance;
        }
        return bound;
    };
    for (const bool measurePairs : {false, true}) {
        if (!measurePairs && !Bound) continue;
        const std::int64_t bound = boundOf(measurePairs);
        if (bound <= limit) return static_cast<unsigned>((bound + 32) >> 6);
    }
    return MeasuredWhole(view);
}

const TWidthBound* TVerbiloHost::WidthBound()
{
    if (!Prepared) PrepareMeasuring();
    return Bound ? &*Bound : nullptr;
}

unsigned TVerbiloHost::MeasuredWhole(std::string_view view)
{
    const auto [known, added] = Widths.try_emplace(std::string(view), 0);
    if (added) {
        const int width =
            QFontMetrics(BoldFontAtActualSize()).horizontalAdvance(QString::fromStdString(Page.ToUtf8(view)));
        known->second = width > 0 ? static_cast<unsigned>(width) : 0;
    }
    WidestWhole = std::max(WidestWhole, known->second);
    return known->second;
}

namespace {

std::int32_t Sixtyfourths(qreal pixels) { return static_cast<std::int32_t>(std::llround(pixels * 64)); }

QByteArray Table(const QRawFont& font, const char* tag) { return font.fontTable(tag); }

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The characters a UTF-8 table's texts are bounded by: those of the
// alphabets of the code pages, the phonetic letters and the punctuation.
// Any other character is measured in its text.
constexpr std::pair<char32_t, char32_t> BoundedRanges[] = {
    {0x20, 0x7E},     {0xA0, 0x24F},    {0x250, 0x2FF},   {0x370, 0x3FF},
    {0x400, 0x52F},   {0x1E00, 0x1EFF}, {0x2010, 0x2027}, {0x2030, 0x205E},
    {0x20A0, 0x20C0}, {0x2100, 0x214F}, {0x2190, 0x21FF}, {0x2200, 0x22FF}};

// Whether the character's texts can be bounded by its advance at all:
// controls and format characters (the tab, the soft hyphen) are laid out
// by rules of their own, marks attach to their neighbours, right-to-left
// letters reorder the text, and a character the font lacks comes from
// another font.
bool Boundable(QChar c, const QRawFont& raw)
{
    const QChar::Category category = c.category();
    if (category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing) return false;
    if (category >= QChar::Separator_Line && category <= QChar::Other_NotAssigned) return false;
    const QChar::Direction direction = c.direction();
    if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE ||
        direction == QChar::DirRLO || direction == QChar::DirRLI)
        return false;
    return raw.supportsCharacter(c);
}

// The language the shaper takes its language systems from: the locale of
// character handling, as the C library has it.
std::optional<std::vector<std::string>> ShaperLanguages()
{
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    return OpenTypeLanguages(locale ? locale : "C");
}

}  // namespace

std::int32_t TVerbiloHost::PairKerning(unsigned first, unsigned second)
{
    std::vector<std::int32_t>& row = Kerning[first];
    if (row.empty()) row.assign(Slots, Unmeasured);
    std::int32_t& kerning = row[second];
    if (kerning == Unmeasured) {
        const QString pair = SlotText[first] + SlotText[second];
        // The advances without their allowance for rounding; two roundings
        // of adjusted advances lie between this and the kerning itself.
        const std::int32_t allowance = RoundedAdvances ? 32 : 0;
        std::int32_t measured = Sixtyfourths(Metrics->horizontalAdvance(pair)) -
                                (Advance[first] - allowance) - (Advance[second] - allowance);
        if (RoundedAdvances) measured += 64;
        kerning = std::max(0, measured);
    }
    return kerning;
}

std::uint16_t TVerbiloHost::NewSlot(char32_t code)
{
    std::uint16_t& slot = SlotOfCode[code];
    // A byte has its own slot; a code point seen for the first time takes
    // the next one.
    QString text;
    if (!Page.IsUtf8()) {
        slot = static_cast<std::uint16_t>(code);
        text = QString(QChar(ByteCharacter[code]));
    } else {
        if (SlotsUsed == Slots) return slot = NoSlot;
        slot = static_cast<std::uint16_t>(SlotsUsed++);
        text = QString(QChar(static_cast<char16_t>(code)));
    }
    SlotText[slot] = text;
    Advance[slot] = Sixtyfourths(Metrics->horizontalAdvance(text)) + (RoundedAdvances ? 32 : 0);
    if (Bound) Bound->SetAdvance(code, Advance[slot]);
    return slot;
}

void TVerbiloHost::PrepareMeasuring()
{
    Prepared = true;
    Bound.reset();
    WidestWhole = 0;
    SlotsUsed = 0;
    Kerning.assign(Slots, {});
    const bool utf8 = Page.IsUtf8();
    SlotOfCode.assign(utf8 ? CodeLimit : 256, NoSlot);

    const QFont& font = BoldFontAtActualSize();
    Metrics.emplace(font);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return;
    // Tables of another layout model, where nothing here is proven.
    for (const char* other : {"morx", "mort", "kerx"})
        if (!Table(raw, other).isEmpty()) return;

    // The characters that may be bounded and their glyphs.
    std::vector<std::pair<char32_t, QChar>> candidates;
    if (utf8) {
        for (const auto& [first, last] : BoundedRanges)
            for (char32_t code = first; code <= last; ++code)
                candidates.emplace_back(code, QChar(static_cast<char16_t>(code)));
    } else {
        for (unsigned b = 0; b < 256; ++b) {
            const QString text = QString::fromStdString(Page.Utf8Of(static_cast<unsigned char>(b)));
            if (text.size() == 1) candidates.emplace_back(b, text.at(0));
        }
    }
    std::vector<std::pair<char32_t, QChar>> boundable;
    QString characters;
    for (const auto& candidate : candidates)
        if (Boundable(candidate.second, raw)) {
            boundable.push_back(candidate);
            characters += candidate.second;
        }
    const QList<quint32> glyphList = raw.glyphIndexesForString(characters);
    if (glyphList.size() != characters.size()) return;
    std::unordered_set<std::uint32_t> glyphs;
    std::unordered_map<std::uint32_t, QChar> characterOf;
    for (qsizetype i = 0; i < glyphList.size(); ++i)
        if (glyphList[i] != 0) {
            glyphs.insert(glyphList[i]);
            characterOf.emplace(glyphList[i], boundable[std::size_t(i)].second);
        }

    const QFontMetricsF metrics(font);
    // Where every character's width is whole pixels, the layout may be
    // rounding each advance after kerning.
    bool fractional = false;
    for (std::size_t i = 0; i < boundable.size() && i < 256 && !fractional; ++i)
        fractional = Sixtyfourths(metrics.horizontalAdvance(boundable[i].second)) % 64 != 0;
    RoundedAdvances = !fractional;

    const QByteArray gsub = Table(raw, "GSUB");
    const QByteArray gpos = Table(raw, "GPOS");
    const QByteArray gdef = Table(raw, "GDEF");
    TShapingFont shapingFont;
    shapingFont.Languages = ShaperLanguages();
    shapingFont.Advance = [&raw](std::uint32_t glyph) -> std::optional<std::int32_t> {
        const QList<QPointF> advances = raw.advancesForGlyphIndexes({glyph}, QRawFont::UseDesignMetrics);
        if (advances.size() != 1) return std::nullopt;
        return Sixtyfourths(advances[0].x());
    };
    const TShapingReach reach = ShapingReach(View(gsub), View(gpos), View(gdef), glyphs, shapingFont);
    // The older kerning table is used where the positioning table does not
    // kern; its forms are not read here.
    const bool olderKerning = !Table(raw, "kern").isEmpty() && !reach.KernsByPositioning;
    if (!reach.Known || olderKerning) return;
    // The layout scales the kerning to the size and positions glyphs in
    // 1/64 pixel: two of those allow for its rounding, and a pixel more
    // where it rounds each advance.
    if (reach.WidestPairWidening && raw.unitsPerEm() > 0) {
        const double widening =
            std::max(0.0, std::floor(*reach.WidestPairWidening * raw.pixelSize() * 64 / raw.unitsPerEm()));
        if (widening < 1 << 20) {
            PairAllowance = std::int32_t(widening) + 2 + (RoundedAdvances ? 128 : 0);
            Bound.emplace(utf8, PairAllowance);
        }
    }

    std::unordered_set<std::uint32_t> whole = reach.Touched;
    // A ligature let through stands for its parts at no more than their
    // advances as the layout gives them, rounding and all.
    for (const std::vector<std::uint32_t>& parts : reach.Ligatures) {
        QString text;
        std::int32_t sum = 0;
        for (const std::uint32_t part : parts) {
            const auto c = characterOf.find(part);
            if (c == characterOf.end()) break;
            text += c->second;
            sum += Sixtyfourths(metrics.horizontalAdvance(c->second));
        }
        if (text.size() != qsizetype(parts.size()) || Sixtyfourths(metrics.horizontalAdvance(text)) > sum)
            whole.insert(parts.front());
    }
    for (std::size_t i = 0; i < boundable.size(); ++i) {
        const std::uint32_t glyph = glyphList[qsizetype(i)];
        if (glyph == 0 || whole.count(glyph)) continue;
        // Measured when first seen: a table uses few of the characters.
        const char32_t code = boundable[i].first;
        SlotOfCode[code] = Unseen;
        if (!utf8) ByteCharacter[code] = boundable[i].second.unicode();
    }
}

int TVerbiloHost::RunOptionsDialog(TOptions& options) { return RunOptions(nullptr, options); }

void TVerbiloHost::BeginWait()
{
    if (WaitDepth++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TVerbiloHost::EndWait()
{
    if (WaitDepth > 0 && --WaitDepth == 0) QApplication::restoreOverrideCursor();
    // The scan is over, and no width is asked for until the next one.
    std::unordered_map<std::string, unsigned>().swap(Widths);
    std::vector<std::vector<std::int32_t>>().swap(Kerning);
    std::vector<std::uint16_t>().swap(SlotOfCode);
    Bound.reset();
    Prepared = false;
}

// Takes the code page decided for the table about to be scanned: its bytes
// are shown, measured and compared in it.
void TVerbiloHost::TableChecked(const TCodePageChoice& codePage)
{
    if (codePage.Number != Page.Number()) Page = TCodePage(codePage.Number);
    // The settings may have changed since the last table (ё as е).
    MakeTextForm();
    Prepared = false;
}
