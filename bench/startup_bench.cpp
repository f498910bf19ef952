// Time from the start of the program to its first question on a table of
// 65,535 records: the table opens, is scanned (widths of every due
// translation measured in the bold font), the window is built and placed,
// and the first entry is chosen and shown.

#include <QApplication>
#include <chrono>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "app/look/fonts.h"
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
    std::vector<testsupport::TRow> rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back({{"word" + std::to_string(i), "translation " + std::to_string(i),
                         "another meaning " + std::to_string(i * 7), "", ""}});
    testsupport::MakeTable(table, "WORD C(30); T1 C(30); T2 C(30); LASTCHANGE D; COUNT N(2,0)", rows);
    testsupport::ExpandTable(table, 65535);
    // The copies get texts of their own, so that the width cache does not
    // hide the measuring: every translation of the table is distinct.
    {
        std::vector<unsigned char> bytes = testsupport::ReadBytes(table);
        const testsupport::TTableLayout layout = testsupport::ReadLayout(table);
        for (std::uint32_t r = 0; r < layout.RecordCount; ++r) {
            char text[31];
            const std::uint64_t record = layout.RecordOffset(r);
            std::snprintf(text, sizeof text, "%-30s", ("translation " + std::to_string(r)).c_str());
            std::copy(text, text + 30, bytes.begin() + static_cast<std::ptrdiff_t>(record + 31));
            std::snprintf(text, sizeof text, "%-30s", ("another meaning " + std::to_string(r * 7)).c_str());
            std::copy(text, text + 30, bytes.begin() + static_cast<std::ptrdiff_t>(record + 61));
        }
        testsupport::WriteBytes(table, bytes);
    }
    testsupport::WriteTextFile(ini, "[Database]\nFile Name=" + table + "\n");

    // An optional first argument is the number of runs; other arguments
    // (meant for the benchmark library's programs) are ignored.
    const int runs =
        argc > 1 && std::isdigit(static_cast<unsigned char>(argv[1][0])) ? std::atoi(argv[1]) : 5;
    const Clock::time_point start = Clock::now();
    QApplication application(argc, argv);
    const TProgramFonts fonts;
    const Clock::time_point appReady = Clock::now();
    std::printf("application object and fonts: %.1f ms\n", Milliseconds(start, appReady));
    const TIniFile iniFile(ini);
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point t0 = Clock::now();
        TVerbiloDlg window(iniFile);
        const Clock::time_point t1 = Clock::now();
        window.SetupWindow();
        const Clock::time_point t2 = Clock::now();
        // What the first idle moment does after the window shows.
        window.Database->CollectAnswerList();
        const Clock::time_point t3 = Clock::now();
        std::printf("run %d: 65535 records, %u due, %zu answers: open and build %.1f ms, "
                    "first question %.1f ms, total %.1f ms; then the answer list %.1f ms\n",
                    run, window.Database->DueCount(), window.Database->AnswerList().size(),
                    Milliseconds(t0, t1), Milliseconds(t1, t2), Milliseconds(t0, t2), Milliseconds(t2, t3));
        window.hide();
    }
    return 0;
}
