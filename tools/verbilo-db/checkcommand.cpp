#include "tools/verbilo-db/checkcommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "database/daynumber.h"
#include "database/dbfile.h"
#include "drill/statistics.h"
#include "options/options.h"
#include "platform/codepage.h"
#include "platform/profile.h"
#include "tools/verbilo-db/consolehost.h"

namespace {

struct TSummary {
    explicit TSummary(const TDBFile& table)
        : Statistics(table.DrillOptions().MaximumCount, table.DrillOptions().Ages, DayNumber(table.Today()))
    {
    }
    // Live entries per COUNT value as stored, above the maximum count too.
    std::map<unsigned, unsigned> ByCount;
    // The states and the forecast, counted as the statistics window counts
    // them.
    TTableStatistics Statistics;
};

// Every record once, judged by the table's own schedule: the one pass
// through the table, in blocks, keeping nothing of a record once counted.
bool Summarise(TDBFile& table, TSummary& summary)
{
    return table.ForEachRecord([&](const TDBFile::TRecordView& record) {
        summary.Statistics.Add(record.Deleted, record.Count, record.DateNumber);
        if (!record.Deleted) ++summary.ByCount[record.Count];
    });
}

// "2026-12-22": the date `days` after the table's today.
std::string DateAfter(const TDBFile& table, unsigned days)
{
    const std::chrono::year_month_day date{std::chrono::sys_days(table.Today()) + std::chrono::days(days)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// The code page the table was opened in, and what chose it.
std::string CodePageLine(const TDBFile& table)
{
    const TCodePageChoice& choice = table.CodePage();
    std::string line = "Code page: " + std::to_string(choice.Number) +
                       (choice.Number == Utf8CodePage ? " (UTF-8)" : "") + ", chosen by " +
                       CodePageSourceName(choice.Source);
    if (!choice.File.empty()) line += " " + choice.File;
    return line;
}

}  // namespace

int RunCheck(const TCheckRequest& request, std::ostream& out, std::ostream& err)
{
    // The program stays silent about a table it cannot open while it has no
    // settings file (its first start); here the user asked about this table.
    const int probe = ::open(request.TablePath.c_str(), O_RDWR);
    if (probe < 0) {
        const int why = errno;
        err << ConsoleText(CannotOpenMessage) << '\n'
            << request.TablePath << ": " << std::strerror(why) << '\n';
        return 1;
    }
    ::close(probe);

    const TIniFile settings(request.SettingsPath);
    TOptions options(settings);
    // The table named on the command line is relative to where it was typed.
    options.DatabaseFile = character(std::filesystem::absolute(request.TablePath).c_str());
    TConsoleHost host(err);
    TDBFile table(options, host);
    if (!table.IsOpen()) {
        if (!host.Reported()) err << ConsoleText(CannotOpenMessage) << '\n';
        return 1;
    }

    TSummary summary(table);
    if (!Summarise(table, summary)) {
        err << request.TablePath << ": the records cannot be read\n";
        return 1;
    }

    out << "Table: " << request.TablePath << '\n';
    out << "Fields: word (" << table.Layout().WordLength << ")";
    if (options.PartOfSpeech) out << ", PART (" << table.Layout().PartLength << ")";
    if (options.Transcription) out << ", TRANSCRIPT (" << table.Layout().TranscriptLength << ")";
    if (options.ThirdLanguage) out << ", THIRDLANG (" << table.Layout().ThirdLength << ")";
    out << ", " << table.TranslationCount()
        << (table.TranslationCount() == 1 ? " translation field" : " translation fields") << " of "
        << table.Layout().TranslationLength << " characters\n";
    out << "Settings: " << request.SettingsPath
        << (FileExists(request.SettingsPath) ? "" : " (not there: defaults)") << ", Maximum Count "
        << options.MaximumCount << ", " << options.Ages.size()
        << (options.Ages.size() == 1 ? " age rule" : " age rules") << '\n';
    out << CodePageLine(table) << '\n';
    out << "Records: " << table.RecordCount() << '\n';
    const TTableStatistics& states = summary.Statistics;
    out << "Live: " << states.All - states.Deleted << '\n';
    out << "Deleted: " << states.Deleted << '\n';
    out << "Learned: " << states.Learned << '\n';
    out << "Due today: " << states.Due << '\n';
    out << "Resting: " << states.Resting << '\n';
    out << "Entries by COUNT:\n";
    for (const auto& [count, entries] : summary.ByCount) out << "  " << count << ": " << entries << '\n';
    out << "Due in the next " << TTableStatistics::ForecastDays << " days (today first):\n";
    for (unsigned d = 0; d < TTableStatistics::ForecastDays; ++d)
        out << "  " << DateAfter(table, d) << ": " << summary.Statistics.Forecast[d] << '\n';
    return 0;
}
