#include "app/look/fonts.h"
#include "app/verbiloapp.h"
#include "app/look/zoom.h"
#include "options/inifile.h"
#include "platform/endsignals.h"
#include "platform/settingspath.h"

int main(int argc, char** argv)
{
    // Until the drill window runs, an ending signal ends the program at
    // once: nothing is half done (see TVerbiloApp::Run for the rest).
    InstallEndSignals(1);

    const TIniFile iniFile(SettingsFilePath(argc > 0 ? argv[0] : "verbilo"));
    TVerbiloApp application(argc, argv);
    // Before any window exists, so that every window opens at its size.
    ApplyZoom(StoredZoom(iniFile));
    // The fonts outlive the drill window, which lives inside Run.
    const TProgramFonts fonts;
    return application.Run(iniFile);
}
