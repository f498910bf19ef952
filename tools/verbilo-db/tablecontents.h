#pragma once

#include <ostream>
#include <string>
#include <vector>

// Every record of a word table, its texts in UTF-8, for the export.
struct TTableRecord {
    bool Deleted = false;
    std::string Word, Part, Transcript, Third;
    std::vector<std::string> Translations;
    std::string LastChange;  // "YYYYMMDD", or empty when blank or no valid date
    std::string Count;       // decimal, or empty when blank
};

struct TTableContents {
    std::string WordName;  // the first field's name
    bool HasPart = false, HasTranscript = false, HasThird = false;
    std::vector<std::string> TranslationNames;  // field names, as stored
    unsigned CodePage = 1252;
    std::vector<TTableRecord> Records;
};

// Opens the table by the program's own rules (it must be a table the
// program would drill) and reads every record. `codePage` 0 takes the code
// page the program takes, decided when the table opens (with the "Code
// Page" of the settings file `settingsPath`; "" for no settings). On
// failure prints the program's message to err and returns false.
bool ReadTableContents(const std::string& path, unsigned codePage, const std::string& settingsPath,
                       TTableContents& contents, std::ostream& err);
