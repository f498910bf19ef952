#include "app/drillwindow/verbilostatic.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>

#include "app/drillwindow/verbilostaticaccessible.h"
#include "app/look/fonts.h"
#include "options/options.h"
#include "platform/codepage.h"

namespace {
// The fixed line pitch of the display, independent of the font's own.
constexpr int LinePitch = 16;
}  // namespace

TVerbiloStatic::TVerbiloStatic(QWidget* parent, int id, TOptions* options) : QWidget(parent), Options(options)
{
    setObjectName(QStringLiteral("display%1").arg(id));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Painted by hand, the question reaches a screen reader only through
    // an accessible interface of its own.
    QAccessible::installFactory(VerbiloStaticAccessible);
}

int TVerbiloStatic::ComputeHeight()
{
    int height = 20;
    if (Options->Transcription) height = 36;
    if (Options->ThirdLanguage) height += 16;
    setFixedHeight(height);
    return height;
}

void TVerbiloStatic::SetText(const std::string& text, unsigned wordStart, unsigned wordLength,
                             unsigned transcriptLength)
{
    WordStart = wordStart;
    WordLength = wordLength;
    TranscriptLength = transcriptLength;
    TextBytes = text;
    Length = static_cast<std::uint32_t>(TextBytes.size());
    update();
    // A screen reader reads the new question out as it comes.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

QString TVerbiloStatic::ShownText() const
{
    QString text = Segment(0, WordStart) + Segment(WordStart, WordLength);
    const std::uint32_t rest = WordStart + WordLength + TranscriptLength;
    const auto add = [&](const QString& line) {
        if (!line.isEmpty()) text += u' ' + line;
    };
    if (Options->Transcription) add(Segment(WordStart + WordLength, TranscriptLength));
    if (Options->ThirdLanguage) add(Segment(rest, Length > rest ? Length - rest : 0));
    return text.simplified();
}

QString TVerbiloStatic::Segment(std::uint32_t start, std::uint32_t length) const
{
    if (start >= TextBytes.size()) return {};
    const std::string_view bytes = std::string_view(TextBytes).substr(start, length);
    if (!CodePage) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return QString::fromStdString(CodePage->ToUtf8(bytes));
}

QString TVerbiloStatic::LeadIn() const
{
    // The table gives the question in English: "Translate " and, with the
    // part of speech, "the <part> " after it.
    const QString english = Segment(0, WordStart);
    const QString translate = QStringLiteral("Translate ");
    const QString the = QStringLiteral("the ");
    if (!english.startsWith(translate)) return english;
    const QString rest = english.mid(translate.size());
    if (rest.startsWith(the) && rest.endsWith(u' '))
        return tr("Translate the %1 ").arg(rest.mid(the.size(), rest.size() - the.size() - 1));
    return tr("Translate ") + rest;
}

void TVerbiloStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.setClipRect(r);
    // The window's colours: the light grey and black on a light desktop.
    painter.fillRect(r, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));

    // Every line is placed by its top edge, as the lead-in is at the
    // control's top-left corner.
    const auto drawAt = [&](int x, int y, const QFont& font, const QString& text) {
        painter.setFont(font);
        const QFontMetrics metrics(font);
        painter.drawText(QPoint(x, y + metrics.ascent()), text);
        return metrics.horizontalAdvance(text);
    };

    const int x = drawAt(0, 0, NormalFont(), LeadIn());
    int y = 0;
    drawAt(x, y, BoldFont(), Segment(WordStart, WordLength));
    const std::uint32_t rest = WordStart + WordLength + TranscriptLength;
    if (Options->Transcription) {
        y += LinePitch;
        drawAt(x, y, NormalFont(), Segment(WordStart + WordLength, TranscriptLength));
    }
    if (Options->ThirdLanguage) {
        y += LinePitch;
        drawAt(x, y, BoldFont(), Segment(rest, Length > rest ? Length - rest : 0));
    }
}
