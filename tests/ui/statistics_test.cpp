// The statistics window over a python3-dbf table whose entries are in known
// states: its figures, both charts, the keys that open and close it, and
// how it follows the answers.

#include <QMenu>
#include <chrono>
#include <filesystem>

#include "app/statistics/barchart.h"
#include "app/statistics/statisticswindow.h"
#include "tests/ui/uitest.h"

namespace {

std::string DaysAgo(int days)
{
    const std::chrono::year_month_day date{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) - std::chrono::days(days)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    return text;
}

class Statistics : public TDrillTest {
protected:
    // Maximum Count 6; COUNT 1 and 2 rest two days, 3 and above five.
    void MakeKnownTable()
    {
        testsupport::TRow deleted{{"weg", "gone", "", ""}};
        deleted.Deleted = true;
        MakeFiles(OneField,
                  {{{"Haus", "house", "", ""}},            // new
                   {{"Baum", "tree", "", ""}},             // new
                   {{"Hund", "dog", DaysAgo(5), "1"}},     // due since three days
                   {{"Katze", "cat", DaysAgo(0), "1"}},    // due in two days
                   {{"Maus", "mouse", DaysAgo(1), "3"}},   // due in four days
                   {{"Pferd", "horse", DaysAgo(2), "4"}},  // due in three days
                   {{"Kuh", "cow", DaysAgo(90), "6"}},     // learned
                   deleted},
                  "Maximum Count=6\n", "[Ages]\nAges=2\nAge0=1:2\nAge1=3:5\n");
    }
    TStatisticsWindow* OpenStatistics()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
        return Window->StatisticsWindow();
    }
};

TEST_F(Statistics, TheFiguresAndChartsOfATableInKnownStates)
{
    MakeKnownTable();
    Open();
    TStatisticsWindow* statistics = OpenStatistics();
    ASSERT_NE(statistics, nullptr);
    EXPECT_TRUE(statistics->isVisible());
    EXPECT_EQ(statistics->windowTitle(), "Verbilo Statistics");
    EXPECT_FALSE(statistics->isModal());
    const std::pair<const char*, const char*> expected[] = {
        {"all", "8"},     {"new", "2"},     {"due", "3"},   {"resting", "3"}, {"learned", "1"},
        {"deleted", "1"}, {"answers", "0"}, {"right", "0"}, {"rate", "0%"},   {"time", "0:00"}};
    for (const auto& [name, figure] : expected) EXPECT_EQ(statistics->Figure(name), figure) << name;

    EXPECT_EQ(statistics->CountChart().Values(), (std::vector<unsigned>{2, 2, 0, 1, 1, 0, 1}));
    EXPECT_EQ(statistics->CountChart().Labels().size(), 7);
    std::vector<unsigned> forecast(30, 0);
    forecast[0] = 3;
    forecast[2] = 1;
    forecast[3] = 1;
    forecast[4] = 1;
    EXPECT_EQ(statistics->ForecastChart().Values(), forecast);
    EXPECT_EQ(statistics->ForecastChart().Labels().front(), "0");

    // The drill's own entry is untouched by the count.
    EXPECT_EQ(Window->Answering, 1);

    // Escape closes it; the menu item opens it again.
    QTest::keyClick(statistics, Qt::Key_Escape);
    EXPECT_FALSE(statistics->isVisible());
    QAction* item = nullptr;
    for (QAction* action : Window->SystemMenu()->actions())
        if (action->text() == "S&tatistics...") item = action;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    item->trigger();
    EXPECT_TRUE(statistics->isVisible());
    // Closing the drill closes the statistics too.
    Window->close();
    EXPECT_FALSE(statistics->isVisible());
}

TEST_F(Statistics, ItFollowsEveryAnswerWhileOpen)
{
    MakeFiles(OneField, {{{"Hund", "dog", "", ""}}, {{"Katze", "cat", "", ""}}}, "Maximum Count=6\n",
              "[Ages]\nAges=1\nAge0=1:2\n");
    Open();
    TStatisticsWindow* statistics = OpenStatistics();
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->Figure("due"), "2");
    Window->activateWindow();
    const std::string word = Window->Database->Word();
    Type(0, word == "Hund" ? "dog" : "cat");
    Key(0, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(statistics->Figure("due"), "1");
    EXPECT_EQ(statistics->Figure("new"), "1");
    EXPECT_EQ(statistics->Figure("resting"), "1");
    EXPECT_EQ(statistics->Figure("answers"), "1");
    EXPECT_EQ(statistics->Figure("right"), "1");
    EXPECT_EQ(statistics->Figure("rate"), "100%");
    EXPECT_EQ(statistics->ForecastChart().Values()[2], 1u);
    EXPECT_EQ(statistics->CountChart().Values()[1], 1u);
}

TEST_F(Statistics, CtrlTRunsOnceInEitherLayoutAndAlsoWhileLocked)
{
    MakeKnownTable();
    Open();
    // The Russian layout has Е on the key of T.
    Letter(0, QChar(0x0435), Qt::ControlModifier);
    TStatisticsWindow* statistics = Window->StatisticsWindow();
    ASSERT_NE(statistics, nullptr);
    EXPECT_TRUE(statistics->isVisible());
    QTest::keyClick(statistics, Qt::Key_Escape);
    // The statistics change nothing: a locked window still shows them.
    Window->activateWindow();
    Window->CmLock();
    Letter(0, QChar(0x0435), Qt::ControlModifier);
    EXPECT_TRUE(statistics->isVisible());
    EXPECT_EQ(Edit(0).text(), "");
}

}  // namespace

namespace {

// The picture for the documentation: a table a learner has drilled for a
// few weeks, written to the build folder's screenshots/.
TEST_F(Statistics, Screenshot)
{
    std::vector<testsupport::TRow> rows;
    const int counts[] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 5, 6, 6, 0, 1, 3, 2};
    for (int i = 0; i < 180; ++i) {
        const int count = counts[i % 18];
        const std::string date = count == 0 && i % 3 == 0 ? "" : DaysAgo((i * 7) % 23);
        testsupport::TRow row{{"word" + std::to_string(i), "translation " + std::to_string(i), date,
                               count == 0 && date.empty() ? "" : std::to_string(count)}};
        row.Deleted = i % 45 == 44;
        rows.push_back(row);
    }
    MakeFiles(OneField, rows, "Maximum Count=6\n",
              "[Ages]\nAges=5\nAge0=1:1\nAge1=2:3\nAge2=3:7\nAge3=4:14\nAge4=5:30\n");
    Open();
    Type(0, QString::fromStdString(Window->Database->Translations()[0]));
    Key(0, Qt::Key_Return, Qt::ControlModifier);
    TStatisticsWindow* statistics = OpenStatistics();
    ASSERT_NE(statistics, nullptr);
    const std::filesystem::path shots = std::filesystem::path(VERBILO_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    QCoreApplication::processEvents();
    EXPECT_TRUE(statistics->grab().save(QString::fromStdString((shots / "statistics-window.png").string())));
}

}  // namespace
