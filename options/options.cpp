#include "options/options.h"

#include <algorithm>

#include "options/relativepath.h"

TOptions::TOptions(const TIniFile& file)
    : IniFile(file), Loading(file),
      TranscriptionEntry(Transcription, file, "Database", "Transcription", true, "1"),
      PartOfSpeechEntry(PartOfSpeech, file, "Database", "Part of Speech", true, "1"),
      ThirdLanguageEntry(ThirdLanguage, file, "Database", "Third Language", true, "1"),
      MaximumCountEntry(MaximumCount, file, "Database", "Maximum Count", true, "10"),
      TopLeftEntry(TopLeft, file, "Database", "TopLeft Point", true, "(100,100)"),
      DatabaseFileEntry(DatabaseFile, file, "Database", "File Name", true, ""),
      CodePageEntry(CodePage, file, "Database", "Code Page", true, ""),
      ShowTypedAnswerEntry(ShowTypedAnswer, file, "Drill", "Show Typed Answer", true, "1"),
      YoAsYeEntry(YoAsYe, file, "Drill", "Yo As Ye", true, "0"),
      AgeEntries((Ages.reserve(10), Ages), file, "Ages", "Age"),
      KeyEntries((Keys.reserve(std::min(MaximumCount, MaximumCountLimit)), Keys), file, "Keys", "Key")
{
    // A word's COUNT is two characters in the table; a larger stored
    // maximum could never be reached and would overflow the field.
    MaximumCount = std::min(MaximumCount, MaximumCountLimit);
    Loading.Finish();
}

const TKeys& TOptions::KeyLookup(unsigned count) const
{
    static const TKeys defaults{};
    return count < Keys.size() ? Keys[count] : defaults;
}

std::string TOptions::DatabasePath() const
{
    return ResolvedSettingPath(DatabaseFile.Text, IniFile.FileName.Text, HomeFolder());
}
