// The word editor on a table of 1,000,000 records, beside `cat` of the same
// file: the window opened over the drill, the memory it takes beyond the
// drill's, a keystroke in its filter field, and one edit written.

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/drillwindow/verbilodlg.h"
#include "app/editor/wordeditor.h"
#include "app/look/fonts.h"
#include "database/dbfile.h"
#include "options/inifile.h"
#include "tests/support/dbfixture.h"

namespace {

using Clock = std::chrono::steady_clock;
double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The memory the process holds now, in MB.
double ResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

constexpr std::uint32_t Records = 1000000;

void MakeTable(const std::string& table)
{
    std::vector<testsupport::TRow> rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back({{"word" + std::to_string(i), "translation", "meaning", "", ""}});
    testsupport::MakeTable(table, "WORD C(30); T1 C(30); T2 C(30); LASTCHANGE D; COUNT N(2,0)", rows);
    testsupport::ExpandTable(table, Records);
    // Every entry its own texts, as in a real table.
    std::vector<unsigned char> bytes = testsupport::ReadBytes(table);
    const testsupport::TTableLayout layout = testsupport::ReadLayout(table);
    for (std::uint32_t r = 0; r < layout.RecordCount; ++r) {
        char text[31];
        const std::uint64_t record = layout.RecordOffset(r);
        const std::string fields[] = {"word " + std::to_string(r), "translation " + std::to_string(r * 7),
                                      "another meaning " + std::to_string(r * 13)};
        for (int f = 0; f < 3; ++f) {
            std::snprintf(text, sizeof text, "%-30s", fields[f].c_str());
            std::copy(text, text + 30, bytes.begin() + static_cast<std::ptrdiff_t>(record + 1 + 30 * f));
        }
    }
    testsupport::WriteBytes(table, bytes);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::TTempDir dir;
    const std::string table = dir.File("words.dbf");
    const std::string ini = dir.File("verbilo.ini");
    MakeTable(table);
    testsupport::WriteTextFile(ini, "[Database]\nFile Name=" + table + "\n");
    const double fileMb = double(testsupport::ReadLayout(table).RecordOffset(Records)) / 1e6;

    // The floor: reading the file once, from the page cache as the editor does.
    for (int run = 0; run < 3; ++run) {
        const Clock::time_point t0 = Clock::now();
        if (std::system(("cat '" + table + "' > /dev/null").c_str()) != 0) return 1;
        std::printf("cat of the table (%.0f MB): %.1f ms\n", fileMb, Milliseconds(t0, Clock::now()));
    }

    QApplication application(argc, argv);
    const TProgramFonts fonts;
    const TIniFile iniFile(ini);
    const double empty = ResidentMb();
    TVerbiloDlg window(iniFile);
    window.SetupWindow();
    window.Database->CollectAnswerList();
    QCoreApplication::processEvents();
    const double drill = ResidentMb();
    std::printf("the drill alone: %.1f MB resident (+%.1f MB for the table)\n", drill, drill - empty);

    // The editor window, opened and painted once.
    const Clock::time_point t0 = Clock::now();
    window.CmWordEditor();
    TWordEditor* editor = window.WordEditor();
    if (!editor) return 1;
    editor->View()->viewport()->grab();
    const Clock::time_point t1 = Clock::now();
    const double withEditor = ResidentMb();
    std::printf("editor opened on %u records: %.1f ms; %.1f MB more than the drill alone\n",
                editor->Records().RecordCount(), Milliseconds(t0, t1), withEditor - drill);

    // One keystroke at a time in the filter field, each a pass over every
    // record and the rows shown again.
    const char* typed[] = {"t", "tr", "tra", "tran", "7", "77", "777", "zz", "", "word 99999"};
    double slowest = 0;
    for (const char* text : typed) {
        const Clock::time_point k0 = Clock::now();
        editor->FilterField()->setText(QString::fromLatin1(text));
        editor->View()->viewport()->grab();
        const double ms = Milliseconds(k0, Clock::now());
        slowest = std::max(slowest, ms);
        std::printf("  filter \"%s\": %u rows, %.1f ms\n", text, editor->Records().RowCount(), ms);
    }
    std::printf("filter keystroke, slowest: %.1f ms\n", slowest);
    std::printf("memory after filtering: %.1f MB more than the drill alone\n", ResidentMb() - drill);

    // Edits written through the checks, each one record, alternating texts.
    TRecordEditor& records = editor->Records();
    const int edits = 2000;
    const Clock::time_point e0 = Clock::now();
    for (int i = 0; i < edits; ++i) {
        const std::uint32_t record = std::uint32_t((i * 7919u) % Records);
        records.SetText(record, 1, i % 2 ? "edited" : "edited again");
    }
    const double perEdit = Milliseconds(e0, Clock::now()) / edits;
    std::printf("edit written (one record, checked): %.3f ms each over %d edits\n", perEdit, edits);
    return 0;
}
