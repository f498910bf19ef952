#include "app/verbiloapp.h"

#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QThread>
#include <cstdlib>
#include <unistd.h>

#include "app/drillwindow/verbilodlg.h"
#include "options/inifile.h"
#include "platform/endsignals.h"
#include "platform/profile.h"

TVerbiloApp::TVerbiloApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Verbilo"));
    // The desktop entry's name: the desktop matches the window to its entry
    // (icon, name, the task bar's group) by it and by StartupWMClass.
    setDesktopFileName(QStringLiteral("org.verbilo.Verbilo"));
    setWindowIcon(QIcon(QStringLiteral(":/verbilo.png")));
}

// The window shows the application's icon.
std::unique_ptr<TVerbiloDlg> TVerbiloApp::InitMainWindow(const TIniFile& iniFile, const std::string& table)
{
    return std::make_unique<TVerbiloDlg>(iniFile, table);
}

namespace {

// A request to end (logout, kill) while the drill window runs.
void EndDrill(TVerbiloDlg* window)
{
    // A box or dialog of the drill has a loop of its own: ended, it would
    // return to code that goes on (an Options dialog after a "Database
    // Problem"). The window's place is saved as on Close, and the program
    // ends here; every write of the program is complete by now, since
    // they all run on this thread between two events.
    if (QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget()) {
        window->close();
        std::_Exit(0);
    }
    // Otherwise the window closes the ordinary way.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

}  // namespace

int TVerbiloApp::Run(const TIniFile& iniFile, const std::string& table,
                     const std::function<void(TVerbiloDlg&)>& windowMade)
{
    // A folder or a pipe where the settings file should be: the drill runs
    // on the defaults, and its settings cannot be kept.
    if (IsNoFile(iniFile.FileName.Text)) {
        QMessageBox box(QMessageBox::Warning, tr("Verbilo"),
                        tr("Cannot read the settings in %1:\nit is not a regular file.")
                            .arg(QFile::decodeName(QByteArray::fromStdString(iniFile.FileName.Text))),
                        QMessageBox::Ok);
        box.exec();
    }

    int result = 1;
    std::unique_ptr<TVerbiloDlg> window;
    try {
        window = InitMainWindow(iniFile, table);
    } catch (...) {
        // No table opened; its problems have been shown already.
    }
    if (!window) return result;
    // Another drill of the same table has been brought to the front.
    if (!window->ClaimTable()) return 0;

    // From here the drill window ends the program its own way, so that its
    // position is saved as on Close.
    const int signalFile = TakeOverEndSignals();
    std::unique_ptr<QSocketNotifier> notifier;
    if (signalFile != -1) {
        notifier = std::make_unique<QSocketNotifier>(signalFile, QSocketNotifier::Read);
        connect(notifier.get(), &QSocketNotifier::activated, this, [signalFile, &window] {
            char bytes[64];
            while (read(signalFile, bytes, sizeof bytes) > 0) {}
            EndDrill(window.get());
        });
    }
    if (windowMade) windowMade(*window);
    window->SetupWindow();
    // The game may already be over at the first question.
    result = window->isVisible() ? exec() : 0;
    notifier.reset();
    ReleaseEndSignals(result);
    if (signalFile != -1) close(signalFile);
    return result;
}
