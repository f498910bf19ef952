// Options OK killed at random moments, 50 times: the settings file must
// always be wholly as one OK left it (the old settings or the new ones),
// never a mixture, and the temporary files of the killed saves must go with
// the next save.
//
//   bench_optionskill            the kill loop; prints the figures, exits 1
//                                on any mixed file
//   bench_optionskill once FILE  one OK that sets Maximum Count 12 on FILE,
//                                to watch with strace how often it is saved
//
// Each child process is the real Options dialog under the offscreen
// platform, given a value and accepted with its OK button, over and over.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app/look/fonts.h"
#include "app/runoptions.h"
#include "options/inifile.h"
#include "options/options.h"
#include "platform/replacefile.h"
#include "resources/controlids.h"
#include "tests/support/dbfixture.h"

namespace {

using namespace std::chrono_literals;

// Runs the Options dialog over `ini` and presses OK with Maximum Count
// `maximum`; again and again, alternating 10 and 12, when `loop`.
int RunChild(const std::string& ini, unsigned maximum, bool loop)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "bench_optionskill";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    const TProgramFonts fonts;
    const TIniFile file(ini);
    TOptions options(file);
    for (;;) {
        QTimer::singleShot(0, [maximum] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) std::_Exit(3);
            auto* edit = dialog->findChild<QLineEdit*>(QString::number(Ids::MaximumCount));
            auto* ok = dialog->findChild<QPushButton*>(QString::number(Ids::Ok));
            if (!edit || !ok) std::_Exit(4);
            edit->setText(QString::number(maximum));
            ok->click();
        });
        if (RunOptions(nullptr, options) != 1) return 2;
        if (!loop) return 0;
        maximum = maximum == 10 ? 12 : 10;
    }
}

pid_t Spawn(const std::string& self, const std::vector<std::string>& arguments)
{
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(self.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(self.c_str(), argv.data());
        _exit(127);
    }
    return child;
}

int Wait(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

unsigned Temporaries(const std::string& folder)
{
    unsigned found = 0;
    if (DIR* entries = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(entries))
            if (std::string(entry->d_name).find(".tmp-") != std::string::npos) ++found;
        closedir(entries);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string self = "/proc/self/exe";
    if (argc == 4 && std::string(argv[1]) == "child")
        return RunChild(argv[2], static_cast<unsigned>(std::atoi(argv[3])), false);
    if (argc == 5 && std::string(argv[1]) == "child") return RunChild(argv[2], 10, true);
    if (argc == 3 && std::string(argv[1]) == "once") return RunChild(argv[2], 12, false);

    char resolved[4096];
    const ssize_t n = readlink(self.c_str(), resolved, sizeof resolved - 1);
    if (n <= 0) return 2;
    const std::string program(resolved, static_cast<std::size_t>(n));

    testsupport::TTempDir dir;
    const std::string table = dir.File("words.dbf");
    const std::string ini = dir.File("verbilo.ini");
    testsupport::MakeTable(table, "WORD C(20); T1 C(20); LASTCHANGE D; COUNT N(2,0)", {{{"Hund", "dog"}}});
    testsupport::WriteTextFile(ini, "[Database]\nFile Name=" + table + "\n");

    // The two states: what an OK with 10 leaves, and one with 12, once
    // each has been through the file (12 adds key records that 10 drops).
    for (const char* value : {"10", "12"})
        if (Wait(Spawn(program, {"child", ini, value})) != 0) return 2;
    if (Wait(Spawn(program, {"child", ini, "10"})) != 0) return 2;
    const std::string withTen = testsupport::ReadAll(ini);
    if (Wait(Spawn(program, {"child", ini, "12"})) != 0) return 2;
    const std::string withTwelve = testsupport::ReadAll(ini);
    if (Wait(Spawn(program, {"child", ini, "10"})) != 0 || testsupport::ReadAll(ini) != withTen) return 2;

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(0, 40000);
    const int kills = 50;
    int ten = 0, twelve = 0, mixed = 0;
    for (int k = 0; k < kills; ++k) {
        const pid_t child = Spawn(program, {"child", ini, "loop", "forever"});
        // Past the start-up, into the saves.
        std::this_thread::sleep_for(300ms + std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        Wait(child);
        const std::string now = testsupport::ReadAll(ini);
        if (now == withTen)
            ++ten;
        else if (now == withTwelve)
            ++twelve;
        else
            ++mixed;
    }
    const unsigned left = Temporaries(dir.Path());
    // The next save, once they are old enough, takes them away.
    std::this_thread::sleep_for(std::chrono::seconds(StaleAfterSeconds + 1));
    Wait(Spawn(program, {"child", ini, "10"}));
    const unsigned after = Temporaries(dir.Path());
    std::printf("kills during Options OK: %d\n", kills);
    std::printf("settings file wholly with Maximum Count 10: %d, wholly with 12: %d, mixed: %d\n", ten,
                twelve, mixed);
    std::printf("temporary files left by the kills: %u, after the next save: %u\n", left, after);
    return mixed == 0 && after == 0 ? 0 : 1;
}
