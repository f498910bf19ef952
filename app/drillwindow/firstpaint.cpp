/*
 * Defers work past a window's first paint: an event filter waits for it, queues the work, then
 * deletes itself.
 */
#include "app/drillwindow/firstpaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class TFirstPaint : public QObject {
public:
    TFirstPaint(QWidget* window, std::function<void()> work) : QObject(window), Work(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Unhooked first: another paint before the deferred deletion would queue the
            // moved-from Work.
            watched->removeEventFilter(this);
            // After the paint has reached the screen, not in its midst.
            QTimer::singleShot(0, parent(), std::move(Work));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> Work;
};

}  // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> work)
{
    // The window owns the filter, so no pointer is kept.
    new TFirstPaint(window, std::move(work));
}
