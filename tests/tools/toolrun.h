#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs verbilo-db (or any command) the way a user would, and what it said.
struct TToolResult {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

// A fresh folder that is removed with the object.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return Path / name; }
    const std::filesystem::path& path() const { return Path; }
    // The names of the files in the folder, sorted.
    std::vector<std::string> Files() const;

private:
    std::filesystem::path Path;
};

std::string ShellQuote(const std::string& text);
TToolResult RunCommand(const std::string& command, const TScratchFolder& scratch);
TToolResult RunTool(const std::vector<std::string>& arguments, const TScratchFolder& scratch);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// What python3-dbf reads from a table: "CODEPAGE name", one "FIELD name type" line
// per field, then one "RECORD v1<TAB>v2..." line per record (blank-trimmed
// texts; None shown as <none>).
std::string DbfReadBack(const std::filesystem::path& table, const TScratchFolder& scratch);
