#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Every record of a word table, its texts in UTF-8, for the export.
struct TTableRecord {
    bool Deleted = false;
    std::string Word, Part, Transcript, Third;
    std::vector<std::string> Translations;
    std::string LastChange;  // "YYYYMMDD", or empty when blank or no valid date
    std::string Count;       // decimal (as the program reads it), or empty when blank
    std::size_t Number = 0;  // from 1, in file order
    // A text that is no text of the code page (a byte it leaves undefined,
    // a UTF-8 character cut short): which field, and why; empty when none.
    std::string Problem;
};

struct TTableContents {
    std::string WordName;  // the first field's name
    bool HasPart = false, HasTranscript = false, HasThird = false;
    std::vector<std::string> TranslationNames;  // field names, as stored
    unsigned CodePage = 1252;
};

// Opens the table by the program's own rules (it must be a table the
// program would drill), fills in `contents` and hands every record to
// `visit` in file order, one at a time. `codePage` 0 takes the code page
// the program takes, decided when the table opens (with the "Code Page" of
// the settings file `settingsPath`; "" for no settings). On failure prints
// the program's message to err and returns false.
bool ReadTableContents(const std::string& path, unsigned codePage, const std::string& settingsPath,
                       TTableContents& contents, std::ostream& err,
                       const std::function<void(const TTableRecord&)>& visit);

// Where the records go when they can be handled side by side: a run of
// records at a time is cut into slices. Start gets the run's number of
// slices; each slice is read on one of a few threads and handed, record by
// record in order, to Slice with its number (from 0 in each run); then Done
// takes what the slices made, in order. Start and Done are called on the
// calling thread. What Slice throws ends the reading after its run, the
// first in order thrown again.
class TTableSlices {
public:
    virtual ~TTableSlices() = default;
    virtual void Start(std::size_t slices) = 0;
    virtual void Slice(std::size_t slice, const TTableRecord& record) = 0;
    virtual void Done() = 0;
};
bool ReadTableContents(const std::string& path, unsigned codePage, const std::string& settingsPath,
                       TTableContents& contents, std::ostream& err, TTableSlices& slices);
