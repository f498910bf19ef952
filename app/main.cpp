#include <csignal>
#include <pthread.h>

#include "app/language/interfacelanguage.h"
#include "app/look/fonts.h"
#include "app/verbiloapp.h"
#include "app/look/zoom.h"
#include "options/inifile.h"
#include "platform/settingspath.h"

int main(int argc, char** argv)
{
    // Ending signals are taken up by the message loop (see TVerbiloApp::Run);
    // blocked here so that no thread started later receives them instead.
    const sigset_t endSignals = EndSignals();
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    const TIniFile iniFile(SettingsFilePath(argc > 0 ? argv[0] : "verbilo"));
    TVerbiloApp application(argc, argv);
    InstallTranslators(application, InterfaceLanguage(iniFile));
    // Before any window exists, so that every window opens at its size.
    ApplyZoom(StoredZoom(iniFile));
    // The fonts outlive the drill window, which lives inside Run.
    const TProgramFonts fonts;
    return application.Run(iniFile);
}
