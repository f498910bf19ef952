#pragma once

#include <functional>
#include <optional>
#include <string>

// What the settings-file rule looks at, replaceable for tests.
struct TSettingsEnvironment {
    std::function<std::optional<std::string>(const char*)> GetEnv;
    std::string CurrentDirectory;
    std::function<bool(const std::string&)> Exists;
    std::function<bool(const std::string&)> IsExecutable;

    static TSettingsEnvironment System();
};

// The program's path as it was started: made absolute (a bare name is looked
// up on PATH as the shell did, a relative path against the current
// directory), links not resolved.
std::string ProgramPath(const std::string& argv0, const TSettingsEnvironment& env);

// The settings file of a program started as argv0:
// - a program file with a three-character extension (VERBILO.EXE) uses the
//   same path with those three characters replaced by INI;
// - otherwise the portable file is the program path + ".ini" when it exists;
// - else $XDG_CONFIG_HOME/verbilo/verbilo.ini (~/.config/verbilo/verbilo.ini).
std::string SettingsFilePath(const std::string& argv0, const TSettingsEnvironment& env);
std::string SettingsFilePath(const char* argv0);
