// Speak in the built program on a real X server under openbox, with the
// layouts us and ru: the key reads the word on either layout, and after a
// verdict the translations too, through a private speech-dispatcher.
//
// Pictures of the menu with Speak, and of Speak disabled without the
// service, go to the build folder's screenshots/.

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "tests/support/dbfixture.h"
#include "tests/support/speechdaemon.h"
#include "tests/support/xserver.h"

namespace {

using namespace std::chrono_literals;

class SpeechDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(std::string(VERBILO_BINARY_DIR) + "/verbilo", Executable);
        testsupport::MakeTable(Table, "WORD C(20); T1 C(20); LASTCHANGE D; COUNT N(2,0)",
                               {{{"house", testsupport::Encode("дом"), "", " 3"}}}, "cp1251");
        testsupport::WriteTextFile(Executable + ".ini",
                                   "[Database]\nFile Name=" + Table + "\nTopLeft Point=(40,50)\n");
        ASSERT_TRUE(X.Start()) << "Xvfb did not start";
        ASSERT_TRUE(X.StartWindowManager()) << "openbox did not start";
        X.Run("setxkbmap", {"-layout", "us,ru", "-option", "", "-option", "grp:caps_toggle"});
    }
    void TearDown() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }

    void Start(const std::string& speechAddress)
    {
        QProcessEnvironment env = X.Environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("SPEECHD_ADDRESS", QString::fromStdString(speechAddress));
        Program.setProcessEnvironment(env);
        Program.start(QString::fromStdString(Executable), {});
        ASSERT_TRUE(Program.waitForStarted(10000));
        Window = X.Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Verbilo$"})
                     .trimmed()
                     .split('\n')
                     .value(0);
        ASSERT_FALSE(Window.isEmpty()) << "no drill window";
        X.Run("xdotool", {"windowactivate", "--sync", Window});
    }
    void Keys(const QString& keys) { X.Run("xdotool", {"key", "--delay", "40", keys}); }
    bool WaitSpoken(std::size_t lines)
    {
        for (auto waited = 0ms; waited < 15000ms; waited += 50ms) {
            if (Daemon.Spoken().size() >= lines) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    void Screenshot(const std::string& name)
    {
        const auto folder = std::filesystem::path(VERBILO_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        X.Run("import", {"-window", "root", QString::fromStdString((folder / (name + ".png")).string())});
    }

    testsupport::TTempDir Dir;
    testsupport::TSpeechDaemon Daemon{Dir};
    std::string Executable = Dir.File("verbilo");
    std::string Table = Dir.File("words.dbf");
    testsupport::TXServer X;
    QProcess Program;
    QString Window;
};

}  // namespace

TEST_F(SpeechDesktop, TheKeySpeaksOnBothLayouts)
{
    ASSERT_TRUE(Daemon.Started());
    Start(Daemon.Address());
    // The service is reached once the window shows; until then the key
    // does nothing, so it is pressed until the word is heard.
    for (auto waited = 0ms; waited < 10000ms && Daemon.Spoken().empty(); waited += 500ms) {
        Keys("ctrl+k");
        std::this_thread::sleep_for(500ms);
    }
    ASSERT_FALSE(Daemon.Spoken().empty()) << "Ctrl+K read nothing";
    EXPECT_EQ(Daemon.Spoken().back(), "en house");
    const std::size_t before = Daemon.Spoken().size();

    // On the Russian layout: Ctrl+л reads the word, typing goes on; after
    // Refuse (Alt+у) it reads the translation too.
    Keys("ISO_Next_Group");
    X.Run("xdotool", {"type", "--delay", "40", "до"});
    Keys("ctrl+Cyrillic_el");
    ASSERT_TRUE(WaitSpoken(before + 1));
    Keys("alt+Cyrillic_u");
    Keys("alt+Cyrillic_el");
    ASSERT_TRUE(WaitSpoken(before + 3));
    const std::vector<std::string> spoken = Daemon.Spoken();
    EXPECT_EQ(spoken[before], "en house");
    EXPECT_EQ(spoken[before + 1], "en house");
    EXPECT_EQ(spoken[before + 2], "ru дом");

    Keys("alt+v");
    std::this_thread::sleep_for(500ms);
    Screenshot("speech-menu");
    Keys("Escape");
}

TEST_F(SpeechDesktop, WithoutTheServiceTheMenuSaysWhy)
{
    Start("unix_socket:" + Dir.File("none.sock"));
    Keys("alt+v");
    std::this_thread::sleep_for(500ms);
    // The pointer rests on Speak, whose tooltip says why it is disabled.
    // (The frame stands at (40,50); Speak is the seventh item.)
    X.Run("xdotool", {"mousemove", "100", "230"});
    std::this_thread::sleep_for(1500ms);
    Screenshot("speech-menu-disabled");
    // Out of the menu and the menu bar.
    Keys("Escape");
    Keys("Escape");
    // The drill goes on: the right answer is judged and written.
    Keys("ISO_Next_Group");
    X.Run("xdotool", {"type", "--delay", "40", "дом"});
    Keys("ctrl+Return");
    std::vector<unsigned char> bytes;
    for (auto waited = 0ms; waited < 10000ms; waited += 50ms) {
        bytes = testsupport::ReadBytes(Table);
        if (bytes.size() > 3 && std::string(bytes.end() - 3, bytes.end() - 1) == " 4") break;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_GT(bytes.size(), 3u);
    EXPECT_EQ(std::string(bytes.end() - 3, bytes.end() - 1), " 4");
}
