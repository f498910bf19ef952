#pragma once

#include <functional>
#include <string>

class TVerbiloDlg;

// The program from its start to its end: the ending signals, the settings
// file at `settingsFile`, the interface language, the application and its
// command line (`argc` and `argv` as main has them), the fonts, the zoom,
// and the drill window's run; the process's exit code. `windowMade`, when
// given, is handed the drill window once it has claimed its table and
// before it shows: the start benchmark takes the program's own steps and
// stops at the first paint.
int RunProgram(int argc, char** argv, const std::string& settingsFile,
               const std::function<void(TVerbiloDlg&)>& windowMade = {});
