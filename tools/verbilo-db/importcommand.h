#pragma once

#include <ostream>
#include <string>

struct TImportRequest {
    std::string CsvPath;
    std::string TablePath;
    unsigned CodePage = 1251;
    bool Force = false;  // replace an existing table
};

// Makes a new word table from a UTF-8 CSV file whose first line names the
// columns. Returns 0, or 1 after printing to err why no table was made.
int RunImport(const TImportRequest& request, std::ostream& out, std::ostream& err);
