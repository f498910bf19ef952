#pragma once

#include <cstdint>
#include <string>

#include "platform/codepage.h"

// The code page of the table at `tablePath` (the resolved path, the file
// that is opened), first source that names one wins: the "Code Page"
// setting, the table's .cpg file, its language byte, the learner's
// language. The one decision taken when a table is opened; the window, its
// searches, verbilo-db and the statistics all read the table by its result.
TCodePageChoice DecideTableCodePage(const std::string& setting, const std::string& tablePath,
                                    std::uint8_t languageDriver);

// The message for a table whose chosen code page stores characters in
// several bytes, which the table's fixed-width fields and the comparisons
// cannot take apart; "" for a code page that can be read.
std::string UnreadableCodePageMessage(const TCodePageChoice& choice);
