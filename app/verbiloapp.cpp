#include "app/verbiloapp.h"

#include <QIcon>
#include <QSocketNotifier>
#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

#include "app/drillwindow/verbilodlg.h"

TVerbiloApp::TVerbiloApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Verbilo"));
    // The desktop entry's name: the desktop matches the window to its entry
    // (icon, name, the task bar's group) by it and by StartupWMClass.
    setDesktopFileName(QStringLiteral("org.verbilo.Verbilo"));
    setWindowIcon(QIcon(QStringLiteral(":/verbilo.png")));
}

sigset_t EndSignals()
{
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGHUP);
    return ending;
}

// The window shows the application's icon.
std::unique_ptr<TVerbiloDlg> TVerbiloApp::InitMainWindow(const TIniFile& iniFile, const std::string& table)
{
    return std::make_unique<TVerbiloDlg>(iniFile, table);
}

int TVerbiloApp::Run(const TIniFile& iniFile, const std::string& table)
{
    // A request to end (logout, kill) closes the window the ordinary way, so
    // that its position is saved as on Close. The signals were blocked by
    // the program entry before any thread started.
    const sigset_t endSignals = EndSignals();
    const int signalFile = signalfd(-1, &endSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    std::unique_ptr<QSocketNotifier> notifier;
    if (signalFile != -1) {
        notifier = std::make_unique<QSocketNotifier>(signalFile, QSocketNotifier::Read);
        connect(notifier.get(), &QSocketNotifier::activated, this, [signalFile] {
            signalfd_siginfo info;
            while (read(signalFile, &info, sizeof info) == sizeof info) {}
            QApplication::closeAllWindows();
            QCoreApplication::quit();
        });
    }

    int result = 1;
    {
        std::unique_ptr<TVerbiloDlg> window;
        try {
            window = InitMainWindow(iniFile, table);
        } catch (...) {
            // No table opened; its problems have been shown already.
        }
        if (window) {
            window->SetupWindow();
            // The game may already be over at the first question.
            result = window->isVisible() ? exec() : 0;
        }
    }
    notifier.reset();
    if (signalFile != -1) close(signalFile);
    return result;
}
