// The built program as a separate process, under the offscreen platform,
// with its settings file and table in a folder of their own.

#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "tests/support/dbfixture.h"
#include "tests/support/englishlocale.h"

namespace {

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(std::string(VERBILO_BINARY_DIR) + "/verbilo", Executable);
    }
    void Start(const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment env = testsupport::EnglishLocale(QProcessEnvironment::systemEnvironment());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const QString& key : extra.keys()) env.insert(key, extra.value(key));
        Process.setProcessEnvironment(env);
        Process.start(QString::fromStdString(Executable), {});
        ASSERT_TRUE(Process.waitForStarted(10000));
    }

    testsupport::TTempDir Dir;
    std::string Executable = Dir.File("verbilo");
    QProcess Process;
};

TEST_F(Program, AsksTheFirstQuestionAndSavesItsPlaceWhenEnded)
{
    const std::string table = Dir.File("words.dbf");
    testsupport::MakeTable(table, "WORD C(20); T1 C(20); LASTCHANGE D; COUNT N(2,0)",
                           {{{"Hund", "dog"}}, {{"Katze", "cat", "", "3"}}});
    // Beside a program file without an extension, the settings file is its
    // name with ".ini".
    testsupport::WriteTextFile(Executable + ".ini",
                               "[Database]\nFile Name=" + table + "\nTopLeft Point=(40,50)\n");
    const auto tableBefore = testsupport::ReadBytes(table);

    Start();
    // Still running after its start-up: the window is up with a question.
    EXPECT_FALSE(Process.waitForFinished(3000));
    ::kill(static_cast<pid_t>(Process.processId()), SIGTERM);
    ASSERT_TRUE(Process.waitForFinished(10000));
    EXPECT_EQ(Process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Process.exitCode(), 0);

    const auto settings = testsupport::ReadBytes(Executable + ".ini");
    const std::string text(settings.begin(), settings.end());
    EXPECT_NE(text.find("TopLeft Point=(40,50)"), std::string::npos) << text;
    EXPECT_EQ(testsupport::ReadBytes(table), tableBefore);
}

TEST_F(Program, NoThreadBlocksTheEndingSignalsSoChildrenStartWithTheOrdinaryMask)
{
    const std::string table = Dir.File("words.dbf");
    testsupport::MakeTable(table, "WORD C(20); T1 C(20); LASTCHANGE D; COUNT N(2,0)", {{{"Hund", "dog"}}});
    testsupport::WriteTextFile(Executable + ".ini", "[Database]\nFile Name=" + table + "\n");
    Start();
    EXPECT_FALSE(Process.waitForFinished(2000));
    // SIGHUP, SIGINT and SIGTERM: bits 0, 1 and 14 of a SigBlk mask.
    const unsigned long long ending = 0x4003;
    const std::string tasks = "/proc/" + std::to_string(Process.processId()) + "/task";
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("SigBlk:", 0) == 0) {
                ++threads;
                EXPECT_EQ(std::stoull(line.substr(7), nullptr, 16) & ending, 0u)
                    << task.path() << " " << line;
            }
    }
    EXPECT_GT(threads, 0);
    ::kill(static_cast<pid_t>(Process.processId()), SIGTERM);
    ASSERT_TRUE(Process.waitForFinished(10000));
    EXPECT_EQ(Process.exitCode(), 0);
}

TEST_F(Program, EndsWithoutAWindowWhenNoTableOpens)
{
    // First start: no settings file anywhere, so no message either; the
    // Options dialog waits for the user. Ending the program cancels it, and
    // the program ends without a table.
    QProcessEnvironment env;
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(Dir.File("config")));
    env.insert("HOME", QString::fromStdString(Dir.Path()));
    Start(env);
    EXPECT_FALSE(Process.waitForFinished(2000));
    ::kill(static_cast<pid_t>(Process.processId()), SIGTERM);
    ASSERT_TRUE(Process.waitForFinished(10000));
    EXPECT_EQ(Process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Process.exitCode(), 1);
    EXPECT_FALSE(std::filesystem::exists(Dir.File("config/verbilo/verbilo.ini")));
}

}  // namespace
