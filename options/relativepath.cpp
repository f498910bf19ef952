#include "options/relativepath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "options/entry.h"

namespace {

constexpr char Separator = '/';

// The length n of the longest leading part of dir, ending at a separator of
// dir or at its end, that is also a leading directory of cwd (cwd has a
// separator right after it).
std::optional<std::size_t> CommonDirectoryLength(const std::string& dir, const std::string& cwd)
{
    auto fits = [&](std::size_t n) {
        return n > 0 && n <= dir.size() && cwd.size() > n && cwd.compare(0, n, dir, 0, n) == 0
               && cwd[n] == Separator;
    };
    if (fits(dir.size())) return dir.size();
    for (std::size_t i = dir.size(); i-- > 1;)
        if (dir[i] == Separator && fits(i)) return i;
    return std::nullopt;
}

} // namespace

std::string SettingPathText(const std::string& chosen, const std::optional<std::string>& currentDirectory)
{
    // Paths here have no drive part, so the absolute form is the whole path.
    const std::string& absolute = chosen;
    if (!currentDirectory || currentDirectory->empty()) return absolute;
    const std::string& cwd = *currentDirectory;

    std::string text;
    if (chosen.size() > cwd.size() && chosen.compare(0, cwd.size(), cwd) == 0
        && chosen[cwd.size()] == Separator) {
        // In or below the current directory.
        text = chosen.substr(cwd.size() + 1);
    } else {
        const std::size_t last = chosen.rfind(Separator);
        if (last == std::string::npos) return absolute;
        const std::string dir = chosen.substr(0, last);
        const std::optional<std::size_t> n = CommonDirectoryLength(dir, cwd);
        if (!n) return absolute;
        const auto ups = 1 + std::count(cwd.begin() + static_cast<std::ptrdiff_t>(*n) + 1, cwd.end(), Separator);
        std::string relative;
        for (long i = 0; i < ups; ++i) relative += "../";
        relative += chosen.substr(*n + 1);
        if (relative.size() >= absolute.size()) return absolute;
        text = std::move(relative);
    }
    return text.size() > SettingTextLength ? absolute : text;
}

std::optional<std::string> CurrentDirectory()
{
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error || cwd.empty()) return std::nullopt;
    return cwd.string();
}
