#include "app/drillwindow/nearlyrighthint.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QToolTip>
#include <QWidget>

QString NearlyRightHint()
{
    return QCoreApplication::translate("TVerbiloDlg", "Nearly right: correct it, or Refuse");
}

void ShowNearlyRightHint(QWidget* box)
{
    if (!box) return;
    // The focus is on the edit field inside the box.
    if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget())) box = combo;
    // Below the box's left edge, where the eye is while typing, and clear
    // of the text it speaks about.
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), NearlyRightHint(), box);
}

void HideNearlyRightHint()
{
    if (QToolTip::isVisible() && QToolTip::text() == NearlyRightHint()) QToolTip::hideText();
}
