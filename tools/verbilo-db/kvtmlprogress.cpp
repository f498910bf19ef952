/*
 * Turns grades into table progress and back, and picks the grade that speaks for a whole entry.
 * Both EntryProgress overloads stop at the first usable grade and pass it to ProgressOfGrade.
 * GradeOfProgress goes the other way, with values chosen so that ProgressOfGrade yields the same
 * run again.
 */
#include "tools/verbilo-db/kvtmlprogress.h"

#include <algorithm>

#include "platform/number.h"
#include "tools/verbilo-db/wordlist.h"

TProgress ProgressOfGrade(const TKvtmlGrade& grade)
{
    unsigned run = grade.Grade;
    // Grade 7 with 12 answers and no errors gives a run of 12; with one error it stays 7.
    if (grade.Grade >= TopGrade && grade.ErrorCount == 0) run = std::max(run, grade.Count);
    return {std::to_string(std::min(run, 99u)), DbaseDate(grade.Date)};
}

std::optional<TKvtmlGrade> GradeOfProgress(const std::string& count, const std::string& lastChange)
{
    const std::string iso = IsoDate(lastChange);
    if (count.empty() && iso.empty()) return std::nullopt;
    TKvtmlGrade grade;
    // The table's COUNT as the export reads it: digits, or empty when blank.
    const unsigned run = DecimalNumber(count).value_or(0);
    // A run of 12 becomes grade 7 with Count 12 and no errors, which ProgressOfGrade reads back as
    // 12.
    grade.Grade = std::min(run, TopGrade);
    // A run of n means n right answers, none wrong since; a run of 0 after
    // a judged answer means the last one was wrong.
    grade.Count = run > 0 ? run : 1;
    grade.ErrorCount = run > 0 ? 0 : 1;
    if (!iso.empty()) grade.Date = iso + "T00:00:00";
    return grade;
}

std::optional<TProgress> EntryProgress(const std::vector<const TKvtmlTranslation*>& translations,
                                       const std::string& wordId)
{
    for (const TKvtmlTranslation* translation : translations) {
        if (!translation) continue;
        const auto& grades = translation->Grades;
        if (grades.empty()) continue;
        // A translation graded only from other languages matches neither key, so the search moves
        // on to the next one.
        for (const std::string& from : {wordId, std::string()})
            if (const auto grade = grades.find(from); grade != grades.end())
                return ProgressOfGrade(grade->second);
    }
    return std::nullopt;
}

std::optional<TProgress> EntryProgress(const TKvtmlEntry& entry, const std::string& wordId,
                                       const std::vector<std::string>& translationIds)
{
    for (const std::string& id : translationIds) {
        const auto translation = entry.Translations.find(id);
        if (translation == entry.Translations.end()) continue;
        const auto& grades = translation->second.Grades;
        for (const std::string& from : {wordId, std::string()})
            if (const auto grade = grades.find(from); grade != grades.end())
                return ProgressOfGrade(grade->second);
    }
    return std::nullopt;
}
