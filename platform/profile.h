#pragma once

#include <string>
#include <unordered_map>
#include <vector>

// The settings file is an INI file read and written the way Windows profile
// functions do it, so that files users already have keep working:
// - section and key names match without regard to letter case;
// - the value is the text after '=' with surrounding blanks dropped, and a
//   value in matching quotes loses them;
// - a missing key (or file) gives the default text;
// - at most size - 1 characters are returned.
std::string GetProfileString(const std::string& fileName, const std::string& section, const std::string& key,
                             const std::string& defaultText, unsigned size);

// The settings file read once, for many lookups with the rules of
// GetProfileString: an option set of a thousand keys reads its file once,
// not once a key. A file that cannot be read gives every default.
class TProfileText {
public:
    explicit TProfileText(const std::string& fileName);

    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultText,
                          unsigned size) const;

private:
    // Section and key names folded to lower case; the values as written.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> Sections;
};

// Replaces the key's value in place, or appends the key at the end of its
// section, or the section at the end of the file; every other line stays as
// it was, byte for byte. Creates the file (and its folder) when needed.
// A symbolic link is written through, and the file keeps its mode and
// owner. A file that exists but cannot be read whole is left untouched.
// Returns false when the file could not be written.
bool WriteProfileString(const std::string& fileName, const std::string& section, const std::string& key,
                        const std::string& value);

// One line of a settings file: its text without the line end, and the line
// end as it was (LF, CRLF or nothing on a last line), so that a rewrite
// keeps it.
struct TProfileLine {
    std::string Text;
    std::string End;
};

// Many keys written as one save: the file is read once, each value is
// placed as WriteProfileString places it, and Save replaces the file once,
// whole, so that it is always either wholly as it was or wholly as all the
// values leave it.
class TProfileEdit {
public:
    explicit TProfileEdit(const std::string& fileName);
    // False when the file exists but cannot be read whole; nothing of it is
    // ever written then.
    bool Put(const std::string& section, const std::string& key, const std::string& value);
    // True when saved, or when nothing was put.
    bool Save();

private:
    std::string FileName;
    std::vector<TProfileLine> Lines;
    std::string Eol;
    bool Readable = false;
    bool Changed = false;
    // Kept in front of the lines when the file is saved.
    bool StartsWithByteOrderMark = false;
};

bool FileExists(const std::string& fileName);
// Something that is not a regular file (a folder, a pipe, a device) stands
// at the path.
bool IsNoFile(const std::string& fileName);
