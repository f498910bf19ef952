// Opening and scanning the word table, measured against reading the same
// file with cat (the I/O floor) and iterating it with python3-dbf; the walk
// to the one due record of a large table; the memory a large open takes.
// The database layer alone, with a stand-in for the widths: bench_start
// measures the program's own start with the real fonts on real tables.
//
// Tables have about 100-byte records with three translation fields. They are
// made from a python3-dbf seed table whose records are repeated byte for byte.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/dbfile.h"
#include "options/options.h"
#include "tests/support/dbfixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* Fields = "WORD C(30); T1 C(20); T2 C(20); T3 C(20); LASTCHANGE D; COUNT N(2,0)";

class TBenchHost : public TDBHost {
public:
    void ShowProblem(const std::string& text) override
    {
        std::fprintf(stderr, "Database Problem: %s\n", text.c_str());
    }
    bool ShiftDown() override { return false; }
    unsigned BoldTextWidth(std::string_view text) override { return static_cast<unsigned>(text.size()) * 7; }
    int RunOptionsDialog(TOptions&) override { return 2; }
    // As the program's window does: the list after the window shows.
    bool DefersAnswerList() override { return Later; }
    bool Later = false;
};

// The option set of a program without a settings file, over one table.
struct TSettings {
    explicit TSettings(const std::string& table) : Options(Ini)
    {
        Options.DatabaseFile.Text = table;
        Options.MaximumCount = 10;
    }
    TIniFile Ini{"/nonexistent/verbilo-bench.ini"};
    TOptions Options;
};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The median of seven runs: the best of a few would hide how the machine
// really does.
double MedianOf(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// cat of the file to /dev/null, started directly: no shell between.
void Cat(const std::string& path)
{
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start cat");
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl("/bin/cat", "cat", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("cat failed");
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string Run(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (pclose(pipe) != 0) throw std::runtime_error(command + " failed:\n" + out);
    return out;
}

// A thousand varied words: most due (never drilled or drilled long ago),
// some learned, some deleted; translations of 3 to 20 characters.
void MakeSeed(const std::string& path)
{
    std::mt19937 random(7);
    const auto text = [&](unsigned length) {
        std::string s;
        for (unsigned i = 0; i < length; ++i) s += char('a' + random() % 26);
        return s;
    };
    std::vector<testsupport::TRow> rows;
    for (int i = 0; i < 1000; ++i) {
        testsupport::TRow row;
        row.Values = {text(4 + random() % 26), text(3 + random() % 18), text(3 + random() % 18),
                      i % 3 ? text(3 + random() % 18) : ""};
        switch (i % 10) {
        case 0:
        case 1:
        case 2: row.Values.insert(row.Values.end(), {"", ""}); break;
        case 3: row.Values.insert(row.Values.end(), {"20240101", "10"}); break;
        default: row.Values.insert(row.Values.end(), {"20230105", std::to_string(i % 9)});
        }
        row.Deleted = i % 20 == 19;
        rows.push_back(row);
    }
    testsupport::MakeTable(path, Fields, rows);
}

// Repeats the seed's records in file order until the table holds `total`.
void RepeatTable(const std::string& seed, const std::string& path, std::uint32_t total)
{
    const auto bytes = testsupport::ReadBytes(seed);
    const auto layout = testsupport::ReadLayout(seed);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<unsigned char> header(bytes.begin(), bytes.begin() + layout.HeaderLength);
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<unsigned char>(total >> (8 * i));
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    const char* records = reinterpret_cast<const char*>(bytes.data()) + layout.HeaderLength;
    for (std::uint32_t written = 0; written < total;) {
        const std::uint32_t n = std::min(layout.RecordCount, total - written);
        out.write(records, static_cast<std::streamsize>(std::uint64_t(n) * layout.RecordLength));
        written += n;
    }
    out.put('\x1a');
    if (!out) throw std::runtime_error("cannot write " + path);
}

double ScanMs(const std::string& path, std::uint32_t& due, std::size_t& answers, bool later = false)
{
    return MedianOf([&] {
        TSettings settings(path);
        TBenchHost host;
        host.Later = later;
        TDBFile db(settings.Options, host);
        if (!db.IsOpen()) throw std::runtime_error("the table did not open");
        due = db.DueCount();
        answers = db.AnswerList().size();
    });
}

void CompareScan(const std::string& path, const std::string& pythonScript, std::uint32_t records)
{
    const double megabytes = double(testsupport::ReadBytes(path).size()) / 1e6;
    Cat(path);  // into the page cache
    const double catMs = MedianOf([&] { Cat(path); });

    std::uint32_t due = 0;
    std::size_t answers = 0;
    const double scanMs = ScanMs(path, due, answers);

    const auto start = Clock::now();
    const std::string pythonOut =
        Run(std::string(VERBILO_PYTHON) + " " + Quoted(pythonScript) + " " + Quoted(path));
    const double pythonWallMs = Milliseconds(Clock::now() - start);
    const double pythonMs = std::atof(pythonOut.c_str()) * 1000;

    std::printf("%9u records  %7.1f MB  due %8u  answers %8zu\n", records, megabytes, due, answers);
    std::printf("    cat > /dev/null        %9.1f ms   (floor; starting cat alone takes %.1f ms)\n", catMs,
                MedianOf([] { Cat("/dev/null"); }));
    std::printf("    open + scan            %9.1f ms   %5.2fx the floor  (goal <= 3x)\n", scanMs,
                scanMs / catMs);
    std::uint32_t laterDue = 0;
    std::size_t none = 0;
    const double laterMs = ScanMs(path, laterDue, none, true);
    const double collectMs = MedianOf([&] {
        TSettings settings(path);
        TBenchHost host;
        host.Later = true;
        TDBFile db(settings.Options, host);
        db.CollectAnswerList();
        if (db.AnswerList().size() != answers) throw std::runtime_error("the later list differs");
    });
    std::printf(
        "    open + scan, answer list left for later %9.1f ms   %5.2fx the floor  (the program's way: "
        "its window shows then)\n",
        laterMs, laterMs / catMs);
    std::printf("    open + scan + the list collected later  %9.1f ms\n", collectMs);
    std::printf("    python3-dbf iteration  %9.1f ms   (%.0f ms with interpreter start)  "
                "open + scan is %.0fx faster  (goal >= 30x)\n",
                pythonMs, pythonWallMs, pythonMs / scanMs);
#ifdef VERBILO_DB_TOOL
    // The whole command, its start included, as a learner runs it.
    const std::string check = Quoted(VERBILO_DB_TOOL) + " check " + Quoted(path) + " > /dev/null";
    const double checkMs = MedianOf([&] { Run(check); });
    std::printf("    verbilo-db check       %9.1f ms   %5.2fx the floor  (goal <= 3x)\n", checkMs,
                checkMs / catMs);
#endif
}

// The walk to the one due record of a 65535-record table, in the cases that
// cost most: a step that reaches every record with the due one last; step 0;
// a step that reaches only 255 records; and many ordinary seconds.
void MeasureNextEntry(const std::string& dir)
{
    const std::uint32_t n = 65535;
    const std::uint32_t target = 40000;
    const std::string path = dir + "/one-due.dbf";
    testsupport::MakeTable(path, Fields,
                           {{{"due", "gesucht", "", ""}}, {{"learned", "alt", "", "", "20240101", "10"}}});
    testsupport::ExpandTable(path, n);
    {
        auto bytes = testsupport::ReadBytes(path);
        const auto layout = testsupport::ReadLayout(path);
        for (std::uint32_t i = 0; i < layout.RecordLength; ++i)
            std::swap(bytes[layout.RecordOffset(0) + i], bytes[layout.RecordOffset(target) + i]);
        testsupport::WriteBytes(path, bytes);
    }
    TSettings settings(path);
    TBenchHost host;
    std::int64_t seconds = 1700000000;
    TDBClock clock;
    clock.Seconds = [&seconds] { return seconds; };
    TDBFile db(settings.Options, host, clock);
    if (!db.IsOpen() || db.DueCount() != 1) throw std::runtime_error("one-due table did not open");

    const auto step = [&](std::int64_t s) {
        std::minstd_rand generator(static_cast<std::uint32_t>(s));
        return static_cast<std::uint32_t>(generator() % (n - 1));
    };
    const auto secondWith = [&](const std::function<bool(std::uint32_t)>& wanted) {
        std::int64_t s = 1700000000;
        while (!wanted(step(s))) ++s;
        return s;
    };
    const auto timeFrom = [&](std::int64_t s, std::uint32_t current) {
        seconds = s;
        db.SetCurrent(current);
        const auto start = Clock::now();
        db.NextEntry();
        const double ms = Milliseconds(Clock::now() - start);
        if (db.Current() != target) throw std::runtime_error("the walk missed the due record");
        return ms;
    };

    const std::int64_t coprime = secondWith([&](std::uint32_t s) { return std::gcd(s, n) == 1; });
    const double lastReached = timeFrom(coprime, (target + step(coprime)) % n);
    const double stepZero = timeFrom(secondWith([](std::uint32_t s) { return s == 0; }), target + 1);
    const double short255 =
        timeFrom(secondWith([](std::uint32_t s) { return s != 0 && s % 257 == 0; }), target + 1);

    std::vector<double> ordinary;
    std::mt19937 random(11);
    for (int i = 0; i < 300; ++i) {
        const std::uint32_t start = i % 2 ? UINT32_MAX : static_cast<std::uint32_t>(random() % n);
        ordinary.push_back(timeFrom(1700000000 + i * 37, start));
    }
    std::sort(ordinary.begin(), ordinary.end());
    const double mean = std::accumulate(ordinary.begin(), ordinary.end(), 0.0) / double(ordinary.size());

    std::printf("NextEntry, one due record in %u  (goal < 20 ms worst case)\n", n);
    std::printf("    step reaching all, due record last   %7.2f ms\n", lastReached);
    std::printf("    step 0 (then the sweep)              %7.2f ms\n", stepZero);
    std::printf("    step reaching 255 (then the sweep)   %7.2f ms\n", short255);
    std::printf("    300 ordinary seconds: median %.2f ms, mean %.2f ms, max %.2f ms\n",
                ordinary[ordinary.size() / 2], mean, ordinary.back());
}

long MaxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Child side of the memory measurement: a fresh process opens the table.
int OpenOnly(const std::string& path, bool later)
{
    const long before = MaxRssKb();
    TSettings settings(path);
    TBenchHost host;
    host.Later = later;
    TDBFile db(settings.Options, host);
    const long after = MaxRssKb();
    // One start per answer and its text with the NUL that ends it.
    std::size_t listBytes = db.AnswerList().size() * sizeof(std::uint32_t);
    for (const std::string_view s : db.AnswerList()) listBytes += s.size() + 1;
    std::printf("%ld %ld %zu %u %zu\n", before, after, db.AnswerList().size(), db.DueCount(), listBytes);
    return db.IsOpen() ? 0 : 1;
}

void MeasureMemory(const std::string& label, const std::string& path)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string out = Run(Quoted(self) + " --open-only " + Quoted(path));
    long before = 0, after = 0;
    std::size_t answers = 0, listBytes = 0;
    unsigned due = 0;
    std::sscanf(out.c_str(), "%ld %ld %zu %u %zu", &before, &after, &answers, &due, &listBytes);
    const double fileMb = double(testsupport::ReadBytes(path).size()) / 1e6;
    std::printf("    %-22s file %6.1f MB  due %8u  answers %8zu  maxrss %6.1f -> %6.1f MB "
                "(+%.1f MB; the answer list's strings ~%.1f MB)\n",
                label.c_str(), fileMb, due, answers, before / 1024.0, after / 1024.0,
                (after - before) / 1024.0, double(listBytes) / (1024.0 * 1024.0));
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        // A fresh process that opens a table (with "later": the answer list
        // left for later, as the program's window does) and prints its memory.
        if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--open-only") == 0)
            return OpenOnly(argv[2], argc == 4 && std::strcmp(argv[3], "later") == 0);
        // The tables of the scan figures, left in a folder, for timing whole
        // commands on them from outside.
        if (argc == 3 && std::strcmp(argv[1], "--make-tables") == 0) {
            const std::string seed = std::string(argv[2]) + "/seed.dbf";
            MakeSeed(seed);
            RepeatTable(seed, std::string(argv[2]) + "/words-65535.dbf", 65535);
            RepeatTable(seed, std::string(argv[2]) + "/words-1000000.dbf", 1000000);
            return 0;
        }

        testsupport::TTempDir dir;
        const std::string seed = dir.File("seed.dbf");
        MakeSeed(seed);
        const std::string small = dir.File("words-65535.dbf");
        const std::string large = dir.File("words-1000000.dbf");
        RepeatTable(seed, small, 65535);
        RepeatTable(seed, large, 1000000);
        const std::string pythonScript = dir.File("iterate.py");
        testsupport::WriteTextFile(pythonScript, "import sys, time, dbf\n"
                                                 "start = time.perf_counter()\n"
                                                 "table = dbf.Table(sys.argv[1])\n"
                                                 "table.open(dbf.READ_ONLY)\n"
                                                 "for record in table:\n"
                                                 "    tuple(record)\n"
                                                 "table.close()\n"
                                                 "print(time.perf_counter() - start)\n");

        std::printf("Open and scan (record length %u bytes, three translation fields)\n",
                    testsupport::ReadLayout(small).RecordLength);
        CompareScan(small, pythonScript, 65535);
        CompareScan(large, pythonScript, 1000000);

        MeasureNextEntry(dir.Path());

        // The same million records with nothing due: what the open costs
        // besides the answer list.
        const std::string learned = dir.File("learned-1000000.dbf");
        testsupport::MakeTable(learned, Fields, {{{"learned", "alt", "", "", "20240101", "10"}}});
        testsupport::ExpandTable(learned, 1000000);
        {
            std::uint32_t due = 0;
            std::size_t answers = 0;
            Cat(learned);
            const double catMs = MedianOf([&] { Cat(learned); });
            const double scanMs = ScanMs(learned, due, answers);
            std::printf("The same million records with nothing due (reading and due test only)\n");
            std::printf("    cat %.1f ms, open + scan %.1f ms: %.2fx the floor\n", catMs, scanMs,
                        scanMs / catMs);
        }
        std::printf("Peak memory of opening a table (fresh process)\n");
        MeasureMemory("1000000, mostly due", large);
        MeasureMemory("1000000, none due", learned);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_dbfile: %s\n", e.what());
        return 1;
    }
}
