// verbilo-db's imports and exports of 1,000,000 entries: the time and the
// peak memory of each against cp of the same bytes, run side by side, and
// the reader of note fields on texts with ever more '&' (the time must
// double with the text, not grow four times).
//
// The words are English-like Latin words with one or two Russian
// translations and progress, written in code page 1251; the exports are
// imported again, so every format is read and written at full size.
//
//   bench_transfer [ENTRIES]

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"
#include "tools/verbilo-db/ankiwords.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct TRun {
    double Milliseconds = 0;
    double PeakMiB = 0;
    int Exit = -1;
};

// Runs a program and waits for it; its own peak resident memory.
TRun Run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    TRun run;
    run.Milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.PeakMiB = usage.ru_maxrss / 1024.0;
    run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The median of `times` runs; the file `remove` is removed before each.
TRun Median(int times, const std::vector<std::string>& arguments, const std::string& remove = {})
{
    std::vector<TRun> runs;
    for (int i = 0; i < times; ++i) {
        if (!remove.empty()) std::filesystem::remove(remove);
        runs.push_back(Run(arguments));
    }
    std::sort(runs.begin(), runs.end(),
              [](const TRun& a, const TRun& b) { return a.Milliseconds < b.Milliseconds; });
    return runs[runs.size() / 2];
}

// The machine's load (the first three numbers of /proc/loadavg): figures
// taken on a busy machine are no figures.
std::string Load()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double MiB(const std::string& path) { return std::filesystem::file_size(path) / (1024.0 * 1024.0); }

std::string Word(std::mt19937& random, const char* letters, int letterBytes, int from, int to)
{
    std::string word;
    const int length = std::uniform_int_distribution<int>(from, to)(random);
    const int count = static_cast<int>(std::char_traits<char>::length(letters)) / letterBytes;
    for (int i = 0; i < length; ++i)
        word.append(letters + letterBytes * std::uniform_int_distribution<int>(0, count - 1)(random),
                    letterBytes);
    return word;
}

void MakeSources(const testsupport::TTempDir& dir, std::size_t entries)
{
    std::mt19937 random(25);
    const char* latin = "abcdefghijklmnopqrstuvwxyz";
    const char* cyrillic = "абвгдежзийклмнопрстуфхцчшщыэюя";
    std::ofstream csv(dir.File("words.csv"), std::ios::binary);
    std::ofstream notes(dir.File("notes.txt"), std::ios::binary);
    csv << "WORD,TRANS1,TRANS2,LASTCHANGE,COUNT\n";
    notes << "#separator:tab\n#html:true\n";
    for (std::size_t i = 0; i < entries; ++i) {
        const std::string word = Word(random, latin, 1, 3, 10);
        const std::string first = Word(random, cyrillic, 2, 3, 10);
        const std::string second = i % 2 ? Word(random, cyrillic, 2, 3, 10) : std::string();
        csv << word << ',' << first << ',' << second << ',';
        if (i % 3)
            csv << "2026-" << (1 + i % 12 < 10 ? "0" : "") << 1 + i % 12 << "-1" << i % 9 << ',' << i % 12;
        else
            csv << ',';
        csv << '\n';
        notes << word << '\t' << "<b>" << first << "</b>" << (second.empty() ? "" : " &amp; " + second)
              << '\n';
    }
}

// The note reader on `count` ampersands that start no reference.
double AmpersandMilliseconds(std::size_t count)
{
    std::string field;
    for (std::size_t i = 0; i < count; ++i) field += "a&b ";
    field += "<b>x</b>";
    const Clock::time_point start = Clock::now();
    const std::string text = NoteFieldText(field);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (text.empty()) std::printf("(empty)\n");
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    const std::string tool = VERBILO_DB_TOOL;
    testsupport::TTempDir dir;
    MakeSources(dir, entries);

    struct TStep {
        const char* What;
        std::vector<std::string> Arguments;
        std::string Input, Output;
        double GoalMiB;  // 0: none
        // The same bytes as a file: the CSV, KVTML or notes file read or written.
        std::string Anchor() const { return Input.ends_with(".dbf") ? Output : Input; }
    };
    const std::string table = dir.File("t.dbf");
    const auto f = [&](const char* name) { return dir.File(name); };
    // Each step reads what an earlier one wrote.
    const std::vector<TStep> steps = {
        {"import CSV", {tool, "import", f("words.csv"), table, "--force"}, f("words.csv"), table, 1},
        {"export CSV", {tool, "export", table, f("out.csv"), "--force"}, table, f("out.csv"), 0},
        {"export KVTML", {tool, "export", table, f("out.kvtml"), "--force"}, table, f("out.kvtml"), 0},
        {"import CSV (export)",
         {tool, "import", f("out.csv"), f("c.dbf"), "--force"},
         f("out.csv"),
         f("c.dbf"),
         1},
        {"import KVTML",
         {tool, "import", f("out.kvtml"), f("k.dbf"), "--force"},
         f("out.kvtml"),
         f("k.dbf"),
         1},
        {"import notes",
         {tool, "import", f("notes.txt"), f("n.dbf"), "--force"},
         f("notes.txt"),
         f("n.dbf"),
         1},
    };
    std::printf("%zu entries; medians of 5 runs, each beside cp of the same bytes (the CSV, KVTML or notes\n"
                "file it reads or writes); load %s\n",
                entries, Load().c_str());
    std::printf("  %-20s %9s %9s %9s %9s %7s %9s %12s\n", "step", "in MiB", "file MiB", "ms", "cp ms", "x cp",
                "peak MiB", "3x in + 50");
    for (const TStep& step : steps) {
        const TRun done = Run(step.Arguments);  // makes the output the next steps read
        if (done.Exit != 0) {
            std::printf("  %-20s failed (exit %d)\n", step.What, done.Exit);
            return 1;
        }
        const TRun run = Median(5, step.Arguments);
        const TRun cp = Median(5, {"/bin/cp", step.Anchor(), f("copy")}, f("copy"));
        const double in = MiB(step.Input);
        std::printf("  %-20s %9.1f %9.1f %9.1f %9.1f %7.1f %9.1f %12.1f\n", step.What, in, MiB(step.Anchor()),
                    run.Milliseconds, cp.Milliseconds, run.Milliseconds / cp.Milliseconds, run.PeakMiB,
                    step.GoalMiB ? 3 * in + 50 : 0.0);
    }

    // A CSV line of 100 MB of commas is refused without holding its values.
    {
        std::ofstream commas(f("commas.csv"), std::ios::binary);
        commas << "WORD,TRANS1\nx" << std::string(100 * 1000 * 1000, ',') << '\n';
    }
    const TRun commas = Run({tool, "import", f("commas.csv"), f("commas.dbf"), "--force"});
    std::printf("  %-20s %9.1f %9.1f %9s %7s %9.1f %12.1f  (refused: exit %d)\n", "CSV line of commas",
                MiB(f("commas.csv")), commas.Milliseconds, "", "", commas.PeakMiB,
                3 * MiB(f("commas.csv")) + 50, commas.Exit);

    std::printf("load %s\nnote field with N '&' that start no reference:\n", Load().c_str());
    double previous = 0;
    for (std::size_t n = 25000; n <= 400000; n *= 2) {
        const double ms =
            std::min({AmpersandMilliseconds(n), AmpersandMilliseconds(n), AmpersandMilliseconds(n)});
        std::printf("  N = %7zu  %8.2f ms", n, ms);
        if (previous > 0) std::printf("  x%.2f for twice N", ms / previous);
        std::printf("\n");
        previous = ms;
    }
    return 0;
}
