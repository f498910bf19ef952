// The built program in a real X session (Xvfb, bare and under openbox):
// two starts on one table make one drill, and a table or settings file that
// is empty, a pipe or a folder gives a message, never a hang or a won
// drill, and SIGTERM ends the process at every step.

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <thread>

#include "tests/support/dbfixture.h"
#include "tests/support/xserver.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* Fields = "WORD C(20); T1 C(20); LASTCHANGE D; COUNT N(2,0)";

class Drills : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(X.Start()) << "Xvfb did not start";
        // The user's runtime folder, where the drills meet: this test's own.
        std::filesystem::create_directory(Runtime);
        std::filesystem::permissions(Runtime, std::filesystem::perms::owner_all);
    }

    void TearDown() override
    {
        for (auto& program : Programs)
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished(5000);
            }
    }

    // A copy of the program in `folder` with the settings file `settings`
    // beside it (nothing at all when empty), started.
    QProcess& Start(const std::string& folder, const std::string& settings)
    {
        std::filesystem::create_directories(folder);
        const std::string executable = folder + "/verbilo";
        std::filesystem::copy_file(std::string(VERBILO_BINARY_DIR) + "/verbilo", executable);
        if (!settings.empty()) testsupport::WriteTextFile(executable + ".ini", settings);
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment env = X.Environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(Runtime));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(Dir.File("config")));
        program->setProcessEnvironment(env);
        program->start(QString::fromStdString(executable), {});
        EXPECT_TRUE(program->waitForStarted(10000));
        Programs.push_back(std::move(program));
        return *Programs.back();
    }

    // The visible windows named `name` exactly, once there is one (or the
    // time is up).
    QStringList WaitForWindows(const QString& name, std::chrono::milliseconds limit = 10000ms)
    {
        for (auto waited = 0ms; waited < limit; waited += 100ms) {
            const QStringList found = Windows(name);
            if (!found.isEmpty()) return found;
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    QStringList Windows(const QString& name)
    {
        return X.Run("xdotool", {"search", "--onlyvisible", "--name", "^" + name + "$"})
            .split('\n', Qt::SkipEmptyParts);
    }

    static void Terminate(QProcess& program)
    {
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(5000)) << "SIGTERM did not end the program";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    }

    std::string Settings(const std::string& table) const
    {
        return "[Database]\nFile Name=" + table + "\nTopLeft Point=(40,50)\n";
    }

    testsupport::TTempDir Dir;
    std::string Runtime = Dir.File("runtime");
    std::string Table = Dir.File("words.dbf");
    testsupport::TXServer X;
    std::vector<std::unique_ptr<QProcess>> Programs;
};

class TwoStarts : public Drills, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoStarts, TheSecondOnTheSameFileBringsTheFirstForwardAndEnds)
{
    if (GetParam()) {
        ASSERT_TRUE(X.StartWindowManager()) << "openbox did not start";
    }
    testsupport::MakeTable(Table, Fields, {{{"Hund", "dog", "20240101", "3"}}}, "cp1252");
    // The second start reaches the same file through a link of its own.
    std::filesystem::create_symlink(Table, Dir.File("link.dbf"));
    const auto before = testsupport::ReadBytes(Table);

    QProcess& first = Start(Dir.File("first"), Settings(Table));
    const QStringList drills = WaitForWindows("Verbilo");
    ASSERT_EQ(drills.size(), 1) << "no drill window";
    const QString window = drills[0];
    if (GetParam()) {
        // Out of sight: the second start must bring it back.
        X.Run("xdotool", {"windowminimize", "--sync", window});
        ASSERT_TRUE(Windows("Verbilo").isEmpty());
    }

    QProcess& second = Start(Dir.File("second"), Settings(Dir.File("link.dbf")));
    ASSERT_TRUE(second.waitForFinished(15000)) << "the second start drills too";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(WaitForWindows("Verbilo"), QStringList{window}) << "one drill window, the first one";
    if (GetParam()) {
        QString active;
        for (auto waited = 0ms; waited < 5000ms && active != window; waited += 100ms) {
            active = X.Run("xdotool", {"getactivewindow"}).trimmed();
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_EQ(active, window) << "the first drill is in front";
    }
    EXPECT_EQ(testsupport::ReadBytes(Table), before) << "the second start writes nothing";

    // The first drill goes on: one answer, written once.
    X.Run("xdotool", {GetParam() ? "windowactivate" : "windowfocus", "--sync", window});
    X.Run("xdotool", {"type", "--delay", "30", "dog"});
    X.Run("xdotool", {"key", "ctrl+Return"});
    std::vector<testsupport::TRow> rows;
    for (auto waited = 0ms; waited < 10000ms; waited += 50ms) {
        rows = testsupport::ReadTable(Table);
        if (!rows.empty() && rows[0].Values[3] == "4") break;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Values[3], "4");
    EXPECT_EQ(first.state(), QProcess::Running);
    Terminate(first);
    EXPECT_EQ(first.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, TwoStarts, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Openbox" : "BareServer";
                         });

// What stands at the table's or the settings file's path.
enum class TOdd { Empty, Pipe, Folder };

void MakeOdd(const std::string& path, TOdd odd)
{
    switch (odd) {
    case TOdd::Empty: testsupport::WriteTextFile(path, ""); break;
    case TOdd::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case TOdd::Folder: std::filesystem::create_directory(path); break;
    }
}

TEST_F(Drills, AnOddTableOrSettingsFileGivesAMessageAndSigtermEndsIt)
{
    const struct {
        const char* name;
        bool settings;  // else the table
        TOdd odd;
        const char* message;  // the caption of the box
    } cases[] = {
        {"an empty table", false, TOdd::Empty, "Database Problem"},
        {"a pipe as the table", false, TOdd::Pipe, "Database Problem"},
        {"a folder as the table", false, TOdd::Folder, "Database Problem"},
        {"an empty settings file", true, TOdd::Empty, "Database Problem"},
        {"a pipe as the settings file", true, TOdd::Pipe, "Verbilo"},
        {"a folder as the settings file", true, TOdd::Folder, "Verbilo"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = Dir.File("case" + std::to_string(n++));
        std::filesystem::create_directories(folder);
        const std::string table = folder + "/words.dbf";
        if (c.settings) {
            testsupport::MakeTable(table, Fields, {{{"Hund", "dog"}}}, "cp1252");
            MakeOdd(folder + "/verbilo.ini", c.odd);
        } else {
            MakeOdd(table, c.odd);
        }
        QProcess& program = Start(folder, c.settings ? "" : Settings(table));
        EXPECT_EQ(WaitForWindows(c.message).size(), 1) << "no message";
        EXPECT_TRUE(Windows("Finish").isEmpty());
        EXPECT_EQ(program.state(), QProcess::Running);
        Terminate(program);
        EXPECT_TRUE(Windows(c.message).isEmpty());
        // Nothing was put in the place of what stood there.
        if (c.settings && c.odd != TOdd::Empty) {
            EXPECT_FALSE(std::filesystem::is_regular_file(folder + "/verbilo.ini"));
        }
    }
}

TEST_F(Drills, ATableEmptiedBetweenQuestionsIsAProblemNeverAWin)
{
    testsupport::MakeTable(Table, Fields, {{{"Hund", "dog"}}, {{"Katze", "cat"}}}, "cp1252");
    QProcess& program = Start(Dir.File("program"), Settings(Table));
    const QStringList drills = WaitForWindows("Verbilo");
    ASSERT_EQ(drills.size(), 1);
    X.Run("xdotool", {"windowfocus", "--sync", drills[0]});
    X.Run("xdotool", {"key", "ctrl+e"});
    for (auto waited = 0ms; waited < 10000ms && testsupport::ReadTable(Table)[0].Values[2].empty() &&
                            testsupport::ReadTable(Table)[1].Values[2].empty();
         waited += 50ms)
        std::this_thread::sleep_for(50ms);
    std::filesystem::resize_file(Table, 0);
    X.Run("xdotool", {"key", "Return"});
    EXPECT_EQ(WaitForWindows("Database Problem").size(), 1) << "no message";
    EXPECT_TRUE(Windows("Finish").isEmpty());
    // SIGTERM under the box: the program ends, saving its place as on Close.
    Terminate(program);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(std::filesystem::file_size(Table), 0u);
}

}  // namespace
