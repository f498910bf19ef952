// The built program under openbox with the layouts us,ru, typed at with
// xdotool: the word editor opened beside the drill, a Russian entry added,
// another entry edited, a third deleted; the drill then asks the new entry
// and never the deleted one, and dbfread reads exactly those changes.

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "platform/clock.h"
#include "tests/support/dbfixture.h"
#include "tests/support/xserver.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Encode;

class EditorDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(std::string(VERBILO_BINARY_DIR) + "/verbilo", Executable);
        // «Maus» is the one due entry; «Hund» and «Katze» are learned.
        testsupport::MakeTable(Table, "WORD C(20); T1 C(20); LASTCHANGE D; COUNT N(2,0)",
                               {{{"Hund", Encode("собака"), "20240101", "10"}},
                                {{"Katze", Encode("кошка"), "20240101", "10"}},
                                {{"Maus", Encode("мышь")}}},
                               "cp1251");
        testsupport::WriteTextFile(Executable + ".ini",
                                   "[Database]\nFile Name=" + Table + "\nTopLeft Point=(40,50)\n");
        ASSERT_TRUE(X.Start()) << "Xvfb did not start";
        ASSERT_TRUE(X.StartWindowManager()) << "openbox did not start";
        X.Run("setxkbmap", {"-layout", "us,ru", "-option", "", "-option", "grp:caps_toggle"});
        QProcessEnvironment env = X.Environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        Program.setProcessEnvironment(env);
        Program.start(QString::fromStdString(Executable), {});
        ASSERT_TRUE(Program.waitForStarted(10000));
        Drill = WaitForWindow("^Verbilo$");
        ASSERT_FALSE(Drill.isEmpty()) << "no drill window";
        XdoTool({"windowactivate", "--sync", Drill});
    }

    void TearDown() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }

    QString XdoTool(const QStringList& arguments) { return X.Run("xdotool", arguments); }
    void Keys(const QString& keys) { XdoTool({"key", "--delay", "60", keys}); }
    void Type(const QString& text) { XdoTool({"type", "--delay", "60", text}); }
    QString WaitForWindow(const QString& name)
    {
        for (auto waited = 0ms; waited < 10000ms; waited += 50ms) {
            const QString found =
                XdoTool({"search", "--onlyvisible", "--name", name}).trimmed().split('\n').value(0);
            if (!found.isEmpty()) return found;
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }
    // Waits until the table holds `records` records, `deleted` of them deleted.
    bool WaitForTable(std::size_t records, std::size_t deleted, const std::string& t1Of1)
    {
        for (auto waited = 0ms; waited < 10000ms; waited += 50ms) {
            const auto rows = testsupport::ReadTable(Table);
            std::size_t marked = 0;
            for (const auto& row : rows) marked += row.Deleted ? 1 : 0;
            if (rows.size() == records && marked == deleted && rows[1].Values[1] == t1Of1) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    std::string Today()
    {
        const std::chrono::year_month_day today = LocalToday();
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02u%02u", int(today.year()), unsigned(today.month()),
                      unsigned(today.day()));
        return text;
    }
    void Screenshot(const std::string& name)
    {
        const char* folder = std::getenv("VERBILO_SCREENSHOTS");
        if (!folder || !*folder) return;
        X.Run("import",
              {"-window", "root", QString::fromStdString(std::string(folder) + "/" + name + ".png")});
    }

    testsupport::TTempDir Dir;
    std::string Executable = Dir.File("verbilo");
    std::string Table = Dir.File("words.dbf");
    testsupport::TXServer X;
    QProcess Program;
    QString Drill;
};

TEST_F(EditorDesktop, AddEditDeleteAndTheDrillFollows)
{
    // «Maus» is asked; refused, then the editor with F12.
    Keys("ctrl+e");
    Keys("F12");
    const QString editor = WaitForWindow("^Word Editor");
    ASSERT_FALSE(editor.isEmpty()) << "no editor window";
    XdoTool({"windowactivate", "--sync", editor});

    // A Russian entry: its field by Alt+E, the translation after Tab, Enter.
    Keys("alt+e");
    Type("Vogel");
    Keys("Tab");
    Type("птица");
    Keys("Return");
    // «Katze»: found by the filter, its translation edited in place.
    Keys("alt+f");
    Type("Katze");
    Keys("Tab");
    Keys("Tab");
    Keys("Right");
    Keys("F2");
    Keys("ctrl+a");
    Type("кот");
    Keys("Return");
    // «Maus»: found, deleted.
    Keys("alt+f");
    Keys("ctrl+a");
    Type("Maus");
    Keys("Tab");
    Keys("Tab");
    Keys("alt+l");
    ASSERT_TRUE(WaitForTable(4, 1, Encode("кот"))) << "the editor's changes did not reach the table";
    Screenshot("editor-desktop");
    Keys("alt+c");

    // The drill now asks «Vogel», the one due entry, again and again.
    XdoTool({"windowactivate", "--sync", Drill});
    for (int question = 0; question < 3; ++question) {
        Keys("Return");
        Keys("ctrl+e");
    }
    std::this_thread::sleep_for(300ms);
    const auto rows = testsupport::ReadTable(Table);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].Values, (std::vector<std::string>{"Vogel", Encode("птица"), Today(), ""}));
    EXPECT_FALSE(rows[3].Deleted);
    // «Maus» was refused once, before the editor deleted it.
    EXPECT_TRUE(rows[2].Deleted);
    EXPECT_EQ(rows[2].Values, (std::vector<std::string>{"Maus", Encode("мышь"), Today(), ""}));

    // dbfread: the live entries, «Katze» edited, «Vogel» added.
    QProcess read;
    read.start(VERBILO_PYTHON, {"-c", QString("import dbfread; print([list(r.values()) for r in "
                                              "dbfread.DBF('%1', encoding='cp1251')])")
                                          .arg(QString::fromStdString(Table))});
    ASSERT_TRUE(read.waitForFinished(20000));
    const std::string today = Today();
    const std::string dated = "datetime.date(" + std::to_string(std::stoi(today.substr(0, 4))) + ", " +
                              std::to_string(std::stoi(today.substr(4, 2))) + ", " +
                              std::to_string(std::stoi(today.substr(6, 2))) + ")";
    EXPECT_EQ(
        read.readAllStandardOutput().trimmed().toStdString(),
        "[['Hund', 'собака', datetime.date(2024, 1, 1), 10], ['Katze', 'кот', datetime.date(2024, 1, 1), "
        "10], ['Vogel', 'птица', " +
            dated + ", None]]");
}

}  // namespace
