// The built program in a real X session (Xvfb), typed at with xdotool the
// way a person types, with no window manager and under openbox: a question
// answered end to end, a program killed right after an answer, the place
// kept over several starts, the window keys with the Russian layout before
// and after a keymap reload, and pictures of the status bar after Refuse.

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

#include <unistd.h>

#include "platform/clock.h"
#include "tests/platform/timezone.h"
#include "tests/support/dbfixture.h"
#include "tests/support/xkeys.h"
#include "tests/support/xserver.h"

namespace {

using namespace std::chrono_literals;

enum class TWindowManager { None, Openbox };

std::string NameOf(const ::testing::TestParamInfo<TWindowManager>& info)
{
    return info.param == TWindowManager::None ? "NoWindowManager" : "Openbox";
}

class Desktop : public ::testing::TestWithParam<TWindowManager> {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(std::string(VERBILO_BINARY_DIR) + "/verbilo", Executable);
        // Away from UTC, one zone behind and one ahead of it (their dates
        // differ at any moment): the answered date must be the local one.
        Zone.emplace(GetParam() == TWindowManager::None ? WestZone : EastZone);

        // The screen of the zoom's pictures, and a common one.
        ASSERT_TRUE(X.Start(QStringLiteral("1280x1024x24"))) << "Xvfb did not start";
        Env = X.Environment();
        if (GetParam() == TWindowManager::Openbox) {
            ASSERT_TRUE(X.StartWindowManager()) << "openbox did not start";
        }
    }

    void TearDown() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }

    // The one-entry table «Hund» (one translation, COUNT 3) and its settings.
    void MakeHund()
    {
        testsupport::MakeTable(Table, "WORD C(20); T1 C(20); LASTCHANGE D; COUNT N(2,0)",
                               {{{"Hund", "dog", "", " 3"}}}, "cp1252");
        WriteSettings();
    }
    void WriteSettings()
    {
        testsupport::WriteTextFile(Executable + ".ini",
                                   "[Database]\nFile Name=" + (FileName.empty() ? Table : FileName) +
                                       "\nTopLeft Point=(40,50)\n");
        Original = testsupport::ReadBytes(Table);
    }

    // Starts the program and gives its window the focus.
    void Start()
    {
        QProcessEnvironment env = Env;
        env.insert("QT_QPA_PLATFORM", "xcb");
        Program.setProcessEnvironment(env);
        if (!WorkingDirectory.empty()) Program.setWorkingDirectory(QString::fromStdString(WorkingDirectory));
        Program.start(QString::fromStdString(Executable), {});
        ASSERT_TRUE(Program.waitForStarted(10000));
        Window.clear();
        for (auto waited = 0ms; waited < 10000ms && Window.isEmpty(); waited += 50ms) {
            Window = Search("Verbilo").value(0);
            if (Window.isEmpty()) std::this_thread::sleep_for(50ms);
        }
        ASSERT_FALSE(Window.isEmpty()) << "no drill window";
        Focus();
    }
    // The program takes its events in order, so keys sent once the window
    // has the focus reach it after everything sent before them.
    void Focus()
    {
        if (GetParam() == TWindowManager::Openbox)
            XdoTool({"windowactivate", "--sync", Window});
        else
            XdoTool({"windowfocus", "--sync", Window});
    }

    // "&Close" of the "&Verbilo" menu.
    void CloseFromTheMenu()
    {
        // The menu opens while Alt+V is taken, before the next key.
        XdoTool({"key", "alt+v"});
        XdoTool({"key", "c"});
        ASSERT_TRUE(Program.waitForFinished(10000));
        EXPECT_EQ(Program.exitCode(), 0);
    }

    QString Run(const QString& program, const QStringList& arguments) { return X.Run(program, arguments); }
    QString XdoTool(const QStringList& arguments) { return Run("xdotool", arguments); }
    void Keys(const QString& keys) { XdoTool({"key", "--delay", "40", keys}); }

    // The COUNT bytes of the first record as stored now.
    std::string StoredCount()
    {
        const auto bytes = testsupport::ReadBytes(Table);
        const auto layout = testsupport::ReadLayout(Table);
        const std::size_t end = layout.RecordOffset(0) + layout.RecordLength;
        return end <= bytes.size() ? std::string(bytes.begin() + end - 2, bytes.begin() + end) : "";
    }
    bool WaitForCount(const std::string& count)
    {
        for (auto waited = 0ms; waited < 10000ms; waited += 10ms) {
            if (StoredCount() == count) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // Waits until the table differs from its original bytes.
    bool WaitForWrite()
    {
        for (auto waited = 0ms; waited < 10000ms; waited += 5ms) {
            if (testsupport::ReadBytes(Table) != Original) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    // The table must differ from the original only in the record's last ten
    // bytes, which must be today's date and the new COUNT.
    void ExpectAnswered(const char* count)
    {
        const auto after = testsupport::ReadBytes(Table);
        ASSERT_EQ(after.size(), Original.size());
        const auto layout = testsupport::ReadLayout(Table);
        const std::size_t bookkeeping = layout.RecordOffset(0) + layout.RecordLength - 10;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (i < bookkeeping || i >= bookkeeping + 10) {
                ASSERT_EQ(after[i], Original[i]) << "byte " << i;
            }
        }
        const std::chrono::year_month_day today = LocalToday();
        char expected[32];
        std::snprintf(expected, sizeof expected, "%04d%02u%02u%s", int(today.year()), unsigned(today.month()),
                      unsigned(today.day()), count);
        EXPECT_EQ(std::string(after.begin() + bookkeeping, after.begin() + bookkeeping + 10), expected);
    }

    std::string SavedTopLeft()
    {
        const auto bytes = testsupport::ReadBytes(Executable + ".ini");
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<qsizetype>(bytes.size()));
        return QRegularExpression("TopLeft Point=(\\S*)").match(text).captured(1).toStdString();
    }

    // The windows now shown with this title. A search that meets a window
    // going away (one of the program before, a frame, a dialog) ends with an
    // X error and finds nothing: it is made again.
    QStringList Search(const QString& title)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            QProcess tool;
            tool.setProcessEnvironment(Env);
            tool.start("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
            tool.waitForFinished(15000);
            if (!tool.readAllStandardError().contains("X Error"))
                return QString::fromLocal8Bit(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        }
        return {};
    }
    int Shown(const QString& title) { return static_cast<int>(Search(title).size()); }
    // Waits until a window with this title is shown and has the keyboard
    // focus, which the window system gives a new dialog some time after it
    // shows: a key sent before would go to the window below.
    bool WaitFocused(const QString& title)
    {
        for (auto waited = 0ms; waited < 10000ms; waited += 50ms) {
            if (Search(title).contains(XdoTool({"getwindowfocus"}).trimmed())) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    bool WaitClosed(const QString& title)
    {
        for (auto waited = 0ms; waited < 10000ms; waited += 50ms) {
            if (Shown(title) == 0) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    void Screenshot(const std::string& name)
    {
        const auto folder = std::filesystem::path(VERBILO_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const std::string suffix = GetParam() == TWindowManager::Openbox ? "-openbox" : "";
        Run("import",
            {"-window", "root", QString::fromStdString((folder / (name + suffix + ".png")).string())});
    }

    std::optional<TTimeZone> Zone;
    testsupport::TTempDir Dir;
    std::string Executable = Dir.File("verbilo");
    std::string Table = Dir.File("words.dbf");
    // The table's name in the settings, when not its absolute path.
    std::string FileName;
    // The folder the program is started in, when not the test's.
    std::string WorkingDirectory;
    std::vector<unsigned char> Original;
    testsupport::TXServer X;
    QProcessEnvironment Env;
    QProcess Program;
    QString Window;
};

TEST_P(Desktop, OneQuestionAnsweredAndTheWindowClosedFromItsMenu)
{
    MakeHund();
    Start();
    XdoTool({"type", "--delay", "30", "dog"});
    XdoTool({"key", "ctrl+Return"});
    ASSERT_TRUE(WaitForWrite());
    ExpectAnswered(" 4");
    CloseFromTheMenu();
    EXPECT_EQ(SavedTopLeft(), "(40,50)");
}

TEST_P(Desktop, KilledRightAfterAnAnswerTheTableHoldsIt)
{
    MakeHund();
    Start();
    XdoTool({"type", "--delay", "30", "cat"});
    XdoTool({"key", "ctrl+Return"});
    ASSERT_TRUE(WaitForWrite());
    ::kill(static_cast<pid_t>(Program.processId()), SIGKILL);
    ASSERT_TRUE(Program.waitForFinished(10000));
    EXPECT_EQ(Program.exitStatus(), QProcess::CrashExit);
    // «cat» is wrong: COUNT goes from 3 to 0, and nothing else changed.
    ExpectAnswered(" 0");
    EXPECT_EQ(testsupport::ReadTable(Table).size(), 1u);
}

TEST_P(Desktop, ThreeStartsAndClosesKeepThePlace)
{
    MakeHund();
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        Start();
        CloseFromTheMenu();
        EXPECT_EQ(SavedTopLeft(), "(40,50)");
    }
}

// The Russian layout's letters on the keys of R, E, C, O, A and L run the
// window's commands exactly once: loaded as the second layout and switched
// to, and after the keymap is reloaded with Russian first.
TEST_P(Desktop, RussianLayoutKeysBeforeAndAfterAKeymapReload)
{
    testsupport::MakeTable(Table, "WORD C(20); T1 C(20); LASTCHANGE D; COUNT N(2,0)",
                           {{{"house", testsupport::Encode("дом"), "", " 3"}}}, "cp1251");
    WriteSettings();
    // Caps Lock switches the layout, as on many desktops. Every letter typed
    // below is on the keymap, so xdotool never lends a key code a keysym of
    // its own (which a program reads late under load: another letter or none).
    Run("setxkbmap", {"-layout", "us,ru", "-option", "", "-option", "grp:caps_toggle"});
    Start();
    // The learner switches to the Russian layout. (xdotool sends each key in
    // the group that holds its keysym and then locks the group it found, which
    // undoes this switch too; the letters below are Russian either way.)
    Keys("ISO_Next_Group");

    const QString about = "About Verbilo", options = "Verbilo Options";
    const auto exercise = [&](int count) {
        char expected[16];
        // Ready with Alt+к.
        XdoTool({"type", "--delay", "40", "дом"});
        Keys("alt+Cyrillic_ka");
        std::snprintf(expected, sizeof expected, "%2d", count + 1);
        ASSERT_TRUE(WaitForCount(expected)) << "Alt+к did not judge; COUNT is \"" << StoredCount() << "\"";
        // Continue with Alt+с, Refuse with Alt+у.
        Keys("alt+Cyrillic_es");
        Keys("alt+Cyrillic_u");
        ASSERT_TRUE(WaitForCount(" 0")) << "Alt+с or Alt+у did nothing";
        // Lock with Alt+д: Ctrl+к (Ready) is then ignored.
        Keys("alt+Cyrillic_es");
        Keys("alt+Cyrillic_de");
        XdoTool({"type", "--delay", "40", "дом"});
        Keys("ctrl+Cyrillic_ka");
        // About with Alt+ф, Options with Alt+щ and the statistics with Alt+е
        // open once each, also in a locked window.
        for (const auto& [key, title, close] :
             {std::tuple{"alt+Cyrillic_ef", about, "Return"},
              std::tuple{"alt+Cyrillic_shcha", options, "Escape"},
              std::tuple{"alt+Cyrillic_ie", QStringLiteral("Verbilo Statistics"), "Escape"}}) {
            SCOPED_TRACE(key);
            Keys(key);
            ASSERT_TRUE(WaitFocused(title));
            EXPECT_EQ(Shown(title), 1);
            Keys(close);
            ASSERT_TRUE(WaitClosed(title));
            Focus();
        }
        // The dialog shown means the keys before it were taken.
        EXPECT_EQ(StoredCount(), " 0") << "Alt+д did not lock";
        // Unlocked, Ctrl+к judges; a dialog opened twice would still stand
        // in its way.
        Keys("alt+Cyrillic_de");
        Keys("ctrl+Cyrillic_ka");
        ASSERT_TRUE(WaitForCount(" 1"))
            << "Alt+д did not unlock; dialogs shown: " << Shown(about) + Shown(options);
        EXPECT_EQ(Shown(about) + Shown(options), 0) << "a dialog opened twice";
        // Refuse and Continue leave an open question for the next round;
        // Ctrl+я takes the refusal back once in between.
        Keys("alt+Cyrillic_es");
        Keys("alt+Cyrillic_u");
        ASSERT_TRUE(WaitForCount(" 0"));
        Keys("ctrl+Cyrillic_ya");
        ASSERT_TRUE(WaitForCount(" 1")) << "Ctrl+я did not take the answer back";
        Keys("alt+Cyrillic_u");
        ASSERT_TRUE(WaitForCount(" 0"));
        Keys("alt+Cyrillic_es");
    };
    {
        SCOPED_TRACE("us,ru switched to ru");
        exercise(3);
    }
    // Desktops that reorder the layouts on a switch reload the keymap; the
    // program reads the new one before the keys that follow.
    Run("setxkbmap", {"-layout", "ru,us", "-option", "", "-option", "grp:caps_toggle"});
    {
        SCOPED_TRACE("reloaded as ru,us");
        exercise(0);
    }
    CloseFromTheMenu();
    const QString errors = QString::fromLocal8Bit(Program.readAllStandardError());
    EXPECT_FALSE(errors.contains("Ambiguous")) << errors.toStdString();
}

// Pictures of the status bar after Refuse, with the sample table (its
// window is narrow) and with translations of twelve characters; they are
// written to the build folder's screenshots/.
TEST_P(Desktop, StatusBarAfterRefuse)
{
    const struct {
        const char* name;
        bool sample;
    } cases[] = {{"desktop-refused-sample", true}, {"desktop-refused-twelve", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sample) {
            std::filesystem::copy_file(std::string(VERBILO_SOURCE_DIR) + "/resources/sample.dbf", Table,
                                       std::filesystem::copy_options::overwrite_existing);
        } else {
            testsupport::MakeTable(Table, "WORD C(20); T1 C(12); T2 C(12); LASTCHANGE D; COUNT N(2,0)",
                                   {{{"Hund", "dogdogdogdog", "houndhoundho", "", " 3"}}}, "cp1252");
        }
        WriteSettings();
        Start();
        Keys("ctrl+e");
        ASSERT_TRUE(WaitForWrite());
        std::this_thread::sleep_for(300ms);
        Screenshot(c.name);
        CloseFromTheMenu();
    }
}

// Started from the root folder, as a launcher may start it, with the table
// named relative to the folder of the settings file beside the program.
TEST_P(Desktop, StartedElsewhereATableRelativeToTheSettingsOpens)
{
    Table = Dir.File("tables/w.dbf");
    FileName = "tables/w.dbf";
    WorkingDirectory = "/";
    std::filesystem::create_directories(std::filesystem::path(Table).parent_path());
    MakeHund();
    Start();
    XdoTool({"type", "--delay", "30", "dog"});
    XdoTool({"key", "ctrl+Return"});
    ASSERT_TRUE(WaitForWrite());
    ExpectAnswered(" 4");
}

// The keys of "?": Ctrl with the key of "/" and "?" on a US keyboard, on
// whatever layout (the Russian one has the full stop there), and Alt with
// the character "/" (on the Russian layout, Shift with the backslash key).
// Each judges the focused box and types nothing: a typed character would
// make the answer wrong. With us,ru, and after a reload as ru,us.
TEST_P(Desktop, TheQuestionMarkKeysJudgeTheFocusedBoxOnEveryLayout)
{
    testsupport::MakeTable(Table, "WORD C(20); T1 C(20); T2 C(20); LASTCHANGE D; COUNT N(2,0)",
                           {{{"house", testsupport::Encode("дом"), "home", "", " 1"}}}, "cp1251");
    WriteSettings();
    Run("setxkbmap", {"-layout", "us,ru", "-option", ""});
    Start();
    const std::vector<const char*> ctrl{"Control_L"}, alt{"Alt_L"}, altShift{"Alt_L", "Shift_L"};
    int count = 1;
    const auto exercise = [&](int us, int ru) {
        const struct {
            const char* name;
            const char* key;
            int group;
            std::vector<const char*> modifiers;
        } keys[] = {
            {"Ctrl with the key of / on ru (a full stop there)", "AB10", ru, ctrl},
            {"Alt with / on us", "AB10", us, alt},
            {"Alt with / on ru (Shift and backslash)", "BKSL", ru, altShift},
            {"Ctrl with / on us", "AB10", us, ctrl},
        };
        for (int round = 0; round < 2; ++round) {
            // The Russian answer in box 1 is judged on the Russian layout,
            // the English one in box 2 on the English layout.
            const auto& first = keys[2 * round];
            const auto& second = keys[2 * round + 1];
            SCOPED_TRACE(std::string(first.name) + ", then " + second.name);
            XdoTool({"type", "--delay", "40", "дом"});
            ASSERT_TRUE(testsupport::PressKey(X.Display(), first.key, first.group, first.modifiers));
            XdoTool({"type", "--delay", "40", "home"});
            ASSERT_TRUE(testsupport::PressKey(X.Display(), second.key, second.group, second.modifiers));
            char expected[16];
            std::snprintf(expected, sizeof expected, "%2d", ++count);
            ASSERT_TRUE(WaitForCount(expected)) << "COUNT is \"" << StoredCount() << "\"";
            Keys("Return");
        }
    };
    {
        SCOPED_TRACE("us,ru");
        exercise(0, 1);
    }
    Run("setxkbmap", {"-layout", "ru,us", "-option", ""});
    {
        SCOPED_TRACE("reloaded as ru,us");
        exercise(1, 0);
    }
    ASSERT_TRUE(testsupport::LockGroup(X.Display(), 1));
    CloseFromTheMenu();
}

// The bottom rows of the window's picture, where the status bar is, as a
// digest of their pixels.
QString StatusBarPixels(testsupport::TXServer& x, const QString& window, const std::string& file)
{
    x.Run("import", {"-window", window, QString::fromStdString(file)});
    return x.Run("convert", {QString::fromStdString(file), "-gravity", "South", "-crop", "100%x14+0+2",
                             "+repage", "-format", "%#", "info:"});
}

// Caps Lock pressed while the window is open shows "CAPS" in the status bar,
// and pressed again takes it away.
TEST_P(Desktop, TheCapsLockIndicatorFollowsTheKey)
{
    MakeHund();
    Run("setxkbmap", {"-layout", "us", "-option", ""});
    Start();
    const std::string file = Dir.File("status.png");
    std::this_thread::sleep_for(500ms);
    const QString off = StatusBarPixels(X, Window, file);
    ASSERT_FALSE(off.isEmpty());
    Keys("Caps_Lock");
    QString on;
    for (auto waited = 0ms; waited < 5000ms; waited += 100ms) {
        std::this_thread::sleep_for(100ms);
        if ((on = StatusBarPixels(X, Window, file)) != off) break;
    }
    EXPECT_NE(on, off) << "no indicator with Caps Lock on";
    Keys("Caps_Lock");
    QString again;
    for (auto waited = 0ms; waited < 5000ms; waited += 100ms) {
        std::this_thread::sleep_for(100ms);
        if ((again = StatusBarPixels(X, Window, file)) == off) break;
    }
    EXPECT_EQ(again, off) << "the indicator stayed with Caps Lock off";
    // The lock set on the server with no key to the window, as another
    // program would, shows as well, and goes again.
    ASSERT_TRUE(testsupport::LockCapitals(X.Display(), true));
    for (auto waited = 0ms; waited < 5000ms && again == off; waited += 100ms) {
        std::this_thread::sleep_for(100ms);
        again = StatusBarPixels(X, Window, file);
    }
    EXPECT_EQ(again, on);
    ASSERT_TRUE(testsupport::LockCapitals(X.Display(), false));
    for (auto waited = 0ms; waited < 5000ms && again != off; waited += 100ms) {
        std::this_thread::sleep_for(100ms);
        again = StatusBarPixels(X, Window, file);
    }
    EXPECT_EQ(again, off);
    CloseFromTheMenu();
}

// The window's size as the window system has it.
QSize WindowSize(testsupport::TXServer& x, const QString& window)
{
    const QString shell = x.Run("xdotool", {"getwindowgeometry", "--shell", window});
    const auto value = [&](const char* name) {
        return QRegularExpression(QStringLiteral("%1=(\\d+)").arg(name)).match(shell).captured(1).toInt();
    };
    return {value("WIDTH"), value("HEIGHT")};
}

// In the open menu each item's letter opens it.
TEST_P(Desktop, TheMenuLettersOpenTheirItems)
{
    MakeHund();
    Run("setxkbmap", {"-layout", "us", "-option", ""});
    Start();
    for (const auto& [letter, title] :
         {std::pair{"a", QStringLiteral("About Verbilo")}, std::pair{"o", QStringLiteral("Verbilo Options")},
          std::pair{"t", QStringLiteral("Verbilo Statistics")}}) {
        SCOPED_TRACE(letter);
        XdoTool({"key", "alt+v"});
        XdoTool({"key", letter});
        ASSERT_TRUE(WaitFocused(title));
        Keys("Escape");
        ASSERT_TRUE(WaitClosed(title));
        Focus();
    }
    const QSize actual = WindowSize(X, Window);
    const auto waitForSize = [&](auto fits) {
        for (auto waited = 0ms; waited < 5000ms; waited += 50ms) {
            if (fits(WindowSize(X, Window))) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    };
    XdoTool({"key", "alt+v"});
    XdoTool({"key", "i"});
    EXPECT_TRUE(waitForSize([&](QSize s) { return s.width() > actual.width(); })) << "Zoom In";
    XdoTool({"key", "alt+v"});
    XdoTool({"key", "z"});
    EXPECT_TRUE(waitForSize([&](QSize s) { return s == actual; })) << "Zoom Out";
    XdoTool({"key", "alt+v"});
    XdoTool({"key", "i"});
    XdoTool({"key", "alt+v"});
    XdoTool({"key", "i"});
    EXPECT_TRUE(waitForSize([&](QSize s) { return s.width() > actual.width(); }));
    XdoTool({"key", "alt+v"});
    XdoTool({"key", "s"});
    EXPECT_TRUE(waitForSize([&](QSize s) { return s == actual; })) << "Actual Size";
    // Lock: Ready does nothing until unlocked.
    XdoTool({"key", "alt+v"});
    XdoTool({"key", "l"});
    XdoTool({"type", "--delay", "30", "dog"});
    XdoTool({"key", "ctrl+Return"});
    XdoTool({"key", "alt+v"});
    XdoTool({"key", "l"});
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(StoredCount(), " 3") << "Lock did not lock";
    XdoTool({"key", "ctrl+Return"});
    EXPECT_TRUE(WaitForCount(" 4")) << "Unlock did not unlock";
    CloseFromTheMenu();
}

// The age buttons' keys in the Options dialog: Alt++ (Shift and "=" on the
// US keyboard) and the keypad's plus insert the typed rule; Alt+= would
// replace the selected one instead.
TEST_P(Desktop, TheAgeKeysInsert)
{
    MakeHund();
    Run("setxkbmap", {"-layout", "us", "-option", ""});
    Start();
    const QString options = "Verbilo Options";
    const auto addWith = [&](const char* rule, const char* key) {
        Keys("ctrl+o");
        ASSERT_TRUE(WaitFocused(options));
        // The dialog takes keys once it has set its focus.
        std::this_thread::sleep_for(300ms);
        // Alt+A: the age group, whose edit field takes the focus.
        Keys("alt+a");
        XdoTool({"type", "--delay", "30", rule});
        Keys(key);
        std::this_thread::sleep_for(100ms);
        Keys("Return");
        ASSERT_TRUE(WaitClosed(options));
        Focus();
    };
    addWith("7:7", "alt+plus");
    addWith("8:8", "KP_Add");
    std::string ini;
    for (auto waited = 0ms; waited < 5000ms && ini.find("Ages=2") == std::string::npos; waited += 50ms) {
        const auto bytes = testsupport::ReadBytes(Executable + ".ini");
        ini.assign(bytes.begin(), bytes.end());
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_NE(ini.find("Ages=2"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Age0=8:8"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Age1=7:7"), std::string::npos) << ini;
    CloseFromTheMenu();
}

// Under openbox the option dialogs offer neither minimize nor maximize, and
// the drill window, of a fixed size, no maximize; openbox keeps a close
// button on every window with a title, which Cancel's.
TEST_P(Desktop, TheWindowManagerOffersNoMinimizeOrMaximizeOnTheDialogs)
{
    if (GetParam() != TWindowManager::Openbox) GTEST_SKIP() << "a window manager's hints";
    MakeHund();
    Start();
    const auto actions = [&](const QString& window) {
        return Run("xprop", {"-id", window, "_NET_WM_ALLOWED_ACTIONS"});
    };
    EXPECT_FALSE(actions(Window).contains("MAXIMIZE")) << actions(Window).toStdString();
    EXPECT_TRUE(actions(Window).contains("MINIMIZE"));
    Keys("ctrl+o");
    ASSERT_TRUE(WaitFocused("Verbilo Options"));
    const QString dialog = Search("Verbilo Options").value(0);
    const QString options = actions(dialog);
    EXPECT_FALSE(options.contains("MINIMIZE")) << options.toStdString();
    EXPECT_FALSE(options.contains("MAXIMIZE")) << options.toStdString();
    Keys("alt+u");
    ASSERT_TRUE(WaitFocused("Function Keys"));
    const QString keys = actions(Search("Function Keys").value(0));
    EXPECT_FALSE(keys.contains("MINIMIZE")) << keys.toStdString();
    EXPECT_FALSE(keys.contains("MAXIMIZE")) << keys.toStdString();
    Keys("Escape");
    ASSERT_TRUE(WaitClosed("Function Keys"));
    Keys("Escape");
    ASSERT_TRUE(WaitClosed("Verbilo Options"));
    Focus();
    CloseFromTheMenu();
}

// The window's place and size on the screen, its frame left out.
QRect WindowPlace(testsupport::TXServer& x, const QString& window)
{
    const QString shell = x.Run("xdotool", {"getwindowgeometry", "--shell", window});
    const auto value = [&](const char* name) {
        return QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(name)).match(shell).captured(1).toInt();
    };
    return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
}

// Zoomed step by step from 100 % to 300 % on a 1280x1024 screen, the drill
// and the statistics windows stay wholly on it; the zoom stops where they
// would no longer fit, and Ctrl+0 brings the window back unmoved. Pictures
// at 100, 200 and 300 % go to the build folder's screenshots/.
TEST_P(Desktop, ZoomedWindowsStayWhollyOnTheScreen)
{
    std::filesystem::copy_file(std::string(VERBILO_SOURCE_DIR) + "/resources/sample.dbf", Table,
                               std::filesystem::copy_options::overwrite_existing);
    WriteSettings();
    Start();
    const QRect screen(0, 0, 1280, 1024);
    const QRect start = WindowPlace(X, Window);
    Keys("ctrl+t");
    ASSERT_TRUE(WaitFocused("Verbilo Statistics"));
    const QString statistics = Search("Verbilo Statistics").value(0);
    Focus();
    for (int percent = 100; percent <= 300; percent += 25) {
        SCOPED_TRACE(percent);
        if (percent > 100) Keys("ctrl+plus");
        std::this_thread::sleep_for(400ms);
        for (const QString& window : {Window, statistics})
            EXPECT_TRUE(screen.contains(WindowPlace(X, window)))
                << WindowPlace(X, window).x() << "," << WindowPlace(X, window).y() << " "
                << WindowPlace(X, window).width() << "x" << WindowPlace(X, window).height();
        if (percent % 100 == 0) Screenshot("desktop-zoom-" + std::to_string(percent));
    }
    const auto bytes = testsupport::ReadBytes(Executable + ".ini");
    const std::string ini(bytes.begin(), bytes.end());
    EXPECT_NE(ini.find("Zoom="), std::string::npos) << ini;
    Keys("ctrl+0");
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(WindowPlace(X, Window), start);
    CloseFromTheMenu();
    EXPECT_EQ(SavedTopLeft(), "(40,50)");
}

INSTANTIATE_TEST_SUITE_P(, Desktop, ::testing::Values(TWindowManager::None, TWindowManager::Openbox), NameOf);

}  // namespace
