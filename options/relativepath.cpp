#include "options/relativepath.h"

#include <filesystem>
#include <system_error>

#include "options/entry.h"

std::string SettingPathText(const std::string& chosen, const std::optional<std::string>& currentDirectory)
{
    // Paths here have no drive part, so the absolute form is the whole path.
    // With the root as the current directory the full path is as short.
    if (!currentDirectory || currentDirectory->empty() || *currentDirectory == "/") return chosen;
    const std::string relative =
        std::filesystem::path(chosen).lexically_relative(*currentDirectory).string();
    if (relative.empty() || relative.size() >= chosen.size() || relative.size() > SettingTextLength)
        return chosen;
    return relative;
}

std::optional<std::string> CurrentDirectory()
{
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error || cwd.empty()) return std::nullopt;
    return cwd.string();
}
