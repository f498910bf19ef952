// The drill window's statistics command: the window beside the drill and
// what it shows.

#include <QScreen>
#include <algorithm>

#include "app/statistics/statisticswindow.h"
#include "app/drillwindow/verbilodlg.h"
#include "database/dbfile.h"
#include "drill/tablescan.h"
#include "options/options.h"

void TVerbiloDlg::CmStatistics()
{
    if (!Statistics) {
        Statistics = new TStatisticsWindow(this);
        // The run's time goes on while the window is open.
        StatisticsClock.setInterval(1000);
        connect(&StatisticsClock, &QTimer::timeout, this, [this] {
            if (Statistics->isVisible())
                FillStatistics(false);
            else
                StatisticsClock.stop();
        });
    }
    const bool shown = Statistics->isVisible();
    FillStatistics(true);
    if (!shown) {
        Statistics->ZoomChanged();
        // Beside the drill window: on its right, else on its left, else
        // under it, wherever the screen has room for the whole window; on
        // a screen too small for any, at the screen's right edge.
        const QRect drill = frameGeometry();
        const QSize size = Statistics->frameGeometry().size();
        QPoint place(drill.right() + 8, drill.top());
        if (const QScreen* screen = this->screen(); screen) {
            const QRect room = screen->availableGeometry();
            const QPoint candidates[] = {place, QPoint(drill.left() - 8 - size.width(), drill.top()),
                                         QPoint(drill.left(), drill.bottom() + 8)};
            const auto fits = [&](QPoint p) { return room.contains(QRect(p, size)); };
            const auto found = std::find_if(std::begin(candidates), std::end(candidates), fits);
            place = found != std::end(candidates)
                        ? *found
                        : QPoint(std::max(room.left(), room.right() + 1 - size.width()), drill.top());
        }
        Statistics->move(place);
    }
    Statistics->show();
    Statistics->raise();
    Statistics->activateWindow();
    StatisticsClock.start();
}

void TVerbiloDlg::FollowStatistics()
{
    if (Statistics && Statistics->isVisible()) FillStatistics(true);
}

void TVerbiloDlg::FillStatistics(bool table)
{
    if (table && Database && Database->IsOpen()) {
        TTableStatistics statistics = EmptyStatistics(*Database);
        CountTable(*Database, statistics);
        Statistics->ShowTable(statistics, Options.MaximumCount);
    }
    Statistics->ShowRun({Drill.Total, Drill.Right, Drill.Rate(), RunClock.elapsed() / 1000});
}
