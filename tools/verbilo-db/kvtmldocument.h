#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// What a KVTML 2 vocabulary file holds, as far as a word table can use it.
// Texts are UTF-8.

// The learner's progress in one direction: asked the word in the language
// `fromid`, answer in this translation's language.
struct TKvtmlGrade {
    unsigned Grade = 0;       // 0 not practised yet, 1 to 7 the levels
    unsigned Count = 0;       // times asked
    unsigned ErrorCount = 0;  // times answered wrong
    std::string Date;         // when last asked, as the file has it (ISO)
};

struct TKvtmlTranslation {
    std::string Text;
    std::string Pronunciation;
    // The names of the word-type containers that hold it, outermost first,
    // joined by "/" ("Noun/Masculine"); empty when it has none.
    std::string WordType;
    // By the language asked from; a grade written without one (as Parley
    // does) under "".
    std::map<std::string, TKvtmlGrade> Grades;
};

struct TKvtmlEntry {
    std::string Id;
    unsigned Line = 0;  // where the entry starts in the file
    bool Deactivated = false;
    std::map<std::string, TKvtmlTranslation> Translations;  // by language id
    // What a table held exactly, where the texts and grades above cannot
    // say it (control characters, blanks at the ends, a COUNT no grade
    // stands for): by field ("WORD", "TRANS1", "LASTCHANGE", ...).
    std::map<std::string, std::string> Exact;
};

struct TKvtmlLanguage {
    std::string Id;
    std::string Name;
    std::string Locale;
};

// How the languages of a file that verbilo-db export wrote stand for the
// fields of the table it came from, and the table's code page.
struct TKvtmlTableLayout {
    bool Present = false;
    unsigned CodePage = 0;
    std::string Word;
    std::vector<std::string> Translations;
    std::string Third;
    bool Part = false, Transcript = false;
};

struct TKvtmlHeader {
    std::string Title;
    std::string Generator;
    std::vector<TKvtmlLanguage> Languages;
    TKvtmlTableLayout Layout;
};

// What a reader hands on as it goes: the header first (before any entry,
// also when the file lists its languages after its entries), every entry,
// then the members of the word types, which follow the entries.
struct TKvtmlVisitor {
    std::function<void(const TKvtmlHeader&)> Header;
    std::function<void(const TKvtmlEntry&)> Entry;
    // A translation of an entry belongs to a word type.
    std::function<void(const std::string& entryId, const std::string& languageId, const std::string& type)>
        WordType;
};

// Reads the KVTML 2 file at `path` as a stream: an entry at a time, never
// the whole file. Throws std::runtime_error naming the line of what is not
// well-formed XML or not KVTML 2.
void ReadKvtmlFile(const std::string& path, const TKvtmlVisitor& visitor);

// The two readers ReadKvtmlFile takes, one after the other: a quick one for
// files as KVTML files are written, which hands on what it reads and returns
// false where it meets anything it leaves to the general reader (anything
// not well-formed among it), and Qt's general XML reader.
bool ReadKvtmlFileQuickly(const std::string& path, const TKvtmlVisitor& visitor);
void ReadKvtmlFileGenerally(const std::string& path, const TKvtmlVisitor& visitor);

// Writes a KVTML 2 file (UTF-8, indented) piece by piece to `sink`:
// identifiers, entries with their texts, pronunciations and grades, and one
// word-type container per distinct word type.
class TKvtmlWriter {
public:
    TKvtmlWriter(const std::function<void(std::string_view bytes)>& sink, const TKvtmlHeader& header);
    ~TKvtmlWriter();
    TKvtmlWriter(const TKvtmlWriter&) = delete;
    TKvtmlWriter& operator=(const TKvtmlWriter&) = delete;
    void Write(const TKvtmlEntry& entry);
    void Finish();

private:
    struct TState;
    TState* State;
};

// The percent form of an exact value (every byte but printable ASCII other
// than %), which XML carries unchanged, and back.
std::string PercentEncoded(const std::string& text);
std::string PercentDecoded(const std::string& text);
