// The program started on a table, as a file manager starts it through the
// desktop entry (verbilo %f), and in the learner's language, in a real X
// session (Xvfb): the table of the command line is the one drilled and
// written, the settings keep their own, and the locale or the setting
// chooses the language of the windows.

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "tests/support/dbfixture.h"
#include "tests/support/xserver.h"

namespace {

using namespace std::chrono_literals;

class OpenTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(std::string(VERBILO_BINARY_DIR) + "/verbilo", Executable);
        ASSERT_TRUE(X.Start()) << "Xvfb did not start";
        ASSERT_TRUE(X.StartWindowManager()) << "openbox did not start";
        testsupport::MakeTable(Settings, Fields, {{{"Hund", "dog", "", " 3"}}}, "cp1252");
        testsupport::MakeTable(Dir.File("words.dbf"), Fields, {{{"Katze", "cat", "", " 2"}}}, "cp1252");
    }
    void TearDown() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }

    void WriteSettings(const std::string& extra = "")
    {
        testsupport::WriteTextFile(Executable + ".ini",
                                   "[Database]\nFile Name=" + Settings + "\nTopLeft Point=(40,50)\n" + extra);
    }

    // Starts the program in the test's folder and waits for its window.
    void Start(const QStringList& arguments, const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment env = X.Environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        for (const QString& key : extra.keys()) env.insert(key, extra.value(key));
        Program.setProcessEnvironment(env);
        Program.setWorkingDirectory(QString::fromStdString(Dir.Path()));
        Program.start(QString::fromStdString(Executable), arguments);
        ASSERT_TRUE(Program.waitForStarted(10000));
        ASSERT_TRUE(WaitFocused("Verbilo")) << "no drill window";
    }

    QString XdoTool(const QStringList& arguments) { return X.Run("xdotool", arguments); }
    bool WaitFocused(const QString& title)
    {
        for (auto waited = 0ms; waited < 10000ms; waited += 50ms) {
            const QString focused = XdoTool({"getwindowfocus", "getwindowname"}).trimmed();
            if (focused == title) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    void Close()
    {
        XdoTool({"key", "Escape"});
        XdoTool({"key", "alt+F4"});
        ASSERT_TRUE(Program.waitForFinished(10000));
    }
    // The COUNT of the one record of `table`.
    std::string CountOf(const std::string& table)
    {
        return testsupport::ReadTable(table).at(0).Values.back();
    }
    bool WaitForCount(const std::string& table, const std::string& count)
    {
        for (auto waited = 0ms; waited < 10000ms; waited += 20ms) {
            if (CountOf(table) == count) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    static constexpr const char* Fields = "WORD C(20); T1 C(20); LASTCHANGE D; COUNT N(2,0)";
    testsupport::TTempDir Dir;
    std::string Executable = Dir.File("verbilo");
    std::string Settings = Dir.File("settings.dbf");
    testsupport::TXServer X;
    QProcess Program;
};

TEST_F(OpenTable, TheCommandLinesTableIsDrilledAndTheSettingsKeepTheirOwn)
{
    WriteSettings();
    const auto settingsBefore = testsupport::ReadBytes(Executable + ".ini");
    // A relative name, from the folder the program was started in.
    Start({"words.dbf"});
    XdoTool({"type", "--delay", "30", "cat"});
    XdoTool({"key", "ctrl+Return"});
    ASSERT_TRUE(WaitForCount(Dir.File("words.dbf"), "3"));
    EXPECT_EQ(CountOf(Settings), "3");
    Close();
    const auto settings = testsupport::ReadBytes(Executable + ".ini");
    const std::string text(settings.begin(), settings.end());
    EXPECT_NE(text.find("File Name=" + Settings + "\n"), std::string::npos) << text;
}

TEST_F(OpenTable, TheWindowsSpeakTheLocalesLanguageUnlessTheSettingsChoose)
{
    const struct {
        const char* lang;
        const char* setting;
        const char* optionsTitle;
    } cases[] = {
        {"ru_RU.UTF-8", "", "Настройки Verbilo"},
        {"C", "", "Verbilo Options"},
        {"ru_RU.UTF-8", "[Window]\nLanguage=en\n", "Verbilo Options"},
        {"en_GB.UTF-8", "[Window]\nLanguage=ru\n", "Настройки Verbilo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.setting);
        WriteSettings(c.setting);
        QProcessEnvironment env;
        env.insert("LANG", c.lang);
        Start({}, env);
        XdoTool({"key", "ctrl+o"});
        EXPECT_TRUE(WaitFocused(QString::fromUtf8(c.optionsTitle)));
        Close();
    }
}

}  // namespace
