#include "tools/verbilo-db/exportcommand.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/replacefile.h"
#include "tools/verbilo-db/kvtmldocument.h"
#include "tools/verbilo-db/kvtmlprogress.h"
#include "tools/verbilo-db/tablecontents.h"
#include "tools/verbilo-db/wordlist.h"

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool IsFieldName(const std::string& name)
{
    if (name.empty() || name.size() > 10 || !(name[0] >= 'A' && name[0] <= 'Z')) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

// The translation columns keep their field names where the import reads
// them back as translations; others are called TRANS1, TRANS2, ...
std::vector<std::string> TranslationHeaders(const TTableContents& table)
{
    std::vector<std::string> names;
    const std::vector<std::string> reserved = {"WORD",      "PART",       "TRANSCRIPT",
                                               "THIRDLANG", "LASTCHANGE", "COUNT"};
    for (std::size_t k = 0; k < table.TranslationNames.size(); ++k) {
        std::string name = Upper(table.TranslationNames[k]);
        if (!IsFieldName(name) || std::find(reserved.begin(), reserved.end(), name) != reserved.end() ||
            std::find(names.begin(), names.end(), name) != names.end())
            name = "TRANS" + std::to_string(k + 1);
        names.push_back(name);
    }
    return names;
}

std::string CsvValue(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Csv(const TTableContents& table, bool deleted, std::size_t& written)
{
    std::vector<std::string> header = {"WORD"};
    if (table.HasPart) header.push_back("PART");
    if (table.HasTranscript) header.push_back("TRANSCRIPT");
    if (table.HasThird) header.push_back("THIRDLANG");
    for (const std::string& name : TranslationHeaders(table)) header.push_back(name);
    header.push_back("LASTCHANGE");
    header.push_back("COUNT");

    std::string text;
    const auto line = [&text](const std::vector<std::string>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + CsvValue(values[i]);
        text += "\r\n";
    };
    line(header);
    for (const TTableRecord& record : table.Records) {
        if (record.Deleted && !deleted) continue;
        std::vector<std::string> values = {record.Word};
        if (table.HasPart) values.push_back(record.Part);
        if (table.HasTranscript) values.push_back(record.Transcript);
        if (table.HasThird) values.push_back(record.Third);
        values.insert(values.end(), record.Translations.begin(), record.Translations.end());
        values.push_back(IsoDate(record.LastChange));
        values.push_back(record.Count);
        line(values);
        ++written;
    }
    return text;
}

// Language 0 is the word, 1 to n the translations, then the third
// language; every translation carries the table's progress as the grade of
// the direction word → translation, since the program asks all of a word's
// translations at once.
std::string Kvtml(const TTableContents& table, const std::string& title, bool deleted, std::size_t& written)
{
    TKvtmlDocument document;
    document.Title = title;
    document.Languages.push_back({"0", table.WordName.empty() ? "WORD" : table.WordName, ""});
    for (std::size_t k = 0; k < table.TranslationNames.size(); ++k)
        document.Languages.push_back({std::to_string(k + 1), table.TranslationNames[k], ""});
    const std::string thirdId = std::to_string(table.TranslationNames.size() + 1);
    if (table.HasThird) document.Languages.push_back({thirdId, "THIRDLANG", ""});

    for (const TTableRecord& record : table.Records) {
        if (record.Deleted && !deleted) continue;
        TKvtmlEntry entry;
        entry.Id = std::to_string(written++);
        entry.Deactivated = record.Deleted;
        TKvtmlTranslation& word = entry.Translations["0"];
        word.Text = record.Word;
        word.Pronunciation = record.Transcript;
        word.WordType = record.Part;
        const std::optional<TKvtmlGrade> grade = GradeOfProgress(record.Count, record.LastChange);
        for (std::size_t k = 0; k < record.Translations.size(); ++k) {
            if (record.Translations[k].empty()) continue;
            TKvtmlTranslation& translation = entry.Translations[std::to_string(k + 1)];
            translation.Text = record.Translations[k];
            if (grade) translation.Grades["0"] = *grade;
        }
        if (table.HasThird && !record.Third.empty()) entry.Translations[thirdId].Text = record.Third;
        document.Entries.push_back(std::move(entry));
    }
    return WriteKvtml(document, "verbilo-db");
}

}  // namespace

bool IsExportPath(const std::string& path)
{
    const std::string extension = Lower(std::filesystem::path(path).extension().string());
    return extension == ".csv" || extension == ".kvtml";
}

int RunExport(const TExportRequest& request, std::ostream& out, std::ostream& err)
{
    if (!IsExportPath(request.OutPath)) {
        err << "verbilo-db export: " << request.OutPath << " must end in .csv or .kvtml\n";
        return 1;
    }
    const std::string extension = Lower(std::filesystem::path(request.OutPath).extension().string());
    std::error_code ignored;
    if (!request.Force && std::filesystem::exists(request.OutPath, ignored)) {
        err << "verbilo-db export: " << request.OutPath << " already exists; use --force to replace it\n";
        return 1;
    }
    TTableContents table;
    if (!ReadTableContents(request.TablePath, request.CodePage, request.SettingsPath, table, err)) return 1;
    std::size_t written = 0;
    const std::string text = extension == ".csv"
                                 ? Csv(table, request.Deleted, written)
                                 : Kvtml(table, std::filesystem::path(request.TablePath).stem().string(),
                                         request.Deleted, written);
    const mode_t mask = umask(0);
    umask(mask);
    if (const int why = ReplaceFile(request.OutPath, text, 0666 & ~mask)) {
        err << "verbilo-db export: cannot write " << request.OutPath << ": " << std::strerror(why) << '\n';
        return 1;
    }
    std::size_t deleted = 0;
    for (const TTableRecord& record : table.Records) deleted += record.Deleted;
    out << request.OutPath << ": " << written << (written == 1 ? " word" : " words") << " from code page "
        << table.CodePage;
    if (deleted && !request.Deleted)
        out << ", " << deleted << " deleted " << (deleted == 1 ? "record" : "records") << " left out";
    out << '\n';
    return 0;
}
