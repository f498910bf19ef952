#pragma once

#include <QAccessibleWidget>

class TVerbiloComboBox;

// An answer box as a screen reader sees it: a combo box named by its row
// ("Answer 1 of 2") whose value is the text in it. Qt names an editable
// combo box by its text on this desktop, and leaves the name to a label
// beside it, which the answer rows do not have.
class TAnswerBoxAccessible : public QAccessibleWidget {
public:
    explicit TAnswerBoxAccessible(TVerbiloComboBox* box);

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
};

// Qt's factory hook: the interface of an answer box, else none.
QAccessibleInterface* AnswerBoxAccessible(const QString& className, QObject* object);
