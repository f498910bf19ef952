#pragma once

#include <QCoreApplication>
#include <QString>
#include <vector>

#include "drill/typeddiff.h"

class QLabel;
class QLineEdit;
class QWidget;

// What the learner typed in each box judged wrong, shown from the verdict
// until the next question in a line of its own under the answer rows, the
// letters that differ from the translation marked; and the judged boxes'
// text in the desktop's positive or negative colour.
class TTypedAnswers {
    Q_DECLARE_TR_FUNCTIONS(TTypedAnswers)

public:
    // One line per answer row, on `client`; none when `shown` is off (the
    // colours stay).
    void Build(QWidget* client, unsigned rows, bool shown);
    void Destroy();
    // The font has a new size (the zoom): the lines take it.
    void ZoomChanged();
    // The lines have a new width: the texts on show are cut anew.
    void Refit();
    // The height the lines take under the rows; the same for every
    // question, so that the window never changes its size.
    int ReservedHeight() const;
    // Lines from `top` down, `width` wide, and `wideWidth` from `wideTop`
    // on (below the buttons).
    void Place(int left, int top, int width, int wideTop, int wideWidth);

    // A new question: no line, the boxes' colours as the theme has them.
    void Clear(const std::vector<QLineEdit*>& edits);
    // Row `row` has been judged: its edit field shows the translation now;
    // `typed` is what it held before; `answerOf` the row whose translation
    // that text was, when another row's (else -1).
    void Judged(unsigned row, QLineEdit* edit, const QString& typed, const QString& translation, bool wrong,
                int answerOf = -1);
    // The question is over: a line appears for every row whose typed text
    // is not what its box shows now, cut with an ellipsis to its width.
    void Show();

    // The line of row `row` as shown (rich text), or empty.
    QString Line(unsigned row) const;
    QLabel* Label(unsigned row) const;

private:
    struct TRow {
        bool Judged = false;
        bool Wrong = false;
        QString Typed;
        QString Translation;
        int AnswerOf = -1;
    };
    // Whether row `row` gets a line.
    bool HasLine(unsigned row) const;
    // `pieces`: the typed text's differences from the translation.
    QString LineText(unsigned row, const std::vector<TDiffPiece>& pieces) const;
    // Whether the lines of the question are on show.
    bool Visible = false;
    // The marks of the line, told for a screen reader.
    QString LineDescription(unsigned row, const std::vector<TDiffPiece>& pieces) const;

    std::vector<QLabel*> Lines;
    std::vector<TRow> Rows;
    bool Shown = true;
    int LineHeight = 0;
};
