#pragma once

#include <optional>
#include <string>

// The text the Options dialog puts into its file name field for a file the
// user chose: the path relative to the current directory when that is
// shorter than the full path, the full path otherwise. The settings keep
// such a text as it is, so the relative form is never longer than a
// settings value may be; with no readable current directory the full path
// is the only form that still names the file.
std::string SettingPathText(const std::string& chosen, const std::optional<std::string>& currentDirectory);

// The process's current directory, or nothing when it cannot be read (for
// instance after it was removed).
std::optional<std::string> CurrentDirectory();
