#pragma once

#include <QStyledItemDelegate>
#include <QValidator>
#include <functional>

class TCodePage;

// What a field of the table takes as it is typed: no more bytes than its
// width (a UTF-8 character counted in its bytes, so never cut), and only
// characters the table's code page holds. A refused keystroke leaves the
// text as it was and says why.
class TFieldValidator : public QValidator {
    Q_OBJECT
public:
    TFieldValidator(const TCodePage& page, unsigned width, QObject* parent);
    State validate(QString& input, int& position) const override;
    // Why the last keystroke was refused, or "" for one that was taken.
    static QString Reason(const TCodePage& page, unsigned width, const QString& text);

signals:
    void Refused(const QString& reason) const;

private:
    const TCodePage& Page;
    unsigned Width;
};

// The editor of a cell of the word table: a line edit under that validator.
class TFieldDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `width` gives the field width of a column, 0 for one that is not typed.
    TFieldDelegate(const TCodePage& page, std::function<unsigned(int column)> width, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

signals:
    void Refused(const QString& reason) const;

private:
    const TCodePage& Page;
    std::function<unsigned(int)> Width;
};
