/*
 * Tries three places around the anchor in order, takes the first where the whole window lies
 * within the screen's available area, and otherwise falls back to the right edge. Without a screen
 * the place on the right is used unchecked.
 */
#include "app/look/placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

void PlaceBeside(QWidget* window, const QWidget* anchor)
{
    const QRect drill = anchor->frameGeometry();
    const QSize size = window->frameGeometry().size();
    QPoint place(drill.right() + 8, drill.top());
    if (const QScreen* screen = anchor->screen(); screen) {
        const QRect room = screen->availableGeometry();
        const QPoint candidates[] = {place, QPoint(drill.left() - 8 - size.width(), drill.top()),
                                     QPoint(drill.left(), drill.bottom() + 8)};
        const auto fits = [&](QPoint p) { return room.contains(QRect(p, size)); };
        const auto found = std::find_if(std::begin(candidates), std::end(candidates), fits);
        // QRect::right() is the last pixel inside, hence the + 1: in a room of 0 to 1919, a window
        // 400 wide goes to 1520. A window wider than the room starts at its left edge.
        place = found != std::end(candidates)
                    ? *found
                    : QPoint(std::max(room.left(), room.right() + 1 - size.width()), drill.top());
    }
    window->move(place);
}
