#pragma once

#include <QCoreApplication>
#include <QString>
#include <vector>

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
    // The height the lines take under the rows; the same for every
    // question, so that the window never changes its size.
    int ReservedHeight() const;
    // Lines from `top` down, `width` wide, and `wideWidth` from `wideTop`
    // on (below the buttons).
    void Place(int left, int top, int width, int wideTop, int wideWidth);

    // A new question: no line, the boxes' colours as the theme has them.
    void Clear(const std::vector<QLineEdit*>& edits);
    // Row `row` has been judged: its edit field shows the translation now;
    // `typed` is what it held before.
    void Judged(unsigned row, QLineEdit* edit, const QString& typed, const QString& translation, bool wrong);
    // The question is over: the lines of the wrong rows appear.
    void Show();

    // The line of row `row` as shown (rich text), or empty.
    QString Line(unsigned row) const;
    QLabel* Label(unsigned row) const;

private:
    struct TRow {
        bool Wrong = false;
        QString Typed;
        QString Translation;
    };
    QString LineText(unsigned row) const;
    // The marks of the line, told for a screen reader.
    QString LineDescription(unsigned row) const;

    std::vector<QLabel*> Lines;
    std::vector<TRow> Rows;
    bool Shown = true;
    int LineHeight = 0;
};
