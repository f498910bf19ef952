#include "app/programrun.h"
#include "platform/settingspath.h"

int main(int argc, char** argv)
{
    // The settings file as the program is started (beside it, or the
    // desktop's configuration folder).
    return RunProgram(argc, argv, SettingsFilePath(argc > 0 ? argv[0] : "verbilo"));
}
