/*
 * Turns a KVTML file into a word list, and lists a file's languages with how many entries have
 * text in each. KvtmlWords feeds the reader's callbacks into a TKvtmlImport: the header settles
 * languages and columns, an entry then becomes one row or is counted as left out, and the word
 * types are gathered by entry id. PART is looked up later, through the key stored with a row and a
 * table of types that the import shares with the finished list. Header has to run before Entry and
 * WordType, and Finish comes last because it moves the list out.
 */
#include "tools/verbilo-db/kvtmlwords.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "tools/verbilo-db/kvtmlprogress.h"
#include "tools/verbilo-db/kvtmltext.h"

namespace {

// The result refers into the header, so it lasts only as long as that does; the import copies what
// it keeps. An unknown id throws, with the ids the file does have, so that the user can choose
// again.
const TKvtmlLanguage& Language(const TKvtmlHeader& header, const std::string& id)
{
    for (const TKvtmlLanguage& language : header.Languages)
        if (language.Id == id) return language;
    std::string known;
    for (const TKvtmlLanguage& language : header.Languages)
        known += (known.empty() ? "" : ", ") + language.Id;
    throw std::runtime_error("the file has no language with the id " + id + " (its ids: " +
                             (known.empty() ? "none" : known) + "; see verbilo-db import --list FILE)");
}

std::string Described(const TKvtmlLanguage& language)
{
    return "language " + language.Id + (language.Name.empty() ? "" : " \"" + language.Name + "\"");
}

// Null when the entry has no translation element for the language. One that is there but empty is
// found, so callers that need text test for that too.
const TKvtmlTranslation* Find(const TKvtmlEntry& entry, const std::string& id)
{
    const auto found = entry.Translations.find(id);
    return found == entry.Translations.end() ? nullptr : &found->second;
}

std::string Plural(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The table's own text where the file keeps it and still shows it.
const std::string& Exactly(const TKvtmlEntry& entry, const std::string& field, const std::string& shown)
{
    // The result refers to the entry's exact text or to `shown`, never to a copy, so that a view
    // of it stays good while the entry does. An exact "Haus " is shown as "Haus" and U+2420: while
    // the file still says that, "Haus " comes back, but once somebody has changed it to "Haut",
    // the changed text wins.
    if (entry.Exact.empty()) return shown;
    const auto exact = entry.Exact.find(field);
    if (exact != entry.Exact.end() && KvtmlShownText(exact->second) == shown) return exact->second;
    return shown;
}

// The word types, which a file lists after its entries: by entry, those of
// the word and those of its first translation.
struct TWordTypes {
    // Both are keyed by entry id. A nested type is one text with its levels joined by a slash,
    // such as "Noun/Masculine".
    std::unordered_map<std::string, std::string> Word, FirstTranslation;

    // PART of the entry a row's key names: its word type, or the table's
    // own text that the key carries after 0x1F while the type still shows it.
    std::string PartOf(const std::string& key) const
    {
        // Without a mark, find gives npos and the id is the whole key.
        const std::size_t mark = key.find('\x1F');
        const std::string id = key.substr(0, mark);
        std::string shown;
        if (const auto type = Word.find(id); type != Word.end())
            shown = type->second;
        else if (const auto first = FirstTranslation.find(id); first != FirstTranslation.end())
            shown = first->second;
        // The key "7", 0x1F, "noun " gives "noun " while entry 7 has the type "noun" followed by
        // U+2420. With another type, or none, the file's own state is returned instead.
        if (mark != std::string::npos && KvtmlShownText(key.substr(mark + 1)) == shown)
            return key.substr(mark + 1);
        return shown;
    }
};

// What the import reads from one file, as the entries stream by.
class TKvtmlImport {
public:
    TKvtmlImport(const std::string& path, const TKvtmlChoice& choice) : Path(path), Given(choice) {}

    // Fills in the languages left open, checks them, and lays out the columns. Entry pushes its
    // values in the same order, so a column added or moved here has to be added or moved there as
    // well.
    void Header(const TKvtmlHeader& header)
    {
        Words.Source = Path;
        // A single chosen language is enough to set the table's layout aside; the others then take
        // the defaults, not the layout's languages.
        Own = header.Layout.Present && !Given.Given();
        TKvtmlChoice choice = Given;
        if (Own) {
            choice.Word = header.Layout.Word;
            choice.Translations = header.Layout.Translations;
            choice.Third = header.Layout.Third;
            Words.CodePage = header.Layout.CodePage;
        }
        // By default the first language not chosen otherwise is the word,
        // the next one the translation.
        const auto firstOther = [&](const std::vector<std::string>& taken) {
            for (const TKvtmlLanguage& language : header.Languages)
                if (std::find(taken.begin(), taken.end(), language.Id) == taken.end()) return language.Id;
            throw std::runtime_error(Path + " holds " +
                                     Plural(header.Languages.size(), "language", "languages") +
                                     "; a word table needs two");
        };
        // The word is settled first, since the default translation must differ from it. With the
        // languages 0, 1 and 2 and only translation 0 chosen, the word is 1; with only word 1
        // chosen, the translation is 0. A file with one language gets its word and then fails on
        // the translation.
        if (choice.Word.empty()) choice.Word = firstOther(choice.Translations);
        if (choice.Translations.empty()) choice.Translations.push_back(firstOther({choice.Word}));
        const TKvtmlLanguage& word = Language(header, choice.Word);
        WordLanguage = word;
        for (const std::string& id : choice.Translations) {
            TranslationLanguages.push_back(Language(header, id));
            if (id == choice.Word)
                throw std::runtime_error(Described(word) + " cannot be both the word and a translation");
        }
        if (!choice.Third.empty()) {
            ThirdLanguage = Language(header, choice.Third);
            if (choice.Third == choice.Word ||
                std::find(choice.Translations.begin(), choice.Translations.end(), choice.Third) !=
                    choice.Translations.end())
                throw std::runtime_error(Described(*ThirdLanguage) +
                                         " cannot be the third language and the word or a translation");
        }
        // The field names are made once here, as Entry needs them for the exact texts of every
        // row: the first id goes with TRANS1, the second with TRANS2.
        for (const TKvtmlLanguage& language : TranslationLanguages) {
            TranslationIds.push_back(language.Id);
            TranslationFields.push_back("TRANS" + std::to_string(TranslationIds.size()));
        }

        const auto label = [](const TKvtmlLanguage& language, const std::string& field) {
            return Described(language) + " (" + field + ")";
        };
        // A file of another program has PART and TRANSCRIPT only where some
        // entry has a word type or a pronunciation; a table's own file says.
        const bool part = !Own || header.Layout.Part, transcript = !Own || header.Layout.Transcript;
        Words.Columns.push_back({"WORD", false, label(word, "WORD")});
        if (part) {
            // The index is taken before the push, so it is that of the new column. WORD is already
            // there, which keeps it from being 0, the mark for no column.
            PartColumn = Words.Columns.size();
            Words.Columns.push_back({"PART", false, "the word type of " + Described(word) + " (PART)", !Own});
        }
        if (transcript) {
            TranscriptColumn = Words.Columns.size();
            Words.Columns.push_back(
                {"TRANSCRIPT", false, "the pronunciation of " + Described(word) + " (TRANSCRIPT)", !Own});
        }
        if (ThirdLanguage) Words.Columns.push_back({"THIRDLANG", false, label(*ThirdLanguage, "THIRDLANG")});
        for (std::size_t k = 0; k < TranslationLanguages.size(); ++k) {
            const std::string name = "TRANS" + std::to_string(k + 1);
            Words.Columns.push_back({name, true, label(TranslationLanguages[k], name)});
        }
        // The types are not known yet when the rows are added, so the list gets a function to ask
        // later. It holds its own share of Types and a copy of the column number, not `this`,
        // because the list outlives the import.
        if (part)
            Words.LateValue = [types = Types, column = PartColumn](const std::string& key, std::size_t c) {
                return c == column ? types->PartOf(key) : std::string();
            };
    }

    // Makes the row of one entry. Found and Values point into the entry, or to None, and are good
    // only during this call, so the row has to be added before it returns.
    void Entry(const TKvtmlEntry& entry)
    {
        const TKvtmlTranslation* text = Find(entry, WordLanguage.Id);
        bool anyTranslation = false;
        Found.clear();
        for (const std::string& id : TranslationIds) {
            Found.push_back(Find(entry, id));
            if (Found.back() && !Found.back()->Text.empty()) anyTranslation = true;
        }
        if (!Own) {
            // Tested before completeness, so an entry that is both deactivated and incomplete is
            // counted once, as deactivated. In a table's own file neither is left out: the row is
            // marked as deleted, and missing texts become empty values.
            if (entry.Deactivated) {
                ++Deactivated;
                return;
            }
            if (!text || text->Text.empty() || !anyTranslation) {
                ++Incomplete;
                return;
            }
        }
        // Made in place, the line kept as a number: a million entries are
        // a million of these.
        Row.Where.assign("entry ").append(entry.Id);
        Row.Line = entry.Line;
        Row.Deleted = entry.Deactivated;
        // One value for each column, in the order Header laid them out; a missing text is pushed
        // as empty, since skipping it would shift the values after it.
        Values.clear();
        Values.push_back(Exactly(entry, "WORD", text ? text->Text : None));
        if (PartColumn) Values.emplace_back();  // filled in from the word types
        if (TranscriptColumn)
            Values.push_back(Exactly(entry, "TRANSCRIPT", text ? text->Pronunciation : None));
        if (ThirdLanguage) {
            const TKvtmlTranslation* t = Find(entry, ThirdLanguage->Id);
            Values.push_back(Exactly(entry, "THIRDLANG", t ? t->Text : None));
        }
        for (std::size_t k = 0; k < TranslationIds.size(); ++k)
            Values.push_back(Exactly(entry, TranslationFields[k], Found[k] ? Found[k]->Text : None));
        // The grade of this direction sits with the answer's language.
        const std::optional<TProgress> progress = EntryProgress(Found, WordLanguage.Id);
        Row.Count = progress ? progress->Count : std::string();
        Row.LastChange = progress ? progress->LastChange : std::string();
        // COUNT and LASTCHANGE have no shown text to compare. Instead the table's values are
        // turned into a grade and back, which gives what the file would yield if nobody had
        // practised since, and this is compared with what it does yield.
        if (entry.Exact.count("COUNT") || entry.Exact.count("LASTCHANGE")) {
            // Taken while the grades are still those the table's COUNT and
            // LASTCHANGE were written as: not practised elsewhere since.
            const std::string count = entry.Exact.count("COUNT") ? entry.Exact.at("COUNT") : "";
            const std::string lastChange =
                entry.Exact.count("LASTCHANGE") ? entry.Exact.at("LASTCHANGE") : "";
            const std::optional<TKvtmlGrade> grade = GradeOfProgress(count, lastChange);
            std::optional<TProgress> expected;
            // With no translation text there is no grade to expect, so the table's values are
            // taken only if the file yields no progress either.
            if (grade && anyTranslation) expected = ProgressOfGrade(*grade);
            const bool same = expected.has_value() == progress.has_value() &&
                              (!expected || (expected->Count == progress->Count &&
                                             expected->LastChange == progress->LastChange));
            if (same) {
                Row.Count = count;
                Row.LastChange = lastChange;
            }
        }
        // Row is used again for each entry, so the key of the one before has to go. The exact PART
        // travels in the key because the entry is gone by the time its type is known.
        Row.Key.clear();
        if (PartColumn) {
            Row.Key = entry.Id;
            if (const auto exact = entry.Exact.find("PART"); exact != entry.Exact.end())
                Row.Key += '\x1F' + exact->second;
        }
        Words.Rows.Add(Row, Values);
    }

    // A type given again for the same entry and language replaces the earlier one. Types of
    // languages other than the word's and the first translation's are dropped.
    void WordType(const std::string& entry, const std::string& language, const std::string& type)
    {
        if (!PartColumn) return;
        // The word type of the word, else of its first translation.
        if (language == WordLanguage.Id)
            Types->Word[entry] = type;
        else if (language == TranslationIds.front())
            Types->FirstTranslation[entry] = type;
    }

    // Needs Header to have run, as it names the first translation, and can be called only once. A
    // file that leaves no row is an error, not an empty list.
    TWordList Finish()
    {
        Words.Notes.push_back("word: " + Described(WordLanguage) + ", translation" +
                              (TranslationLanguages.size() == 1 ? "" : "s") + ":");
        // Appends to the note just made, so this must come before the other notes are added.
        for (const TKvtmlLanguage& language : TranslationLanguages)
            Words.Notes.back() += " " + Described(language);
        if (Incomplete)
            Words.Notes.push_back(Plural(Incomplete, "entry", "entries") +
                                  " without the word or a translation left out");
        if (Deactivated)
            Words.Notes.push_back(Plural(Deactivated, "deactivated entry", "deactivated entries") +
                                  " left out");
        if (Words.Rows.Empty())
            throw std::runtime_error(Path + " holds no entry with both " + Described(WordLanguage) + " and " +
                                     Described(TranslationLanguages.front()));
        return std::move(Words);
    }

private:
    std::string Path;
    TKvtmlChoice Given;
    bool Own = false;
    TKvtmlLanguage WordLanguage;
    std::vector<TKvtmlLanguage> TranslationLanguages;
    std::vector<std::string> TranslationIds, TranslationFields;
    std::optional<TKvtmlLanguage> ThirdLanguage;
    std::size_t PartColumn = 0, TranscriptColumn = 0;  // 0: none (the word is column 0)
    std::shared_ptr<TWordTypes> Types = std::make_shared<TWordTypes>();
    std::size_t Incomplete = 0, Deactivated = 0;
    TWordRow Row;
    std::vector<const TKvtmlTranslation*> Found;  // the entry's translations, by TranslationIds
    std::vector<std::string_view> Values;         // the row's, in the entry
    // Stands in for a missing text. It is a member because Values keeps views: a temporary empty
    // string would be gone before the row is added.
    const std::string None;
    TWordList Words;
};

// Puts the path before a message that does not begin with it already, so that no message names the
// file twice.
std::runtime_error Named(const std::string& path, const std::runtime_error& error)
{
    const std::string what = error.what();
    return std::runtime_error(what.starts_with(path) ? what : path + ": " + what);
}

}  // namespace

TWordList KvtmlWords(const std::string& path, const TKvtmlChoice& choice)
{
    // The callbacks below hold this by reference, so it has to live until the reading is done.
    TKvtmlImport import(path, choice);
    TKvtmlVisitor visitor;
    visitor.Header = [&](const TKvtmlHeader& header) { import.Header(header); };
    visitor.Entry = [&](const TKvtmlEntry& entry) { import.Entry(entry); };
    visitor.WordType = [&](const std::string& entry, const std::string& language, const std::string& type) {
        import.WordType(entry, language, type);
    };
    try {
        ReadKvtmlFile(path, visitor);
    } catch (const std::runtime_error& error) {
        // The language choices name no file; what the reader finds does.
        const std::string what = error.what();
        if (what.starts_with("line ") || what.starts_with("holds") || what.starts_with("cannot read"))
            throw Named(path, error);
        throw;
    }
    return import.Finish();
}

void ListLanguages(const std::string& path, std::ostream& out)
{
    // A copy, because the languages are printed after the reader has returned and its header may
    // be gone.
    TKvtmlHeader languages;
    std::vector<std::size_t> texts;
    TKvtmlVisitor visitor;
    visitor.Header = [&](const TKvtmlHeader& header) {
        languages = header;
        texts.assign(header.Languages.size(), 0);
    };
    visitor.Entry = [&](const TKvtmlEntry& entry) {
        // The counts go by the position of the language in the header. Deactivated entries count
        // too, so a number here can be higher than the rows an import gives.
        for (std::size_t i = 0; i < languages.Languages.size(); ++i)
            if (const TKvtmlTranslation* t = Find(entry, languages.Languages[i].Id); t && !t->Text.empty())
                ++texts[i];
    };
    try {
        ReadKvtmlFile(path, visitor);
    } catch (const std::runtime_error& error) {
        throw Named(path, error);
    }
    // Printed only after the whole file was read, so a file that fails halfway lists nothing. A
    // line reads like "0", tab, "English (en)", tab, "12 entries".
    for (std::size_t i = 0; i < languages.Languages.size(); ++i) {
        const TKvtmlLanguage& language = languages.Languages[i];
        out << language.Id << '\t' << (language.Name.empty() ? "(no name)" : language.Name);
        if (!language.Locale.empty()) out << " (" << language.Locale << ")";
        out << '\t' << Plural(texts[i], "entry", "entries") << '\n';
    }
}
