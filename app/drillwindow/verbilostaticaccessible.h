#pragma once

#include <QAccessibleWidget>

class TVerbiloStatic;

// The question display as a screen reader sees it: a text whose name is the
// question, lead-in, word, transcription and third-language word.
class TVerbiloStaticAccessible : public QAccessibleWidget {
public:
    explicit TVerbiloStaticAccessible(TVerbiloStatic* display);

    QString text(QAccessible::Text kind) const override;

private:
    const TVerbiloStatic* Display() const;
};

// Qt's factory hook: the interface of a question display, else none.
QAccessibleInterface* VerbiloStaticAccessible(const QString& className, QObject* object);
