// The drill window's statistics command: the window beside the drill and
// what it shows.

#include "app/statistics/statisticswindow.h"
#include "app/drillwindow/verbilodlg.h"
#include "app/look/placement.h"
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
        Statistics->adjustSize();
        PlaceBeside(Statistics, this);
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
