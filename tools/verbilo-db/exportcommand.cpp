/*
 * Exports a table's words to CSV or KVTML, as the extension of the output path says. RunExport
 * checks the path, then ReadTableContents feeds the records to one of two exporters, which write
 * into a file replacement that is committed only once the whole table has been read. The CSV
 * exporter collects lines in slices and writes these in order; the KVTML exporter turns one record
 * after another into an entry. Both need their header out before the first record, leave out
 * deleted records unless asked for them, and throw on a record with a problem.
 */
#include "tools/verbilo-db/exportcommand.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/replacefile.h"
#include "tools/verbilo-db/csvcell.h"
#include "tools/verbilo-db/kvtmldocument.h"
#include "tools/verbilo-db/kvtmlprogress.h"
#include "tools/verbilo-db/kvtmltext.h"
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

// Must accept no name that the import's own test in csvwords.cpp refuses, or the export would
// write a header that cannot be read back.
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
    // The import gives these names a meaning of their own, so a translation column under one of
    // them would not come back as a translation.
    const std::vector<std::string> reserved = {"WORD",       "PART",  "TRANSCRIPT", "THIRDLANG",
                                               "LASTCHANGE", "COUNT", "DELETED"};
    for (std::size_t k = 0; k < table.TranslationNames.size(); ++k) {
        std::string name = Upper(table.TranslationNames[k]);
        // The fields ENGLISH, WORD and english become ENGLISH, TRANS2 and TRANS3: the second is
        // reserved, the third repeats the first once in upper case.
        if (!IsFieldName(name) || std::find(reserved.begin(), reserved.end(), name) != reserved.end() ||
            std::find(names.begin(), names.end(), name) != names.end())
            name = "TRANS" + std::to_string(k + 1);
        names.push_back(name);
    }
    return names;
}

// An entry whose text the export cannot write is refused by name before
// anything is written.
void Refuse(const TTableRecord& record)
{
    throw std::runtime_error(
        "record " + std::to_string(record.Number) + ", " + record.Problem +
        "; no export can carry it (mend the field with your dBASE tool, or leave it blank)");
}

// The lines of a run's slices are made side by side and written in order.
class TCsvExport : public TTableSlices {
public:
    // `table` may still be empty here, as RunExport makes the exporter before the table is read;
    // it is first used in Header.
    TCsvExport(TFileReplacement& out, const TTableContents& table, bool deleted)
        : Out(out), Table(table), Deleted(deleted)
    {
    }

    // The first line, once, before the words.
    void Header()
    {
        // Start calls this for each run and RunExport once more after the reading, so that a table
        // without records still gets its header line. Only the first call writes.
        if (Started) return;
        Started = true;
        // The order of the names here must match the order of the cells in Slice.
        std::vector<std::string> header = {"WORD"};
        if (Table.HasPart) header.push_back("PART");
        if (Table.HasTranscript) header.push_back("TRANSCRIPT");
        if (Table.HasThird) header.push_back("THIRDLANG");
        for (const std::string& name : TranslationHeaders(Table)) header.push_back(name);
        header.push_back("LASTCHANGE");
        header.push_back("COUNT");
        if (Deleted) header.push_back("DELETED");
        std::string line;
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (i) line += ',';
            AppendCsvCell(line, header[i]);
        }
        Out.Write(line + "\r\n");
    }

    void Start(std::size_t slices) override
    {
        Header();
        Slices.resize(slices);
        // resize keeps the slices of the run before; uncleared, their lines would be written and
        // their counts added a second time.
        for (TSlice& slice : Slices) slice = {};
    }

    // Takes no lock: it changes nothing but Slices[k], so calls for different slices can run at
    // once.
    void Slice(std::size_t k, const TTableRecord& record) override
    {
        TSlice& slice = Slices[k];
        // Counted before the record may be left out, since RunExport reports how many were.
        slice.Deleted += record.Deleted;
        if (record.Deleted && !Deleted) return;
        // Comes after the return above, so a problem in a deleted record that is left out does not
        // stop the export.
        if (!record.Problem.empty()) Refuse(record);
        std::string& text = slice.Text;
        AppendCsvCell(text, record.Word);
        const auto cell = [&text](std::string_view value) {
            text += ',';
            AppendCsvCell(text, value);
        };
        if (Table.HasPart) cell(record.Part);
        if (Table.HasTranscript) cell(record.Transcript);
        if (Table.HasThird) cell(record.Third);
        for (const std::string& translation : record.Translations) cell(translation);
        cell(IsoDate(record.LastChange));
        cell(record.Count);
        if (Deleted) cell(record.Deleted ? "*" : "");
        text += "\r\n";
        ++slice.Written;
    }

    void Done() override
    {
        // Going by index keeps the lines in order, whichever slice was finished first. The totals
        // add up over all runs.
        for (const TSlice& slice : Slices) {
            Out.Write(slice.Text);
            Written += slice.Written;
            DeletedSeen += slice.Deleted;
        }
    }

    std::size_t Written = 0, DeletedSeen = 0;

private:
    // Each on a cache line of its own: the threads write beside each other.
    struct alignas(64) TSlice {
        std::string Text;
        std::size_t Written = 0, Deleted = 0;
    };

    TFileReplacement& Out;
    const TTableContents& Table;
    bool Deleted;
    bool Started = false;
    std::vector<TSlice> Slices;
};

// Language 0 is the word, 1 to n the translations, then the third
// language; every translation carries the table's progress as the grade of
// the direction word → translation, since the program asks all of a word's
// translations at once.
class TKvtmlExport {
public:
    TKvtmlExport(TFileReplacement& out, std::string title, bool deleted)
        : Out(out), Title(std::move(title)), Deleted(deleted)
    {
    }

    void Header(const TTableContents& table)
    {
        Table = table;
        TKvtmlHeader header;
        header.Generator = "verbilo-db";
        header.Title = Title;
        header.Languages.push_back({"0", table.WordName.empty() ? "WORD" : table.WordName, ""});
        header.Layout.Present = true;
        header.Layout.CodePage = table.CodePage;
        header.Layout.Word = "0";
        for (std::size_t k = 0; k < table.TranslationNames.size(); ++k) {
            header.Languages.push_back({std::to_string(k + 1), table.TranslationNames[k], ""});
            TranslationIds.push_back(std::to_string(k + 1));
            // Exact texts of translations are filed under TRANS1, TRANS2 and so on, whatever the
            // fields are called in the table.
            TranslationFields.push_back("TRANS" + std::to_string(k + 1));
        }
        header.Layout.Translations = TranslationIds;
        // With two translations the ids are 0 for the word, 1 and 2, and 3 for the third language.
        // The id is set even without that field, so its users test HasThird as well.
        ThirdId = std::to_string(table.TranslationNames.size() + 1);
        if (table.HasThird) {
            header.Languages.push_back({ThirdId, "THIRDLANG", ""});
            header.Layout.Third = ThirdId;
        }
        header.Layout.Part = table.HasPart;
        header.Layout.Transcript = table.HasTranscript;
        // The callback holds `this`, so the exporter must not move while the writer is in use.
        Writer = std::make_unique<TKvtmlWriter>([this](std::string_view bytes) { Out.Write(bytes); }, header);
    }

    void Record(const TTableRecord& record)
    {
        if (record.Deleted && !Deleted) return;
        if (!record.Problem.empty()) Refuse(record);
        // One entry made after the other in the same place, the room of its
        // translations kept: a million records are a million of these.
        TKvtmlEntry& entry = Entry;
        // Records left out have returned by now, so the ids run from 0 without gaps.
        entry.Id = std::to_string(Written++);
        entry.Deactivated = record.Deleted;
        // Must be emptied before the calls of Shown, which only ever add to it.
        entry.Exact.clear();
        const auto has = [&](const std::string& id) {
            for (std::size_t k = 0; k < TranslationIds.size(); ++k)
                if (id == TranslationIds[k]) return !record.Translations[k].empty();
            return id == "0" || (id == ThirdId && Table.HasThird && !record.Third.empty());
        };
        // The entry still holds the translations of the record before. If that one had 1 and 2 and
        // this one has only 1, then 2 is erased here; otherwise the old text would be written
        // under the new word. What stays is overwritten below.
        for (auto it = entry.Translations.begin(); it != entry.Translations.end();)
            it = has(it->first) ? std::next(it) : entry.Translations.erase(it);
        TKvtmlTranslation& word = entry.Translations["0"];
        Shown(entry, "WORD", record.Word, word.Text);
        Shown(entry, "TRANSCRIPT", record.Transcript, word.Pronunciation);
        Shown(entry, "PART", record.Part, word.WordType);
        const std::optional<TKvtmlGrade> grade = GradeOfProgress(record.Count, record.LastChange);
        for (std::size_t k = 0; k < record.Translations.size(); ++k) {
            const std::string& text = record.Translations[k];
            if (text.empty()) continue;
            TKvtmlTranslation& translation = entry.Translations[TranslationIds[k]];
            Shown(entry, TranslationFields[k], text, translation.Text);
            // Without the clearing, a record without progress would keep the grade of the record
            // before.
            if (grade)
                translation.Grades["0"] = *grade;
            else
                translation.Grades.clear();
        }
        if (Table.HasThird && !record.Third.empty())
            Shown(entry, "THIRDLANG", record.Third, entry.Translations[ThirdId].Text);
        // What the grades give back, and where it is not the table's
        // bookkeeping (a COUNT that no grade stands for, progress on an
        // entry without translations), the bookkeeping itself.
        const std::optional<TProgress> back = EntryProgress(entry, "0", TranslationIds);
        // No progress counts as two empty texts, so a record without bookkeeping adds nothing. If
        // either value differs, both are stored.
        if ((back ? back->Count : "") != record.Count ||
            (back ? back->LastChange : "") != record.LastChange) {
            entry.Exact["COUNT"] = record.Count;
            entry.Exact["LASTCHANGE"] = record.LastChange;
        }
        Writer->Write(entry);
    }

    void Finish() { Writer->Finish(); }

    std::size_t Written = 0;

private:
    static void Shown(TKvtmlEntry& entry, const std::string& field, const std::string& text,
                      std::string& shown)
    {
        KvtmlShownText(text, shown);
        // The text as it stands in the table is kept only where the shown form differs from it.
        if (shown != text) entry.Exact[field] = text;
    }

    TFileReplacement& Out;
    std::string Title;
    bool Deleted;
    TTableContents Table;
    std::vector<std::string> TranslationIds, TranslationFields;
    std::string ThirdId;
    std::unique_ptr<TKvtmlWriter> Writer;
    TKvtmlEntry Entry;
};

}  // namespace

bool IsExportPath(const std::string& path)
{
    // In lower case, so that WORDS.CSV is accepted too.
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
    // With an error code, exists does not throw: a path that cannot be looked up counts as not
    // there, and the export goes on.
    std::error_code ignored;
    if (!request.Force && std::filesystem::exists(request.OutPath, ignored)) {
        err << "verbilo-db export: " << request.OutPath << " already exists; use --force to replace it\n";
        return 1;
    }
    // The mask can only be read by setting it, so the second call puts it back at once. A mask of
    // 022 gives the new file the mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    TFileReplacement file(request.OutPath, 0666 & ~mask);
    TTableContents table;
    std::size_t written = 0, deleted = 0;
    try {
        // Both exports take the header before the first record, or alone
        // when the table has none.
        const auto exportTo = [&](auto& exporter) {
            bool started = false;
            const bool read = ReadTableContents(request.TablePath, request.CodePage, request.SettingsPath,
                                                table, err, [&](const TTableRecord& record) {
                                                    // The header is made from `table`, which the call
                                                    // itself fills, so it has to wait for the first
                                                    // record.
                                                    if (!started) {
                                                        exporter.Header(table);
                                                        started = true;
                                                    }
                                                    deleted += record.Deleted;
                                                    exporter.Record(record);
                                                });
            if (read && !started) exporter.Header(table);
            written = exporter.Written;
            return read;
        };
        bool read = false;
        // IsExportPath has let only two extensions through, so what is not .csv here is .kvtml.
        if (extension == ".csv") {
            TCsvExport csv(file, table, request.Deleted);
            read =
                ReadTableContents(request.TablePath, request.CodePage, request.SettingsPath, table, err, csv);
            if (read) csv.Header();
            written = csv.Written;
            deleted = csv.DeletedSeen;
        } else {
            TKvtmlExport kvtml(file, std::filesystem::path(request.TablePath).stem().string(),
                               request.Deleted);
            read = exportTo(kvtml);
            // Needs the writer that Header makes; exportTo has called Header by now, even for a
            // table without records.
            if (read) kvtml.Finish();
        }
        if (!read) return 1;
    } catch (const std::exception& error) {
        err << "verbilo-db export: " << error.what() << '\n';
        return 1;
    }
    // Comes last, so that the returns above leave without a commit. The result is 0 or an error
    // number for strerror.
    if (const int why = file.Commit()) {
        err << "verbilo-db export: cannot write " << request.OutPath << ": " << std::strerror(why) << '\n';
        return 1;
    }
    out << request.OutPath << ": " << written << (written == 1 ? " word" : " words") << " from code page "
        << table.CodePage;
    // With request.Deleted set, the deleted records are already among the words counted as
    // written.
    if (deleted && !request.Deleted)
        out << ", " << deleted << " deleted " << (deleted == 1 ? "record" : "records") << " left out";
    out << '\n';
    return 0;
}
