#include "app/drillwindow/typedanswers.h"

#include <QLabel>
#include <QLineEdit>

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
    for (QLabel* line : Lines) {
        line->clear();
        line->setAccessibleDescription({});
    }
    for (QLineEdit* edit : edits) edit->setPalette(QPalette());
}

void TTypedAnswers::Judged(unsigned row, QLineEdit* edit, const QString& typed, const QString& translation,
                           bool wrong)
{
    if (edit) {
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Text, wrong ? NegativeColour(colours) : PositiveColour(colours));
        edit->setPalette(colours);
    }
    if (row < Rows.size()) Rows[row] = {wrong, typed, translation};
}

QString TTypedAnswers::LineText(unsigned row) const
{
    const TRow& judged = Rows[row];
    if (!judged.Wrong) return {};
    // The marks stand on the window's background, not in a field.
    const QString negative = NegativeColour(Lines[row]->palette(), QPalette::Window).name();
    // With several rows, the line says which box it speaks of.
    const bool several = Rows.size() > 1;
    if (judged.Typed.isEmpty())
        return several ? tr("Box %1: <i>nothing typed</i>").arg(row + 1) : tr("<i>Nothing typed</i>");
    QString text = several ? tr("Box %1, you typed: ").arg(row + 1) : tr("You typed: ");
    const QString marked =
        QStringLiteral("<span style=\"color:%1; text-decoration:underline;\"><b>%2</b></span>");
    for (const TDiffPiece& piece :
         DiffTyped(judged.Typed.toStdU32String(), judged.Translation.toStdU32String())) {
        switch (piece.Kind) {
        case TDiffPiece::TKind::Same: text += Escaped(piece.Text); break;
        case TDiffPiece::TKind::Typed: text += marked.arg(negative, Escaped(piece.Text)); break;
        case TDiffPiece::TKind::Missing:
            text += QStringLiteral("<span style=\"color:%1;\">%2</span>").arg(negative, MissingMark);
            break;
        }
    }
    return text;
}

QString TTypedAnswers::LineDescription(unsigned row) const
{
    const TRow& judged = Rows[row];
    if (!judged.Wrong || judged.Typed.isEmpty()) return {};
    // What the marks show the eye, in words: the letters typed that the
    // translation does not have there, and how many it has that were not
    // typed.
    QStringList typed;
    int missing = 0;
    for (const TDiffPiece& piece :
         DiffTyped(judged.Typed.toStdU32String(), judged.Translation.toStdU32String())) {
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
    for (unsigned k = 0; k < Lines.size() && k < Rows.size(); ++k) {
        Lines[k]->setText(LineText(k));
        Lines[k]->setAccessibleDescription(LineDescription(k));
    }
}

QString TTypedAnswers::Line(unsigned row) const
{
    return row < Lines.size() ? Lines[row]->text() : QString();
}

QLabel* TTypedAnswers::Label(unsigned row) const { return row < Lines.size() ? Lines[row] : nullptr; }
