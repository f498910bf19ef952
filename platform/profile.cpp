#include "platform/profile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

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

// One line of the file: its text without the line end, and the line end as
// it was (LF, CRLF or nothing on a last line), so that a rewrite keeps it.
struct Line {
    std::string Text;
    std::string End;
};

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

bool ReadFile(const std::string& fileName, std::string& content)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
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
    const std::filesystem::path path(fileName);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    return ReplaceFile(fileName, content, 0644) == 0;
}

}  // namespace

std::string GetProfileString(const std::string& fileName, const std::string& section,
                             const std::string& key, const std::string& defaultText, unsigned size)
{
    std::string result = defaultText;
    std::string content;
    SectionSpan span;
    if (ReadFile(fileName, content)) {
        std::vector<Line> lines = SplitLines(content);
        if (FindSection(lines, section, span)) {
            for (std::size_t i = span.Header + 1; i < span.End; ++i) {
                std::string_view k, v;
                if (!KeyLine(lines[i].Text, k, v) || !SameName(k, key)) continue;
                if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                    v = v.substr(1, v.size() - 2);
                result.assign(v);
                break;
            }
        }
    }
    if (size == 0) return {};
    if (result.size() > size - 1) result.resize(size - 1);
    return result;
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

bool WriteProfileString(const std::string& fileName, const std::string& section,
                        const std::string& key, const std::string& value)
{
    std::string content;
    ReadFile(fileName, content);
    std::vector<Line> lines = SplitLines(content);
    // New lines follow the file's own line ends.
    const std::string eol = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    PlaceValue(lines, section, key, key + "=" + value, eol);
    std::string out;
    for (const Line& line : lines) out += line.Text + line.End;
    return WriteWholeFile(fileName, out);
}

bool FileExists(const std::string& fileName)
{
    std::error_code error;
    return !fileName.empty() && std::filesystem::is_regular_file(fileName, error);
}
