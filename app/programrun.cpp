#include "app/programrun.h"

#include "app/commandline.h"
#include "app/language/interfacelanguage.h"
#include "app/look/fonts.h"
#include "app/look/zoom.h"
#include "app/verbiloapp.h"
#include "options/inifile.h"
#include "platform/endsignals.h"

int RunProgram(int argc, char** argv, const std::string& settingsFile,
               const std::function<void(TVerbiloDlg&)>& windowMade)
{
    // Until the drill window runs, an ending signal ends the program at
    // once: nothing is half done (see TVerbiloApp::Run for the rest).
    InstallEndSignals(1);

    const TIniFile iniFile(settingsFile);
    const TInterfaceLanguage language = InterfaceLanguage(iniFile);
    // --help and --version end in ReadCommandLine, in the interface's
    // language; asked for alone, before the window system is reached.
    if (AsksForTextOnly({argv + (argc > 0 ? 1 : 0), argv + argc})) {
        QCoreApplication reader(argc, argv);
        InstallTranslators(reader, language);
        ReadCommandLine(reader, {argv + (argc > 0 ? 1 : 0), argv + argc});
    }
    TVerbiloApp application(argc, argv);
    InstallTranslators(application, language);
    // The window system has taken its own options (-display, -platform...).
    const TCommandLine commandLine = ReadCommandLine(application, {argv + (argc > 0 ? 1 : 0), argv + argc});
    // The fonts outlive the drill window, which lives inside Run.
    const TProgramFonts fonts;
    // Before any window exists, so that every window opens at its size.
    ApplyZoom(StoredZoom(iniFile));
    return application.Run(iniFile, commandLine.Table, windowMade);
}
