#pragma once

#include <ostream>
#include <string>

struct TExportRequest {
    std::string TablePath;
    std::string OutPath;    // ends in .csv or .kvtml
    unsigned CodePage = 0;  // 0: as the program reads the table
    // The settings whose "Code Page" the program reads the table by; ""
    // for none.
    std::string SettingsPath = {};
    bool Deleted = false;  // deleted records too
    bool Force = false;    // replace an existing OUT
};

// Writes the table's words and progress as CSV or KVTML 2, by the
// extension of OutPath. Returns 0, or 1 after printing why nothing was
// written.
int RunExport(const TExportRequest& request, std::ostream& out, std::ostream& err);

// Whether the export can write this file: its name ends in .csv or .kvtml.
bool IsExportPath(const std::string& path);
