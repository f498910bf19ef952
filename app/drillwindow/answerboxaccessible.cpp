#include "app/drillwindow/answerboxaccessible.h"

#include "matching/verbilocombobox.h"

TAnswerBoxAccessible::TAnswerBoxAccessible(TVerbiloComboBox* box)
    : QAccessibleWidget(box, QAccessible::ComboBox)
{
}

QString TAnswerBoxAccessible::text(QAccessible::Text kind) const
{
    const auto* box = static_cast<const TVerbiloComboBox*>(widget());
    if (kind == QAccessible::Value) return box->currentText();
    if (kind == QAccessible::Name && box->accessibleName().isEmpty()) return box->currentText();
    return QAccessibleWidget::text(kind);
}

QAccessible::State TAnswerBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.hasPopup = true;
    state.expanded = static_cast<const TVerbiloComboBox*>(widget())->ListShown();
    state.collapsed = !state.expanded;
    return state;
}

QAccessibleInterface* AnswerBoxAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(TVerbiloComboBox::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new TAnswerBoxAccessible(static_cast<TVerbiloComboBox*>(object));
    return nullptr;
}
