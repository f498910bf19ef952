#pragma once

#include <ostream>
#include <string>

#include "tools/verbilo-db/kvtmlwords.h"

struct TImportRequest {
    std::string SourcePath;  // CSV, KVTML 2 (.kvtml) or a plain-text note export (.txt)
    std::string TablePath;
    unsigned CodePage = 0;   // 0: the source's own, else 1251 when every text fits, else UTF-8
    bool Force = false;      // replace an existing table
    TKvtmlChoice Languages;  // KVTML only
    bool List = false;       // KVTML only: print the languages, make no table
};

// Makes a new word table from a source file of words. Returns 0, or 1
// after printing to err why no table was made.
int RunImport(const TImportRequest& request, std::ostream& out, std::ostream& err);

// Whether the source is a KVTML file, by its extension.
bool IsKvtmlPath(const std::string& path);
