/*
 * Gives Qt's accessibility layer an interface for the hand-painted question display. The factory
 * builds one for a widget of that class, and the interface asks the widget for its text at each
 * query, so it stores no copy.
 */
#include "app/drillwindow/verbilostaticaccessible.h"

#include "app/drillwindow/verbilostatic.h"

TVerbiloStaticAccessible::TVerbiloStaticAccessible(TVerbiloStatic* display)
    : QAccessibleWidget(display, QAccessible::StaticText)
{
}

const TVerbiloStatic* TVerbiloStaticAccessible::Display() const
{
    return static_cast<const TVerbiloStatic*>(widget());
}

QString TVerbiloStaticAccessible::text(QAccessible::Text kind) const
{
    // An accessible name set on the widget takes precedence over the question.
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return Display()->ShownText();
    return QAccessibleWidget::text(kind);
}

QAccessibleInterface* VerbiloStaticAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(TVerbiloStatic::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new TVerbiloStaticAccessible(static_cast<TVerbiloStatic*>(object));
    return nullptr;
}
