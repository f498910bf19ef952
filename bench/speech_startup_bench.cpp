// The drill window's start with a speech service running and with none, in
// turn: the time to its first painted question (which must not depend on
// the service) and, after it, the time until the service has answered.
// Medians of interleaved runs, on the sample-sized table of 65,535 records.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/drillwindow/verbilodlg.h"
#include "app/look/fonts.h"
#include "app/speech/speechservice.h"
#include "options/inifile.h"
#include "tests/support/dbfixture.h"
#include "tests/support/speechdaemon.h"
#include "tests/support/tempdir.h"

namespace {

class TPaintWatch : public QObject {
public:
    bool Painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) Painted = true;
        return false;
    }
};

struct TRun {
    double Painted;
    double Answered;
};

TRun OneStart(const TIniFile& ini, const std::string& address)
{
    qputenv("SPEECHD_ADDRESS", address.c_str());
    QElapsedTimer clock;
    clock.start();
    TVerbiloDlg window(ini);
    TPaintWatch watch;
    window.installEventFilter(&watch);
    window.SetupWindow();
    while (!watch.Painted) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    TRun run{clock.nsecsElapsed() / 1e6, 0};
    TSpeechService* speech = window.SpeechService();
    while (!speech->IsReady() && speech->Problem().isEmpty())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.Answered = clock.nsecsElapsed() / 1e6;
    window.hide();
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    testsupport::TTempDir dir;
    const std::string table = dir.File("words.dbf");
    std::vector<testsupport::TRow> rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back(
            {{"word" + std::to_string(i), testsupport::Encode("перевод " + std::to_string(i)), "", ""}});
    testsupport::MakeTable(table, "WORD C(30); T1 C(30); LASTCHANGE D; COUNT N(2,0)", rows);
    testsupport::ExpandTable(table, 65535);
    testsupport::WriteTextFile(dir.File("verbilo.ini"), "[Database]\nFile Name=" + table + "\n");
    const TIniFile ini(dir.File("verbilo.ini"));

    QApplication application(argc, argv);
    const TProgramFonts fonts;
    const testsupport::TSpeechDaemon daemon(dir);
    if (!daemon.Started()) {
        std::fprintf(stderr, "speech-dispatcher did not start\n");
        return 1;
    }
    const std::string none = "unix_socket:" + dir.File("none.sock");
    OneStart(ini, daemon.Address());
    std::vector<double> paintedWith, paintedWithout, answeredWith, answeredWithout;
    for (int run = 0; run < runs; ++run) {
        const TRun with = OneStart(ini, daemon.Address());
        const TRun without = OneStart(ini, none);
        paintedWith.push_back(with.Painted);
        answeredWith.push_back(with.Answered);
        paintedWithout.push_back(without.Painted);
        answeredWithout.push_back(without.Answered);
    }
    std::printf("65535 records, %d interleaved runs each (medians):\n", runs);
    std::printf("  service running: first paint %.1f ms, service answered %.1f ms after the start\n",
                Median(paintedWith), Median(answeredWith));
    std::printf("  no service:      first paint %.1f ms, service answered %.1f ms after the start\n",
                Median(paintedWithout), Median(answeredWithout));
    return 0;
}
