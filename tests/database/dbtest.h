#pragma once

// What every word table test needs: a folder with a settings file, the option
// set over it, a host that records what the table asked of the window
// system, and a clock the test sets.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/dbfile.h"
#include "database/widthbound.h"
#include "options/options.h"
#include "tests/support/dbfixture.h"

class TFakeHost : public TDBHost {
public:
    void ShowProblem(const std::string& text) override
    {
        Calls.push_back("Problem");
        Problems.push_back(text);
    }
    bool ShiftDown() override
    {
        Calls.push_back("Shift");
        if (Shift.empty()) return false;
        const bool down = Shift.front();
        Shift.pop_front();
        return down;
    }
    // Seven pixels a byte: enough to tell texts apart by length.
    unsigned BoldTextWidth(std::string_view text) override
    {
        if (FailMeasuring) throw std::runtime_error("no widths");
        if (Bound) Measured.emplace_back(text);
        return static_cast<unsigned>(text.size()) * 7;
    }
    // The same widths bounded, where a test gives the bound.
    const TWidthBound* WidthBound() override { return Bound.get(); }
    int RunOptionsDialog(TOptions& options) override
    {
        Calls.push_back("Dialog");
        if (OnDialog) OnDialog(options);
        if (DialogResults.empty()) return 2;  // Cancel
        const int result = DialogResults.front();
        DialogResults.pop_front();
        return result;
    }
    bool WantsScan() override { return Scan; }
    bool DefersAnswerList() override { return Defer; }
    void BeginWait() override { Calls.push_back("BeginWait"); }
    void EndWait() override { Calls.push_back("EndWait"); }

    std::vector<std::string> Calls;
    std::vector<std::string> Problems;
    // Successive answers of ShiftDown; up once they are used.
    std::deque<bool> Shift;
    // Successive results of the dialog; Cancel once they are used.
    std::deque<int> DialogResults;
    std::function<void(TOptions&)> OnDialog;
    bool Scan = true;
    bool Defer = false;
    std::unique_ptr<TWidthBound> Bound;
    bool FailMeasuring = false;
    // The texts measured while there is a bound.
    std::vector<std::string> Measured;
};

// The usual table: the word, two translations and the bookkeeping fields.
inline constexpr const char* PlainFields = "WORD C(12); T1 C(10); T2 C(10); LASTCHANGE D; COUNT N(2,0)";

class TDbTest : public ::testing::Test {
protected:
    TDbTest()
    {
        testsupport::WriteTextFile(IniPath, "[Database]\r\n");
        Options = std::make_unique<TOptions>(Ini);
        Options->DatabaseFile.Text = TablePath;
        Options->MaximumCount = 10;
        Clock.Today = [this] { return TodayDate; };
        Clock.Seconds = [this] { return Seconds; };
    }

    void MakeTable(const std::string& fields, const std::vector<testsupport::TRow>& rows,
                   const std::string& codepage = "cp1251")
    {
        testsupport::MakeTable(TablePath, fields, rows, codepage);
    }

    std::unique_ptr<TDBFile> OpenTable() { return std::make_unique<TDBFile>(*Options, Host, Clock); }

    testsupport::TTempDir Dir;
    std::string TablePath = Dir.File("words.dbf");
    std::string IniPath = Dir.File("verbilo.ini");
    TIniFile Ini{IniPath};
    std::unique_ptr<TOptions> Options;
    TFakeHost Host;
    TDBClock Clock;
    std::chrono::year_month_day TodayDate{std::chrono::year(2024), std::chrono::month(3),
                                          std::chrono::day(15)};
    std::int64_t Seconds = 1700000000;
};
