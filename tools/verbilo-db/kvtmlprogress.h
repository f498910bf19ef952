#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/verbilo-db/kvtmldocument.h"

// How a KVTML grade and the table's COUNT and LASTCHANGE stand for each
// other. COUNT is the run of right answers; a grade climbs one level with
// each right answer and falls back with a wrong one, so a grade of n is a
// run of n. Grades stop at 7: an entry at the top whose every answer in
// that direction was right has a run as long as its number of answers.
// COUNT holds at most 99.
inline constexpr unsigned TopGrade = 7;

// COUNT ("" or decimal) and LASTCHANGE ("YYYYMMDD" or "") from a grade.
struct TProgress {
    std::string Count;
    std::string LastChange;
};
TProgress ProgressOfGrade(const TKvtmlGrade& grade);

// The grade that reads back as this COUNT and LASTCHANGE; none for a word
// never asked (both blank).
std::optional<TKvtmlGrade> GradeOfProgress(const std::string& count, const std::string& lastChange);

// The progress of an entry in the direction word → translations: the grade
// of the first of the translations (in this order) that has one, the one
// asked from the word's language, else the one that names no language
// (Parley writes them so); none when no translation has a grade.
std::optional<TProgress> EntryProgress(const TKvtmlEntry& entry, const std::string& wordId,
                                       const std::vector<std::string>& translationIds);
// The same of the entry's translations in this order (none where null).
std::optional<TProgress> EntryProgress(const std::vector<const TKvtmlTranslation*>& translations,
                                       const std::string& wordId);
