#pragma once

#include <string>
#include <string_view>

#include "tools/verbilo-db/wordlist.h"

// The words of a UTF-8 CSV file whose first line names the columns: WORD,
// any of PART, TRANSCRIPT and THIRDLANG, one or more translation columns,
// and optionally LASTCHANGE (an ISO date such as 2024-03-05, or YYYYMMDD)
// and COUNT (0 to 99), as the export writes them. Throws
// std::runtime_error naming the line and column of what cannot be read.
// `text` is the file's bytes; `path` only names it in messages.
TWordList CsvWords(std::string_view text, const std::string& path);
