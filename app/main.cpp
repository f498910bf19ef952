#include "app/programrun.h"
#include "platform/settingspath.h"

int main(int argc, char** argv)
{
    // The settings live beside the program.
    return RunProgram(argc, argv, SettingsFilePath(argc > 0 ? argv[0] : "verbilo"));
}
