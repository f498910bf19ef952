#include "app/drillwindow/verbilohost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRawFont>
#include <algorithm>
#include <climits>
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
    std::int64_t bound = 0;
    // A UTF-8 text has no width per byte: it is measured decoded, whole.
    bool whole = Page.IsUtf8();
    for (std::size_t i = 0; i < view.size() && !whole; ++i) {
        const auto byte = static_cast<unsigned char>(view[i]);
        whole = MeasureWhole[byte];
        bound += Advance[byte];
        if (RoundedAdvances) bound += 32;
        if (i > 0) bound += std::max(0, PairKerning(static_cast<unsigned char>(view[i - 1]), byte));
    }
    // The layout rounds its width to whole pixels, half up. A text proven
    // no wider than one measured before cannot be the widest: its bound
    // stands for it.
    if (!whole && static_cast<unsigned>((bound + 32) >> 6) <= WidestWhole)
        return static_cast<unsigned>((bound + 32) >> 6);

    const auto [known, added] = Widths.try_emplace(std::string(view), 0);
    if (added) {
        const int width =
            QFontMetrics(BoldFont()).horizontalAdvance(QString::fromStdString(Page.ToUtf8(view)));
        known->second = width > 0 ? static_cast<unsigned>(width) : 0;
    }
    WidestWhole = std::max(WidestWhole, known->second);
    return known->second;
}

namespace {

constexpr std::int32_t Unmeasured = INT32_MIN;

std::int32_t Sixtyfourths(qreal pixels) { return static_cast<std::int32_t>(std::llround(pixels * 64)); }

QByteArray Table(const QRawFont& font, const char* tag) { return font.fontTable(tag); }

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

std::int32_t TVerbiloHost::PairKerning(unsigned char first, unsigned char second)
{
    std::int32_t& kerning = Kerning[first * 256u + second];
    if (kerning == Unmeasured) {
        const QString pair = QString(Characters[first]) + Characters[second];
        kerning = Sixtyfourths(QFontMetricsF(BoldFont()).horizontalAdvance(pair)) - Advance[first] -
                  Advance[second];
        // Two roundings of adjusted advances lie between this and the
        // kerning itself.
        if (RoundedAdvances) kerning += 64;
    }
    return kerning;
}

void TVerbiloHost::PrepareMeasuring()
{
    Prepared = true;
    MeasureWhole.fill(true);
    Advance.fill(0);
    Kerning.assign(256 * 256, Unmeasured);
    WidestWhole = 0;

    const QFont& font = BoldFont();
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return;
    // Tables of another layout model, where nothing here is proven.
    for (const char* other : {"morx", "mort", "kerx"})
        if (!Table(raw, other).isEmpty()) return;

    const QFontMetricsF metrics(font);
    std::array<std::uint32_t, 256> glyphOf{};
    std::unordered_set<std::uint32_t> glyphs;
    bool fractional = false;
    for (unsigned b = 0; b < 256; ++b) {
        const QString text = QString::fromStdString(Page.Utf8Of(static_cast<unsigned char>(b)));
        if (text.size() != 1) continue;
        const QChar c = text.at(0);
        // Controls and format characters (the tab, the soft hyphen) are
        // laid out by rules of their own, marks attach to their neighbours,
        // right-to-left letters reorder the text, and a character the font
        // lacks comes from another font.
        const QChar::Category category = c.category();
        if (category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing) continue;
        if (category >= QChar::Separator_Line && category <= QChar::Other_NotAssigned) continue;
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE ||
            direction == QChar::DirRLO || direction == QChar::DirRLI)
            continue;
        if (!raw.supportsCharacter(c)) continue;
        const QList<quint32> glyph = raw.glyphIndexesForString(text);
        if (glyph.size() != 1 || glyph[0] == 0) continue;
        Characters[b] = c;
        glyphOf[b] = glyph[0];
        glyphs.insert(glyph[0]);
        Advance[b] = Sixtyfourths(metrics.horizontalAdvance(text));
        fractional |= Advance[b] % 64 != 0;
        MeasureWhole[b] = false;
    }
    // Where every character's width is whole pixels, the layout may be
    // rounding each advance after kerning.
    RoundedAdvances = !fractional;

    const QByteArray gsub = Table(raw, "GSUB");
    const QByteArray gpos = Table(raw, "GPOS");
    const QByteArray gdef = Table(raw, "GDEF");
    const TShapingReach reach = ShapingReach(View(gsub), View(gpos), View(gdef), glyphs);
    // The older kerning table is used where the positioning table does not
    // kern; its forms are not read here.
    const bool olderKerning = !Table(raw, "kern").isEmpty() && !reach.KernsByPositioning;
    for (unsigned b = 0; b < 256; ++b)
        if (!reach.Known || olderKerning || reach.Touched.count(glyphOf[b])) MeasureWhole[b] = true;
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
    std::vector<std::int32_t>().swap(Kerning);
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
