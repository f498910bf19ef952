#include "app/drillwindow/nearlyrighthint.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

#include "app/look/fonts.h"

namespace {

// Where a tooltip stands from the point it is shown at, on the window
// systems Qt knows: a little right of it and a line below.
const QPoint TipOffset(2, 16);

}  // namespace

QString NearlyRightHint()
{
    return QCoreApplication::translate("TVerbiloDlg", "Nearly right: correct it, or Refuse");
}

void ShowNearlyRightHint(QWidget* box)
{
    if (!box) return;
    // The focus is on the edit field inside the box.
    if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget())) box = combo;
    // In the program's font at the zoom in force, and outside the window,
    // below it (above it where the screen ends first), under the box's left
    // edge: the learner goes on typing in the boxes while it stands, so it
    // covers none of them.
    QToolTip::setFont(NormalFont());
    const QWidget* window = box->window();
    const QRect frame = window->frameGeometry();
    const int tipHeight = QFontMetrics(NormalFont()).height() + 8;
    QPoint place(box->mapToGlobal(QPoint(0, 0)).x(), frame.bottom() + 1);
    if (const QScreen* screen = window->screen())
        if (place.y() + tipHeight > screen->availableGeometry().bottom())
            place.setY(frame.top() - 1 - tipHeight);
    QToolTip::showText(place - TipOffset, NearlyRightHint(), box);
}

void HideNearlyRightHint()
{
    if (QToolTip::isVisible() && QToolTip::text() == NearlyRightHint()) QToolTip::hideText();
}
