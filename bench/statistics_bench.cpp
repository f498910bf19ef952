// Time to open the statistics window on a table of 65,535 records: the
// window is built, every record is counted (states, COUNT, the 30-day
// forecast), the charts are laid out and the window is shown and painted.
// Then the same again for an answer while it is open (a count only).

#include <QApplication>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/look/fonts.h"
#include "app/statistics/statisticswindow.h"
#include "app/drillwindow/verbilodlg.h"
#include "database/dbfile.h"
#include "options/inifile.h"
#include "tests/support/dbfixture.h"

namespace {
using Clock = std::chrono::steady_clock;
double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::TTempDir dir;
    const std::string table = dir.File("big.dbf");
    const std::string ini = dir.File("verbilo.ini");
    // Entries in every state: new, answered on the days of a month, learned.
    std::vector<testsupport::TRow> rows;
    for (int i = 0; i < 2000; ++i) {
        const int count = i % 7;
        char date[16] = "";
        if (count > 0) std::snprintf(date, sizeof date, "202612%02d", 1 + i % 28);
        rows.push_back({{"word" + std::to_string(i), "translation " + std::to_string(i), date,
                         count > 0 ? std::to_string(count) : ""}});
    }
    testsupport::MakeTable(table, "WORD C(30); T1 C(30); LASTCHANGE D; COUNT N(2,0)", rows);
    testsupport::ExpandTable(table, 65535);
    testsupport::WriteTextFile(ini, "[Database]\nFile Name=" + table +
                                        "\nMaximum Count=6\n\n[Ages]\nAges=5\nAge0=1:1\nAge1=2:3\n"
                                        "Age2=3:7\nAge3=4:14\nAge4=5:30\n");

    const int runs =
        argc > 1 && std::isdigit(static_cast<unsigned char>(argv[1][0])) ? std::atoi(argv[1]) : 5;
    QApplication application(argc, argv);
    const TProgramFonts fonts;
    const TIniFile iniFile(ini);
    for (int run = 0; run < runs; ++run) {
        TVerbiloDlg window(iniFile);
        window.SetupWindow();
        QApplication::processEvents();
        const Clock::time_point t0 = Clock::now();
        window.CmStatistics();
        window.StatisticsWindow()->repaint();
        const Clock::time_point t1 = Clock::now();
        window.FollowStatistics();
        window.StatisticsWindow()->repaint();
        const Clock::time_point t2 = Clock::now();
        std::printf("run %d: 65535 records: statistics window opened in %.1f ms (goal: under 50 ms), "
                    "brought up to date after an answer in %.1f ms\n",
                    run, Milliseconds(t0, t1), Milliseconds(t1, t2));
        window.StatisticsWindow()->close();
        window.hide();
    }
    return 0;
}
