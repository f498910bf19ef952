/*
 * Refuses text that a table field cannot store. The delegate gives each line edit it creates a
 * validator with the width of the cell's column; each validation runs Reason() over the whole
 * text, and a refusal passes as a signal from validator to delegate, which emits it again. Both
 * hold the code page by reference, so it must outlive them.
 */
#include "app/editor/fieldvalidator.h"

#include <QLineEdit>

#include "platform/codepage.h"

TFieldValidator::TFieldValidator(const TCodePage& page, unsigned width, QObject* parent)
    : QValidator(parent), Page(page), Width(width)
{
}

QString TFieldValidator::Reason(const TCodePage& page, unsigned width, const QString& text)
{
    const std::string bytes = page.FromUtf8(text.toStdString());
    for (const QChar c : text) {
        if (c.isHighSurrogate()) continue;
        const std::string one = page.FromUtf8(QString(c).toStdString());
        if (one.find(char(TCodePage::Unmappable)) != std::string::npos || c.unicode() == 0x1A)
            return TFieldValidator::tr("The table's code page (%1) has no character \"%2\".")
                .arg(page.IsUtf8() ? QStringLiteral("UTF-8")
                                   : QStringLiteral("Windows-%1").arg(page.Number()),
                     c);
    }
    if (bytes.find(char(TCodePage::Unmappable)) != std::string::npos)
        return TFieldValidator::tr("The table's code page cannot hold this text.");
    // The bytes after conversion count: in UTF-8, ten two-byte Cyrillic letters fill a width of 20
    // and an eleventh is refused.
    if (bytes.size() > width) return TFieldValidator::tr("The field holds at most %1 bytes.").arg(width);
    return {};
}

QValidator::State TFieldValidator::validate(QString& input, int&) const
{
    const QString reason = Reason(Page, Width, input);
    if (reason.isEmpty()) return Acceptable;
    emit Refused(reason);
    // Invalid, not Intermediate, is what makes the line edit reject the change.
    return Invalid;
}

TFieldDelegate::TFieldDelegate(const TCodePage& page, std::function<unsigned(int)> width, QObject* parent)
    : QStyledItemDelegate(parent), Page(page), Width(std::move(width))
{
}

QWidget* TFieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Owned by the line edit, so it goes when the editor does.
        auto* validator = new TFieldValidator(Page, Width(index.column()), line);
        connect(validator, &TFieldValidator::Refused, this, &TFieldDelegate::Refused);
        line->setValidator(validator);
    }
    return editor;
}
