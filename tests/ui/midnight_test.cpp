// A drill that runs past midnight: the day the entries' ages count from is
// the clock's, at every question, and the same day is written back.

#include <chrono>

#include "app/drillwindow/verbilostatic.h"

#include "tests/ui/uitest.h"

namespace {

using namespace std::chrono;

class Midnight : public TDrillTest {
protected:
    // «five» (COUNT 2, long ago) is due; «six» (COUNT 1, changed the day
    // before) rests until the next day under the rule 1:2; «five» rests for
    // a week once its COUNT is 3.
    void MakeTables()
    {
        MakeFiles(OneField, {{{"five", "vijf", "20200101", "2"}}, {{"six", "zes", "20260106", "1"}}}, "",
                  "[Ages]\nAges=2\nAge0=1:2\nAge1=3:7\n", "cp1252");
    }
    // The window over a clock that reads `Day`.
    void OpenAtTheClock()
    {
        TDBClock clock;
        clock.Today = [this] { return Day; };
        clock.Seconds = [] { return std::int64_t{0}; };
        Window = std::make_unique<TVerbiloDlg>(IniFile, std::string(), clock);
        Window->SetupWindow();
    }
    std::string Question() { return Window->Display->Text(); }

    year_month_day Day{year(2026), month(1), day(7)};
};

TEST_F(Midnight, TheDrillFollowsTheClockPastMidnight)
{
    MakeTables();
    TMessageWatcher watcher;
    OpenAtTheClock();
    ASSERT_TRUE(Window->isVisible());
    EXPECT_NE(Question().find("five"), std::string::npos);
    EXPECT_EQ(Window->Database->DueCount(), 1u);

    // Midnight passes while «five» is asked; it is answered right after it.
    Day = year_month_day{year(2026), month(1), day(8)};
    Type(0, QString::fromUtf8("vijf"));
    Key(0, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Window->Answering, 0);
    const auto rows = testsupport::ReadTable(Table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Values[2], "20260108") << "the answer is dated the new day";
    EXPECT_EQ(rows[0].Values[3], "3");

    // The next question counts from the new day: «five» rests for a week,
    // «six» has become due. No game is won while a word is due.
    Key(0, Qt::Key_Return);
    EXPECT_TRUE(watcher.Seen.empty()) << watcher.Seen[0].Text.toStdString();
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_NE(Question().find("six"), std::string::npos) << Question();
    EXPECT_EQ(Window->Database->Today(), Day);
    EXPECT_EQ(Window->Database->DueCount(), 1u);
    // The run's counters go on over the new day.
    EXPECT_EQ(Window->Drill.Right, 1u);
    EXPECT_EQ(Window->Drill.Total, 1u);

    // «six» answered on the same new day: both now rest, and the game is won.
    Type(0, "zes");
    Key(0, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(testsupport::ReadTable(Table)[1].Values[2], "20260108");
    Key(0, Qt::Key_Return);
    ASSERT_EQ(watcher.Seen.size(), 1u);
    EXPECT_EQ(watcher.Seen[0].Caption, "Finish");
}

}  // namespace
