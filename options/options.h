#pragma once

#include <vector>

#include "options/age.h"
#include "options/character.h"
#include "options/entry.h"
#include "options/entrylist.h"
#include "options/inifile.h"
#include "options/keys.h"
#include "options/point.h"

// The program's settings, each bound to its key of the settings file. Built
// once per drill window; building it is the only time the file is read.
class TOptions {
public:
    // COUNT is stored in two characters, so no word can count past 99.
    static constexpr unsigned MaximumCountLimit = 99;

    explicit TOptions(const TIniFile& file);
    TOptions(const TOptions&) = delete;
    TOptions& operator=(const TOptions&) = delete;

    // The key settings for a word with the given COUNT: its own record when
    // the list holds one, the default record otherwise.
    const TKeys& KeyLookup(unsigned count) const;

    // The table file that "File Name" names: a relative name is relative to
    // the folder of the settings file, "~/" is the home folder.
    std::string DatabasePath() const;

    const TIniFile& IniFile;

private:
    // Built before every entry, so that the whole load reads the file once.
    TIniFileLoad Loading;

public:
    // Each variable holds its default before it is read, so a stored value
    // that cannot be read leaves the default, never an undefined value.
    int Transcription = 1;
    int PartOfSpeech = 1;
    int ThirdLanguage = 1;
    unsigned MaximumCount = 10;
    TPoint TopLeft{100, 100};
    character DatabaseFile{SettingTextLength + 1};
    // The code page the table is read in, by number or name; empty: the
    // table's .cpg file, its language byte or the user's language decide.
    character CodePage{SettingTextLength + 1};

    TEntry<int> TranscriptionEntry;
    TEntry<int> PartOfSpeechEntry;
    TEntry<int> ThirdLanguageEntry;
    TEntry<unsigned> MaximumCountEntry;
    TEntry<TPoint> TopLeftEntry;
    TEntry<character> DatabaseFileEntry;
    TEntry<character> CodePageEntry;

    // After a question is judged, each wrong box shows what was typed in
    // it, its differences from the translation marked.
    int ShowTypedAnswer = 1;
    TEntry<int> ShowTypedAnswerEntry;
    // ё and Ё judge as е and Е: Russian is commonly written with е for ё.
    int YoAsYe = 0;
    TEntry<int> YoAsYeEntry;

    std::vector<TAge> Ages;
    TEntryList<TAge> AgeEntries;
    std::vector<TKeys> Keys;
    TEntryList<TKeys> KeyEntries;
};
