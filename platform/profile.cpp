#include "platform/profile.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/replacefile.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

using Line = TProfileLine;

// Editors on Windows may start the file with a UTF-8 byte order mark; it
// belongs to no line, and a rewrite keeps it where it was.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool DropByteOrderMark(std::string& content)
{
    if (!content.starts_with(ByteOrderMark)) return false;
    content.erase(0, ByteOrderMark.size());
    return true;
}

std::vector<Line> SplitLines(const std::string& content)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t nl = content.find('\n', start);
        Line line;
        if (nl == std::string::npos) {
            line.Text = content.substr(start);
            start = content.size();
        } else {
            line.Text = content.substr(start, nl - start);
            line.End = "\n";
            start = nl + 1;
        }
        if (!line.Text.empty() && line.Text.back() == '\r') {
            line.Text.pop_back();
            line.End = "\r" + line.End;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// "[name]" gives name; anything else is not a section header.
bool SectionName(std::string_view text, std::string_view& name)
{
    text = Trim(text);
    if (text.size() < 2 || text.front() != '[') return false;
    std::size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    name = Trim(text.substr(1, close - 1));
    return true;
}

// "key = value" gives key and value; comments and lines without '=' are not keys.
bool KeyLine(std::string_view text, std::string_view& key, std::string_view& value)
{
    std::string_view trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return false;
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(text.substr(0, eq));
    value = Trim(text.substr(eq + 1));
    return true;
}

enum class TRead { Whole, Missing, Unreadable };

// The whole file, or why not: a file that is not there reads as empty; one
// that is there but cannot be read to its end must not be written over.
TRead ReadFile(const std::string& fileName, std::string& content)
{
    content.clear();
    // Not blocking on open: a pipe at the settings file's path would wait
    // for a writer for ever. Only a regular file holds settings.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? TRead::Missing : TRead::Unreadable;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return TRead::Unreadable;
    }
    TRead result = TRead::Whole;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result = TRead::Unreadable;
        if (n <= 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (result != TRead::Whole) content.clear();
    return result;
}

// Where a section's lines are: the header line and one past its last line.
struct SectionSpan {
    std::size_t Header;
    std::size_t End;
};

bool FindSection(const std::vector<Line>& lines, const std::string& section, SectionSpan& span)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (!SectionName(lines[i].Text, name) || !SameName(name, section)) continue;
        std::size_t end = i + 1;
        std::string_view other;
        while (end < lines.size() && !SectionName(lines[end].Text, other)) ++end;
        span = {i, end};
        return true;
    }
    return false;
}

// The settings file is replaced as a whole, so that a crash during a write
// never leaves half a settings file; its folder is made on the first write.
bool WriteWholeFile(const std::string& fileName, const std::string& content)
{
    std::error_code error;
    const std::filesystem::path path(LinkTarget(fileName));
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    return SaveFile(fileName, content, 0644) == 0;
}

// Section name, then key name, each folded to lower case, to the value
// text as it stands in the file.
std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace

TProfileText::TProfileText(const std::string& fileName)
{
    std::string content;
    if (ReadFile(fileName, content) != TRead::Whole) return;
    DropByteOrderMark(content);
    // The first section of a name holds its keys, up to the next section
    // header; in it the first line of a key gives its value. Later sections
    // or keys of the same name are never reached.
    std::unordered_map<std::string, std::string>* keys = nullptr;
    for (const Line& line : SplitLines(content)) {
        std::string_view name, k, v;
        if (SectionName(line.Text, name)) {
            auto [at, fresh] = Sections.try_emplace(Folded(name));
            keys = fresh ? &at->second : nullptr;
        } else if (keys && KeyLine(line.Text, k, v)) {
            keys->try_emplace(Folded(k), v);
        }
    }
}

std::string TProfileText::GetString(const std::string& section, const std::string& key,
                                    const std::string& defaultText, unsigned size) const
{
    std::string result = defaultText;
    if (auto s = Sections.find(Folded(section)); s != Sections.end()) {
        if (auto k = s->second.find(Folded(key)); k != s->second.end()) {
            std::string_view v = k->second;
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            result.assign(v);
        }
    }
    if (size == 0) return {};
    if (result.size() > size - 1) result.resize(size - 1);
    return result;
}

std::string GetProfileString(const std::string& fileName, const std::string& section, const std::string& key,
                             const std::string& defaultText, unsigned size)
{
    return TProfileText(fileName).GetString(section, key, defaultText, size);
}

namespace {

// Puts key=value into the lines: in place of the key's line, else at the end
// of its section, else in a new section at the end of the file.
void PlaceValue(std::vector<Line>& lines, const std::string& section, const std::string& key,
                const std::string& newLine, const std::string& eol)
{
    SectionSpan span;
    if (!FindSection(lines, section, span)) {
        if (!lines.empty()) {
            if (lines.back().End.empty()) lines.back().End = eol;
            if (!Trim(lines.back().Text).empty()) lines.push_back(Line{"", eol});
        }
        lines.push_back(Line{"[" + section + "]", eol});
        lines.push_back(Line{newLine, eol});
        return;
    }
    for (std::size_t i = span.Header + 1; i < span.End; ++i) {
        std::string_view k, v;
        if (KeyLine(lines[i].Text, k, v) && SameName(k, key)) {
            lines[i].Text = newLine;
            if (lines[i].End.empty()) lines[i].End = eol;
            return;
        }
    }
    // After the last non-blank line of the section, before the blank lines
    // that separate it from the next one.
    std::size_t at = span.End;
    while (at > span.Header + 1 && Trim(lines[at - 1].Text).empty()) --at;
    if (lines[at - 1].End.empty()) lines[at - 1].End = eol;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line{newLine, eol});
}

}  // namespace

TProfileEdit::TProfileEdit(const std::string& fileName) : FileName(fileName)
{
    std::string content;
    // Whatever else the file holds would be lost.
    Readable = ReadFile(fileName, content) != TRead::Unreadable;
    StartsWithByteOrderMark = DropByteOrderMark(content);
    Lines = SplitLines(content);
    // New lines follow the file's own line ends.
    Eol = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
}

bool TProfileEdit::Put(const std::string& section, const std::string& key, const std::string& value)
{
    if (!Readable) return false;
    PlaceValue(Lines, section, key, key + "=" + value, Eol);
    Changed = true;
    return true;
}

bool TProfileEdit::Save()
{
    if (!Readable) return false;
    if (!Changed) return true;
    std::string out(StartsWithByteOrderMark ? ByteOrderMark : std::string_view());
    for (const Line& line : Lines) out += line.Text + line.End;
    return WriteWholeFile(FileName, out);
}

bool WriteProfileString(const std::string& fileName, const std::string& section, const std::string& key,
                        const std::string& value)
{
    TProfileEdit edit(fileName);
    return edit.Put(section, key, value) && edit.Save();
}

bool IsNoFile(const std::string& fileName)
{
    struct stat status {};
    return !fileName.empty() && ::stat(fileName.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

bool FileExists(const std::string& fileName)
{
    std::error_code error;
    return !fileName.empty() && std::filesystem::is_regular_file(fileName, error);
}
