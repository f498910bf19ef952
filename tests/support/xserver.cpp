#include "tests/support/xserver.h"

#include "tests/support/englishlocale.h"

#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

using namespace std::chrono_literals;

TXServer::~TXServer()
{
    for (QProcess* process : {&Manager, &Server}) {
        if (process->state() == QProcess::NotRunning) continue;
        process->terminate();
        process->waitForFinished(5000);
    }
}

bool TXServer::Start()
{
    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    if (pipe(fds) != 0) return false;
    Server.setProgram("Xvfb");
    // -noreset: the server keeps its keymap when its only client (such as
    // setxkbmap) disconnects; -r: a key held while a loaded machine stalls
    // xdotool between press and release does not repeat.
    Server.setArguments({"-displayfd", QString::number(fds[1]), "-screen", "0", "1024x768x24", "-nolisten",
                         "tcp", "-noreset", "-r"});
    Server.setChildProcessModifier([fd = fds[1]] { fcntl(fd, F_SETFD, 0); });
    Server.start();
    close(fds[1]);
    char number[16] = {};
    const ssize_t got = Server.waitForStarted(10000) ? read(fds[0], number, sizeof number - 1) : 0;
    close(fds[0]);
    if (got <= 0) return false;
    DisplayName = ":" + std::string(number, strcspn(number, "\n"));
    return true;
}

bool TXServer::StartWindowManager()
{
    Manager.setProcessEnvironment(Environment());
    Manager.start("openbox", {"--sm-disable"});
    if (!Manager.waitForStarted(10000)) return false;
    // The manager is ready once it names itself on the root window.
    for (auto waited = 0ms; waited < 10000ms; waited += 50ms) {
        if (Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id")) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

QProcessEnvironment TXServer::Environment() const
{
    QProcessEnvironment env = EnglishLocale(QProcessEnvironment::systemEnvironment());
    env.insert("DISPLAY", QString::fromStdString(DisplayName));
    return env;
}

QString TXServer::Run(const QString& program, const QStringList& arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    tool.start(program, arguments);
    tool.waitForFinished(15000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

}  // namespace testsupport
