#include "tools/verbilo-db/checkcommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "database/daynumber.h"
#include "database/dbfile.h"
#include "options/options.h"
#include "platform/profile.h"
#include "tools/verbilo-db/consolehost.h"

namespace {

constexpr const char* CannotOpen = "Cannot open database file.\r\nPlease specify the correct path.";

// A number read from a fixed-width group as atol reads it: blanks skipped,
// an optional sign, digits up to the first other character.
long GroupNumber(const char* text, std::size_t width)
{
    std::size_t i = 0;
    while (i < width && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < width && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long value = 0;
    for (; i < width && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

struct TSummary {
    unsigned Live = 0;
    unsigned Deleted = 0;
    unsigned Learned = 0;
    unsigned Due = 0;
    std::map<unsigned, unsigned> ByCount;  // live entries per COUNT value
};

// Every record once, judged by the table's own due test. The open table
// reads only what the drill needs, so the bookkeeping of each record (the
// deletion byte and the last ten characters, LASTCHANGE and COUNT) is read
// here and handed to it.
bool Summarise(const std::string& path, TDBFile& table, TSummary& summary)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.seekg(table.HeaderLength))
        return false;
    const std::uint32_t today = DayNumber(table.Today);
    std::vector<char> record(table.RecordLength);
    for (std::uint32_t r = 0; r < table.RecordCount; ++r) {
        if (!in.read(record.data(), static_cast<std::streamsize>(record.size())))
            return false;
        const char* bookkeeping = record.data() + record.size() - 10;
        table.Deleted = record[0];
        table.Count = static_cast<std::uint32_t>(GroupNumber(bookkeeping + 8, 2));
        const std::uint32_t changed = DayNumber(GroupNumber(bookkeeping, 4), GroupNumber(bookkeeping + 4, 2),
                                                GroupNumber(bookkeeping + 6, 2));
        if (table.Deleted != ' ') {
            ++summary.Deleted;
            continue;
        }
        ++summary.Live;
        ++summary.ByCount[table.Count];
        if (table.Count >= table.Options->MaximumCount)
            ++summary.Learned;
        else if (table.IsDue(today - changed))
            ++summary.Due;
    }
    return true;
}

}  // namespace

int RunCheck(const TCheckRequest& request, std::ostream& out, std::ostream& err)
{
    // The program stays silent about a table it cannot open while it has no
    // settings file (its first start); here the user asked about this table.
    const int probe = ::open(request.TablePath.c_str(), O_RDWR);
    if (probe < 0) {
        const int why = errno;
        err << ConsoleText(CannotOpen) << '\n'
            << request.TablePath << ": " << std::strerror(why) << '\n';
        return 1;
    }
    ::close(probe);

    const TIniFile settings(request.SettingsPath);
    TOptions options(settings);
    options.DatabaseFile = character(request.TablePath.c_str());
    TConsoleHost host(err);
    TDBFile table(options, host);
    if (!table.IsOpen()) {
        if (!host.Reported())
            err << ConsoleText(CannotOpen) << '\n';
        return 1;
    }

    TSummary summary;
    if (!Summarise(request.TablePath, table, summary)) {
        err << request.TablePath << ": the records cannot be read\n";
        return 1;
    }

    out << "Table: " << request.TablePath << '\n';
    out << "Fields: word (" << table.WordLength << ")";
    if (options.PartOfSpeech)
        out << ", PART (" << table.PartLength << ")";
    if (options.Transcription)
        out << ", TRANSCRIPT (" << table.TranscriptLength << ")";
    if (options.ThirdLanguage)
        out << ", THIRDLANG (" << table.ThirdLength << ")";
    out << ", " << table.TranslationCount
        << (table.TranslationCount == 1 ? " translation field" : " translation fields") << " of "
        << table.TranslationLength << " characters\n";
    out << "Settings: " << request.SettingsPath << (FileExists(request.SettingsPath) ? "" : " (not there: defaults)")
        << ", Maximum Count " << options.MaximumCount << ", " << options.Ages.size()
        << (options.Ages.size() == 1 ? " age rule" : " age rules") << '\n';
    out << "Records: " << table.RecordCount << '\n';
    out << "Live: " << summary.Live << '\n';
    out << "Deleted: " << summary.Deleted << '\n';
    out << "Learned: " << summary.Learned << '\n';
    out << "Due today: " << table.DueCount << '\n';
    out << "Resting: " << summary.Live - summary.Learned - table.DueCount << '\n';
    out << "Entries by COUNT:\n";
    for (const auto& [count, entries] : summary.ByCount)
        out << "  " << count << ": " << entries << '\n';
    // Both counts come from the same due test; they differ only when another
    // program changed the table in between.
    if (summary.Due != table.DueCount)
        err << "verbilo-db check: the table changed while it was read\n";
    return 0;
}
