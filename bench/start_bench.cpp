// The program's start on tables as learners have them (bench/realtables.*:
// Windows-1251 and UTF-8 Russian translations with transcriptions, and
// random Latin words), with the real width measuring in the bold program
// font, each figure the median of interleaved runs against its anchor in
// the same run:
//
//  - open + scan + widths in the process against a read() of the file and
//    against cat of it;
//  - start to the painted first question, a process of its own, against a
//    process showing a one-label main window built the same way, and the
//    peak memory of both;
//  - every search key F2 to F9 of the first answer box at 1,000,000 records,
//    from the key to the list shown.
//
// `bench_start [RUNS]` runs it all (7 runs by default); `bench_start
// --make-tables DIR` leaves the tables and their settings in DIR for timing
// whole commands from outside: `verbilo DIR/<table>.ini` is not how the
// program takes its settings, so `bench_start --first-paint DIR/<table>.ini`
// starts as the program does and ends at its first paint; `bench_start
// --starts DIR [RUNS]` compares the starts alone on those tables, `--scans
// DIR [RUNS]` the scans. `bench_start --pairs DIR RUNS OTHER [TABLE...]`
// sets this build's starts beside another build of this benchmark, each run
// an anchor and one start of each (which of the two goes first alternates):
// the medians of the differences resolve what a few medians of each cannot
// on a shared machine.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QTest>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/drillwindow/firstpaint.h"
#include "app/drillwindow/verbilodlg.h"
#include "app/look/fonts.h"
#include "app/programrun.h"
#include "bench/realtables.h"
#include "database/dbfile.h"
#include "matching/verbilocombobox.h"
#include "options/inifile.h"
#include "tests/support/dbfixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The moment of the first paint on the clock the parent started from
// (steady_clock is CLOCK_MONOTONIC, the same in every process).
void PrintPainted()
{
    std::printf(
        "painted-ns %lld\n",
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count()));
}

// The peak resident memory of this process, printed for the parent.
void PrintPeak()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    while (status && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) std::printf("peak-kb %ld\n", std::atol(line + 6));
    if (status) std::fclose(status);
    std::fflush(stdout);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct TTable {
    std::string Name;
    TRealTable Kind;
    std::uint32_t Records;
    std::string Path() const { return Name + ".dbf"; }
    std::string Ini() const { return Name + ".ini"; }
};

std::vector<TTable> Tables(const std::string& dir)
{
    return {{dir + "/ru1251-65535", TRealTable::Russian1251, 65535},
            {dir + "/ruutf8-65535", TRealTable::RussianUtf8, 65535},
            {dir + "/latin-65535", TRealTable::RandomLatin, 65535},
            {dir + "/latin-1", TRealTable::RandomLatin, 1},
            {dir + "/ru1251-1000000", TRealTable::Russian1251, 1000000},
            {dir + "/ruutf8-1000000", TRealTable::RussianUtf8, 1000000}};
}

void MakeTables(const std::string& dir)
{
    for (const TTable& table : Tables(dir)) {
        MakeRealTable(VERBILO_DB_TOOL, table.Path(), table.Kind, table.Records);
        testsupport::WriteTextFile(table.Ini(), SettingsText(table.Path()));
    }
}

// A read() of the whole file in the blocks the program's own reader takes
// (256 KiB), as fast as the file can be had.
double ReadMs(const std::string& path)
{
    static std::vector<char> buffer(256 * 1024);
    const auto start = Clock::now();
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) throw std::runtime_error("cannot open " + path);
    while (::read(file, buffer.data(), buffer.size()) > 0) {}
    ::close(file);
    return Ms(Clock::now() - start);
}

struct TChild {
    // From the start of the process to its first paint.
    double Ms = 0;
    double MaxRssMb = 0;
    std::string Out;
};

// Runs a program to its end: wall time, peak memory and what it printed.
TChild Spawn(const std::vector<std::string>& arguments, bool toNull = false)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
    const auto start = Clock::now();
    // Spawned, not forked: a copy of this process's memory would be made
    // before the child runs, and counted in its time.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (toNull)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + arguments[0]);
    ::close(pipeEnds[1]);
    TChild result;
    char chunk[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        result.Out.append(chunk, std::size_t(got));
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    result.Ms = Ms(Clock::now() - start);
    const auto painted = result.Out.find("painted-ns ");
    if (painted != std::string::npos)
        result.Ms =
            Ms(Clock::time_point(std::chrono::nanoseconds(std::atoll(result.Out.c_str() + painted + 11))) -
               start);
    // A child reports its own peak (VmHWM): the one of wait4 starts from
    // the parent's at the fork.
    const auto peak = result.Out.find("peak-kb ");
    if (peak != std::string::npos) result.MaxRssMb = std::atof(result.Out.c_str() + peak + 8) / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " " + arguments[1] + " failed");
    return result;
}

std::string Self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// The table opened and scanned as the program's window opens it: the real
// host, the bold program font, the answer list left for after the paint.
double ScanMs(const TTable& table, std::uint32_t& due, unsigned& widest)
{
    const TIniFile ini(table.Ini());
    TOptions options(ini);
    TVerbiloHost host(options);
    const auto start = Clock::now();
    TDBFile db(options, host);
    const double ms = Ms(Clock::now() - start);
    if (!db.IsOpen()) throw std::runtime_error("the table did not open: " + table.Path());
    due = db.DueCount();
    widest = db.WidestTranslation();
    return ms;
}

void CompareScans(const std::vector<TTable>& tables, int runs)
{
    std::printf("Open + scan + widths against read() and cat of the same file (medians of %d "
                "interleaved runs, ms)\n",
                runs);
    std::printf("  %-16s %8s %8s %8s %9s %9s %8s %7s\n", "table", "read()", "cat", "scan", "scan/read",
                "scan/cat", "due", "widest");
    for (const TTable& table : tables) {
        if (table.Records < 2) continue;
        std::vector<double> reads, cats, scans, byRead, byCat;
        std::uint32_t due = 0;
        unsigned widest = 0;
        ReadMs(table.Path());  // into the page cache
        for (int run = 0; run < runs; ++run) {
            const double read = ReadMs(table.Path());
            const double cat = Spawn({"/bin/cat", table.Path()}, true).Ms;
            const double scan = ScanMs(table, due, widest);
            reads.push_back(read);
            cats.push_back(cat);
            scans.push_back(scan);
            byRead.push_back(scan / read);
            byCat.push_back(scan / cat);
        }
        std::printf("  %-16s %8.1f %8.1f %8.1f %8.2fx %8.2fx %8u %7u\n",
                    std::filesystem::path(table.Name).filename().c_str(), Median(reads), Median(cats),
                    Median(scans), Median(byRead), Median(byCat), due, widest);
    }
}

void CompareStarts(const std::vector<TTable>& tables, int runs)
{
    // The same window on a table of one record, started in every run: what
    // the table's size adds, apart from what the window itself costs.
    const auto single =
        std::find_if(tables.begin(), tables.end(), [](const TTable& table) { return table.Records == 1; });
    std::printf("Start to the painted first question against a one-label window (processes, medians "
                "of %d interleaved pairs)\n",
                runs);
    std::printf("  %-16s %9s %9s %7s %8s %10s %10s\n", "table", "anchor ms", "start ms", "ratio", "x 1 rec",
                "anchor MB", "peak MB");
    std::printf(
        "  (start: to the first paint; x 1 rec: against the one-record table's start in the same run;\n"
        "   peak: with the answer list collected after it)\n");
    for (const TTable& table : tables) {
        std::vector<double> anchors, starts, ratios, bySingle, anchorRss, rss;
        for (int run = 0; run < runs; ++run) {
            const TChild anchor = Spawn({Self(), "--anchor"});
            const TChild start = Spawn({Self(), "--first-paint", table.Ini()});
            if (single != tables.end())
                bySingle.push_back(start.Ms / Spawn({Self(), "--first-paint", single->Ini()}).Ms);
            anchors.push_back(anchor.Ms);
            starts.push_back(start.Ms);
            ratios.push_back(start.Ms / anchor.Ms);
            anchorRss.push_back(anchor.MaxRssMb);
            rss.push_back(start.MaxRssMb);
        }
        std::printf("  %-16s %9.1f %9.1f %6.2fx %7.2fx %10.1f %10.1f\n",
                    std::filesystem::path(table.Name).filename().c_str(), Median(anchors), Median(starts),
                    Median(ratios), bySingle.empty() ? 0.0 : Median(bySingle), Median(anchorRss),
                    Median(rss));
    }
}

// This build's start beside another build's on the same tables, with the
// anchor in every run; the tables named (by file name) or all of them.
void ComparePairs(const std::vector<TTable>& tables, int runs, const std::string& other,
                  const std::vector<std::string>& only)
{
    std::printf("Start to the painted first question, this build against %s (medians of %d interleaved "
                "runs, ms)\n",
                other.c_str(), runs);
    std::printf("  %-16s %9s %9s %9s %9s %8s %8s\n", "table", "anchor", "this", "other", "this-oth",
                "this/anc", "oth/anc");
    for (const TTable& table : tables) {
        const std::string name = std::filesystem::path(table.Name).filename().string();
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
        std::vector<double> anchors, mine, others, differences, myRatios, otherRatios;
        for (int run = 0; run < runs; ++run) {
            const double anchor = Spawn({Self(), "--anchor"}).Ms;
            double mineMs = 0, otherMs = 0;
            if (run % 2 == 0) {
                mineMs = Spawn({Self(), "--first-paint", table.Ini()}).Ms;
                otherMs = Spawn({other, "--first-paint", table.Ini()}).Ms;
            } else {
                otherMs = Spawn({other, "--first-paint", table.Ini()}).Ms;
                mineMs = Spawn({Self(), "--first-paint", table.Ini()}).Ms;
            }
            anchors.push_back(anchor);
            mine.push_back(mineMs);
            others.push_back(otherMs);
            differences.push_back(mineMs - otherMs);
            myRatios.push_back(mineMs / anchor);
            otherRatios.push_back(otherMs / anchor);
        }
        std::printf("  %-16s %9.1f %9.1f %9.1f %+9.2f %7.2fx %7.2fx\n", name.c_str(), Median(anchors),
                    Median(mine), Median(others), Median(differences), Median(myRatios), Median(otherRatios));
        std::fflush(stdout);
    }
}

// The child of a start: the program's own steps (RunProgram, as main takes
// them: the ending signals, the settings, the interface language and its
// translators, the application with its icon, the command line, the fonts,
// the zoom, the table claimed for this process) up to its first paint. The
// settings are those given, not the ones beside this program; the command
// line is the program's name alone.
int FirstPaint(const char* iniPath, char* argv0)
{
    char* programArguments[] = {argv0, nullptr};
    int programCount = 1;
    const int result = RunProgram(programCount, programArguments, iniPath, [](TVerbiloDlg& window) {
        // At the first paint, taken as the anchor takes its own: the work
        // the window leaves for after it (FirstPainted) comes later. The
        // peak memory once the answer list is collected as well.
        AfterFirstPaint(&window, [&window] {
            PrintPainted();
            window.Answers();
            QCoreApplication::exit(0);
        });
    });
    PrintPeak();
    return result;
}

// The anchor: a main window with one label, built the same way.
int Anchor(int argc, char** argv)
{
    QApplication application(argc, argv);
    const TProgramFonts fonts;
    QMainWindow window;
    auto* label = new QLabel(QStringLiteral("A question"), &window);
    label->setFont(BoldFont());
    window.setCentralWidget(label);
    AfterFirstPaint(&window, [] {
        PrintPainted();
        QCoreApplication::exit(0);
    });
    window.show();
    const int result = application.exec();
    PrintPeak();
    return result;
}

// Every search key of the first box, with a typed text that finds many.
void TimeSearches(const TTable& table, int runs)
{
    const TIniFile ini(table.Ini());
    TVerbiloDlg window(ini);
    window.SetupWindow();
    if (!QTest::qWaitForWindowExposed(&window)) throw std::runtime_error("the window did not show");
    TVerbiloComboBox& box = *window.Boxes.at(0);
    struct TKey {
        const char* Name;
        const char* Typed;
        void (TVerbiloComboBox::*Command)();
    };
    const TKey keys[] = {{"F2", "дом", &TVerbiloComboBox::CmStartingWord},
                         {"F3", "земля", &TVerbiloComboBox::CmContiguousWord},
                         {"F4", "", &TVerbiloComboBox::CmToggleList},
                         {"F5", "по", &TVerbiloComboBox::CmStartingChars},
                         {"F6", "ое", &TVerbiloComboBox::CmContiguousChars},
                         {"F7", "бо", &TVerbiloComboBox::CmInterlacingChars},
                         {"F8", "дорога", &TVerbiloComboBox::CmInterlacingPhrases},
                         {"F9", "*ба*", &TVerbiloComboBox::CmWildcardMatches}};
    // The first search collects the answer list, as the idle work would.
    window.Answers();
    std::printf("Search keys on %s, %zu answers (medians of %d, ms, from the key to the list shown)\n",
                std::filesystem::path(table.Name).filename().c_str(), window.Answers().size(), runs);
    for (const TKey& key : keys) {
        std::vector<double> times;
        int items = 0;
        for (int run = 0; run < runs; ++run) {
            box.hidePopup();
            box.SetTextBytes(table.Kind == TRealTable::RussianUtf8 ? key.Typed
                                                                   : window.CodePage().FromUtf8(key.Typed));
            box.CbnEditChange();
            QCoreApplication::processEvents();
            const auto start = Clock::now();
            (box.*key.Command)();
            QCoreApplication::processEvents();
            times.push_back(Ms(Clock::now() - start));
            items = box.count();
        }
        box.hidePopup();
        std::printf("  %s %-6s %8.1f ms  %7d items in the list\n", key.Name, key.Typed, Median(times), items);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    try {
        if (argc == 3 && std::strcmp(argv[1], "--first-paint") == 0) return FirstPaint(argv[2], argv[0]);
        if (argc == 2 && std::strcmp(argv[1], "--anchor") == 0) return Anchor(argc, argv);
        if (argc == 3 && std::strcmp(argv[1], "--make-tables") == 0) {
            MakeTables(argv[2]);
            return 0;
        }
        // The scans alone, on tables made before with --make-tables.
        if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--scans") == 0) {
            QApplication application(argc, argv);
            const TProgramFonts fonts;
            CompareScans(Tables(argv[2]), argc == 4 ? std::max(1, std::atoi(argv[3])) : 7);
            return 0;
        }
        // The starts alone, on tables made before with --make-tables.
        if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--starts") == 0) {
            CompareStarts(Tables(argv[2]), argc == 4 ? std::max(1, std::atoi(argv[3])) : 7);
            return 0;
        }
        // This build beside another one, on tables made before.
        if (argc >= 5 && std::strcmp(argv[1], "--pairs") == 0) {
            ComparePairs(Tables(argv[2]), std::max(1, std::atoi(argv[3])), argv[4], {argv + 5, argv + argc});
            return 0;
        }
        const int runs = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 7;
        testsupport::TTempDir dir;
        MakeTables(dir.Path());
        const std::vector<TTable> tables = Tables(dir.Path());
        {
            QApplication application(argc, argv);
            const TProgramFonts fonts;
            CompareScans(tables, runs);
            TimeSearches(tables[4], runs);
        }
        CompareStarts(tables, runs);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_start: %s\n", e.what());
        return 1;
    }
}
