#pragma once

#include <QApplication>
#include <functional>
#include <memory>
#include <string>

class TVerbiloDlg;
struct TIniFile;

// The application: creates the drill window as its main window and runs the
// message loop.
class TVerbiloApp : public QApplication {
    Q_OBJECT
public:
    TVerbiloApp(int& argc, char** argv);

    // The drill window over the settings file, on `table` when one is given
    // (see TVerbiloDlg); throws when no table opens.
    std::unique_ptr<TVerbiloDlg> InitMainWindow(const TIniFile& iniFile, const std::string& table = {});
    // Start-up, the message loop and shut-down; the process's exit code.
    // `windowMade`, when given, is handed the drill window once it has
    // claimed its table, before it shows.
    int Run(const TIniFile& iniFile, const std::string& table = {},
            const std::function<void(TVerbiloDlg&)>& windowMade = {});
};
