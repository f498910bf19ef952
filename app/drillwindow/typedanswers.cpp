#include "app/drillwindow/typedanswers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextDocumentFragment>

#include "app/look/fonts.h"
#include "app/look/themecolours.h"
#include "drill/typeddiff.h"

namespace {

// Missing letters are shown as one mark between the typed ones.
const QChar MissingMark(0x2038);

QString Escaped(const std::u32string& text) { return QString::fromStdU32String(text).toHtmlEscaped(); }

}  // namespace

void TTypedAnswers::Build(QWidget* client, unsigned rows, bool shown)
{
    Destroy();
    Shown = shown;
    Rows.assign(rows, TRow{});
    if (!Shown) return;
    for (unsigned k = 0; k < rows; ++k) {
        auto* line = new QLabel(client);
        line->setObjectName(QStringLiteral("typed%1").arg(k));
        line->setFont(NormalFont());
        line->setTextFormat(Qt::RichText);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        LineHeight = line->fontMetrics().height();
        line->show();
        Lines.push_back(line);
    }
}

void TTypedAnswers::ZoomChanged()
{
    for (QLabel* line : Lines) {
        line->setFont(NormalFont());
        LineHeight = line->fontMetrics().height();
    }
}

void TTypedAnswers::Refit()
{
    if (Visible) Show();
}

void TTypedAnswers::Destroy()
{
    for (QLabel* line : Lines) delete line;
    Lines.clear();
    Rows.clear();
}

int TTypedAnswers::ReservedHeight() const
{
    return Lines.empty() ? 0 : static_cast<int>(Lines.size()) * LineHeight;
}

void TTypedAnswers::Place(int left, int top, int width, int wideTop, int wideWidth)
{
    for (std::size_t k = 0; k < Lines.size(); ++k) {
        const int lineTop = top + static_cast<int>(k) * LineHeight;
        Lines[k]->setGeometry(left, lineTop, lineTop >= wideTop ? wideWidth : width, LineHeight);
    }
}

void TTypedAnswers::Clear(const std::vector<QLineEdit*>& edits)
{
    for (TRow& row : Rows) row = TRow{};
    Visible = false;
    for (QLabel* line : Lines) {
        line->clear();
        line->setAccessibleDescription({});
    }
    for (QLineEdit* edit : edits) edit->setPalette(QPalette());
}

void TTypedAnswers::Judged(unsigned row, QLineEdit* edit, const QString& typed, const QString& translation,
                           bool wrong, int answerOf)
{
    if (edit) {
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Text, wrong ? NegativeColour(colours) : PositiveColour(colours));
        edit->setPalette(colours);
    }
    // Spaces after the text are no part of the answer.
    QString answer = typed;
    while (answer.endsWith(u' ')) answer.chop(1);
    if (row < Rows.size()) Rows[row] = {true, wrong, answer, translation, answerOf};
}

bool TTypedAnswers::HasLine(unsigned row) const
{
    // A box that shows what was typed in it needs no line; nor does one
    // answered right from another box while nothing was typed in it.
    const TRow& judged = Rows[row];
    if (!judged.Judged || judged.Typed == judged.Translation) return false;
    return !judged.Typed.isEmpty() || judged.Wrong;
}

QString TTypedAnswers::LineText(unsigned row, const std::vector<TDiffPiece>& pieces) const
{
    const TRow& judged = Rows[row];
    if (!HasLine(row)) return {};
    // The marks stand on the window's background, not in a field.
    const QString negative = NegativeColour(Lines[row]->palette(), QPalette::Window).name();
    // With several rows, the line says which box it speaks of.
    const bool several = Rows.size() > 1;
    if (judged.Typed.isEmpty())
        return several ? tr("Box %1: <i>nothing typed</i>").arg(row + 1) : tr("<i>Nothing typed</i>");
    QString text = several ? tr("Box %1, you typed: ").arg(row + 1) : tr("You typed: ");
    const QString tail = judged.AnswerOf >= 0 && judged.AnswerOf != static_cast<int>(row)
                             ? tr(" (the answer of box %1)").arg(judged.AnswerOf + 1)
                             : QString();
    // The typed text as far as it fits the line, then an ellipsis. Letters
    // measured one by one add up a little short of the text laid out whole.
    const QFontMetricsF normal(NormalFont());
    const QFontMetricsF bold(BoldFont());
    const QChar ellipsis(0x2026);
    qreal room = Lines[row]->width() -
                 normal.horizontalAdvance(QTextDocumentFragment::fromHtml(text).toPlainText()) -
                 normal.horizontalAdvance(ellipsis) - normal.horizontalAdvance(tail) -
                 normal.horizontalAdvance(u'x') / 2;
    bool cut = false;
    const auto fitted = [&](const std::u32string& piece, const QFontMetricsF& metrics) {
        std::u32string kept;
        for (const char32_t c : piece) {
            const qreal width = metrics.horizontalAdvance(QString::fromStdU32String(std::u32string(1, c)));
            if (cut || width > room) {
                cut = true;
                break;
            }
            room -= width;
            kept += c;
        }
        return kept;
    };
    if (!tail.isEmpty()) {
        // The text is right, in another box: no letter of it is wrong.
        text += Escaped(fitted(judged.Typed.toStdU32String(), normal));
    } else {
        const QString marked =
            QStringLiteral("<span style=\"color:%1; text-decoration:underline;\"><b>%2</b></span>");
        for (const TDiffPiece& piece : pieces) {
            if (cut) break;
            switch (piece.Kind) {
            case TDiffPiece::TKind::Same: text += Escaped(fitted(piece.Text, normal)); break;
            case TDiffPiece::TKind::Typed:
                if (const std::u32string kept = fitted(piece.Text, bold); !kept.empty())
                    text += marked.arg(negative, Escaped(kept));
                break;
            case TDiffPiece::TKind::Missing:
                if (!fitted(std::u32string(1, MissingMark.unicode()), normal).empty())
                    text += QStringLiteral("<span style=\"color:%1;\">%2</span>").arg(negative, MissingMark);
                break;
            }
        }
    }
    if (cut) text += ellipsis;
    return text + tail.toHtmlEscaped();
}

QString TTypedAnswers::LineDescription(unsigned row, const std::vector<TDiffPiece>& pieces) const
{
    const TRow& judged = Rows[row];
    if (!HasLine(row) || judged.Typed.isEmpty()) return {};
    // What the marks show the eye, in words: the letters typed that the
    // translation does not have there, and how many it has that were not
    // typed.
    QStringList typed;
    int missing = 0;
    for (const TDiffPiece& piece : pieces) {
        if (piece.Kind == TDiffPiece::TKind::Typed) typed << QString::fromStdU32String(piece.Text);
        if (piece.Kind == TDiffPiece::TKind::Missing) ++missing;
    }
    QStringList parts;
    if (!typed.isEmpty()) parts << tr("Marked: %1").arg(typed.join(u", "));
    if (missing > 0) parts << tr("places where letters are missing: %1").arg(missing);
    return parts.join(u"; ");
}

void TTypedAnswers::Show()
{
    Visible = true;
    for (unsigned k = 0; k < Lines.size() && k < Rows.size(); ++k) {
        // The line and its description show the same differences: found once.
        const TRow& judged = Rows[k];
        const std::vector<TDiffPiece> pieces =
            HasLine(k) && !judged.Typed.isEmpty()
                ? DiffTyped(judged.Typed.toStdU32String(), judged.Translation.toStdU32String())
                : std::vector<TDiffPiece>{};
        Lines[k]->setText(LineText(k, pieces));
        Lines[k]->setAccessibleDescription(LineDescription(k, pieces));
    }
}

QString TTypedAnswers::Line(unsigned row) const
{
    return row < Lines.size() ? Lines[row]->text() : QString();
}

QLabel* TTypedAnswers::Label(unsigned row) const { return row < Lines.size() ? Lines[row] : nullptr; }
