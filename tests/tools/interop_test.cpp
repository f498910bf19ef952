// Vocabularies of other drill programs in, and a table's words and progress
// out again. The KVTML and note files under data/ are written by hand from
// the formats' published descriptions, except parley-practised.kvtml,
// which Parley 22.12 saved after practice sessions (grades without the
// language asked from, pregrades that climbed after wrong answers); Python's
// xml.etree reads the KVTML files independently of the tool.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/dbfixture.h"
#include "tools/verbilo-db/ankiwords.h"
#include "toolrun.h"

namespace {

// VERBILO_SOURCE_DIR has to be a string literal, because it is joined to the path at compile time.
// The slash at the end lets the tests append a bare file name.
const std::string Data = VERBILO_SOURCE_DIR "/tests/tools/data/";

// The RECORD lines of a read-back, in file order.
std::string Records(const std::string& readBack)
{
    std::istringstream lines(readBack);
    std::string line, records;
    // getline strips the line break and the loop puts it back, so a last record without one still
    // compares equal to the expected text. Field lines and other output are dropped, which lets
    // tests compare records without fixing the column widths.
    while (std::getline(lines, line))
        if (line.starts_with("RECORD ")) records += line + "\n";
    return records;
}

// Runs the Python reader on the same file and returns its output, which must have the shape that
// Records gives. The path is quoted for the shell but the two language ids are not, so pass only
// plain ids such as "0".
std::string IndependentReading(const std::string& kvtml, const std::string& word,
                               const std::string& translation, const TScratchFolder& scratch)
{
    // The encoding is forced to UTF-8 so that ä or é in the output does not depend on the locale
    // of the machine running the tests.
    const TToolResult result = RunCommand("PYTHONIOENCODING=utf-8 " + ShellQuote(VERBILO_PYTHON) + " " +
                                              ShellQuote(VERBILO_SOURCE_DIR "/tests/tools/read_kvtml.py") +
                                              " " + ShellQuote(kvtml) + " " + word + " " + translation,
                                          scratch);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
    // compile in a function that returns a string. The caller goes on after a failure here and has
    // to cope with an empty or partial result.
    EXPECT_EQ(result.Exit, 0) << result.Err;
    return result.Out;
}

}  // namespace

TEST(VerbiloDbInterop, KvtmlFilesGiveWhatAnIndependentReadingFinds)
{
    struct TCase {
        const char* File;
        const char* Word;
        const char* Translation;
        const char* CodePage;
    };
    // Ids are strings because they go unchanged into both command lines. Several files appear
    // twice with the ids swapped, so that word and translation, and the progress that belongs to
    // that direction, are checked both ways.
    const TCase cases[] = {
        {"english-german.kvtml", "0", "1", "1252"},
        {"english-german.kvtml", "1", "0", "1252"},
        {"french-english.kvtml", "3", "1", "1252"},
        {"progress.kvtml", "0", "1", "1252"},
        {"progress.kvtml", "1", "0", "1252"},
        // Written by Parley 22.12 after practice, and in its style by hand.
        {"parley-practised.kvtml", "0", "1", "1252"},
        {"parley-practised.kvtml", "1", "0", "1252"},
        {"parley-grades.kvtml", "0", "1", "1252"},
        {"parley-grades.kvtml", "1", "0", "1252"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + c.Word + " -> " + c.Translation);
        // A new folder for each case, so the t.dbf of one case cannot be taken for the result of
        // the next.
        TScratchFolder scratch;
        const TToolResult made = RunTool({"import", Data + c.File, (scratch / "t.dbf").string(), "--word",
                                          c.Word, "--translation", c.Translation, "--codepage", c.CodePage},
                                         scratch);
        ASSERT_EQ(made.Exit, 0) << made.Err;
        const std::string expected = IndependentReading(Data + c.File, c.Word, c.Translation, scratch);
        // Without this check a reader that printed nothing would agree with a table that has no
        // records, and the case would pass while testing nothing.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Records(DbfReadBack(scratch / "t.dbf", scratch)), expected);
    }
}

TEST(VerbiloDbInterop, KvtmlDefaultsWordTypesPronunciationAndWhatIsLeftOut)
{
    TScratchFolder scratch;
    // No --word or --translation is given here, so the message checked below shows the defaults:
    // language 0 becomes the word and language 1 the translation.
    const TToolResult made =
        RunTool({"import", Data + "english-german.kvtml", (scratch / "t.dbf").string(), "--codepage", "1252"},
                scratch);
    ASSERT_EQ(made.Exit, 0) << made.Err;
    EXPECT_NE(made.Out.find("8 words, code page 1252, fields WORD PART TRANSCRIPT TRANS1 LASTCHANGE COUNT\n"),
              std::string::npos)
        << made.Out;
    EXPECT_NE(made.Out.find("word: language 0 \"English\", translation: language 1 \"German\""),
              std::string::npos);
    EXPECT_NE(made.Out.find("1 entry without the word or a translation left out"), std::string::npos);
    EXPECT_NE(made.Out.find("1 deactivated entry left out"), std::string::npos);
    const std::string back = DbfReadBack(scratch / "t.dbf", scratch);
    // Widths in bytes of code page 1252: "der Schlüssel" is 13, "Noun/Masculine" 14.
    EXPECT_NE(back.find("FIELD word C(9)\nFIELD part C(14)\nFIELD transcript C(6)\nFIELD trans1 C(13)\n"),
              std::string::npos)
        << back;
    EXPECT_NE(back.find("RECORD house\tNoun\t[haus]\tdas Haus\t<none>\t<none>\n"), std::string::npos) << back;
    EXPECT_NE(back.find("RECORD street\tNoun/Feminine\t\tdie Straße\t<none>\t<none>\n"), std::string::npos);
    // The counts above only show that entries were left out. These two searches cover the whole
    // read-back and show that neither text reached the table.
    EXPECT_EQ(back.find("garden"), std::string::npos);
    EXPECT_EQ(back.find("Keller"), std::string::npos);
}

TEST(VerbiloDbInterop, KvtmlGradesBecomeCountAndLastChangeForTheChosenDirection)
{
    TScratchFolder scratch;
    const TToolResult made = RunTool(
        {"import", Data + "progress.kvtml", (scratch / "t.dbf").string(), "--codepage", "1252"}, scratch);
    ASSERT_EQ(made.Exit, 0) << made.Err;
    EXPECT_EQ(Records(DbfReadBack(scratch / "t.dbf", scratch)),
              "RECORD der Hund\tthe dog\t<none>\t<none>\n"     // never practised: a new word
              "RECORD die Katze\tthe cat\t2026-12-01\t3\n"     // grade 3
              "RECORD das Pferd\tthe horse\t2026-12-18\t12\n"  // grade 7, 12 answers, none wrong
              "RECORD die Kuh\tthe cow\t2026-12-21\t7\n"       // grade 7 with wrong answers
              "RECORD der Vogel\tthe bird\t2026-12-21\t0\n");  // last answer wrong

    // The same file with the languages swapped must yield the other direction's progress. The cat
    // has grade 3 of 2026-12-01 when asked from German, but 1 of 2026-11-30 when asked from
    // English.
    const TToolResult back = RunTool({"import", Data + "progress.kvtml", (scratch / "r.dbf").string(),
                                      "--word", "1", "--translation", "0", "--codepage", "1252"},
                                     scratch);
    ASSERT_EQ(back.Exit, 0) << back.Err;
    EXPECT_EQ(Records(DbfReadBack(scratch / "r.dbf", scratch)),
              "RECORD the dog\tder Hund\t<none>\t<none>\n"
              "RECORD the cat\tdie Katze\t2026-11-30\t1\n"
              "RECORD the horse\tdas Pferd\t2026-12-20\t0\n"
              "RECORD the cow\tdie Kuh\t2026-10-02\t9\n"
              "RECORD the bird\tder Vogel\t<none>\t<none>\n");
}

// Parley keeps each grade inside the answer's language without naming the
// language asked from, and a <pregrade> of its first learning steps beside
// it; the grade becomes COUNT, the pregrade nothing.
TEST(VerbiloDbInterop, GradesWithoutTheLanguageAskedFromAreReadInBothDirections)
{
    TScratchFolder scratch;
    const TToolResult made =
        RunTool({"import", Data + "parley-grades.kvtml", (scratch / "t.dbf").string(), "--codepage", "1252"},
                scratch);
    ASSERT_EQ(made.Exit, 0) << made.Err;
    EXPECT_EQ(Records(DbfReadBack(scratch / "t.dbf", scratch)),
              "RECORD der Hund\tthe dog\t<none>\t<none>\n"
              "RECORD die Katze\tthe cat\t2026-12-21\t1\n"
              "RECORD das Pferd\tthe horse\t2026-12-22\t9\n"
              "RECORD die Kuh\tthe cow\t2026-12-23\t0\n"       // pregrade 6, grade 0
              "RECORD der Vogel\tthe bird\t2026-12-01\t4\n");  // the grade that names the language wins

    const TToolResult back = RunTool({"import", Data + "parley-grades.kvtml", (scratch / "r.dbf").string(),
                                      "--word", "1", "--translation", "0", "--codepage", "1252"},
                                     scratch);
    ASSERT_EQ(back.Exit, 0) << back.Err;
    EXPECT_EQ(Records(DbfReadBack(scratch / "r.dbf", scratch)),
              "RECORD the dog\tder Hund\t<none>\t<none>\n"
              "RECORD the cat\tdie Katze\t2026-12-20\t2\n"
              "RECORD the horse\tdas Pferd\t<none>\t<none>\n"
              "RECORD the cow\tdie Kuh\t<none>\t<none>\n"
              "RECORD the bird\tder Vogel\t<none>\t<none>\n");
}

TEST(VerbiloDbInterop, NoteFieldsAreReadAsHtml)
{
    // Entities are decoded once only, so "&amp;check;" ends as the text "&check;" and not as a
    // tick. Some old names work without a semicolon, as in "&copy2024", and unknown ones stay as
    // written. The contents of style and script go with their tags, while div and br leave one
    // space between words and none at the ends.
    const std::pair<const char*, const char*> cases[] = {
        {"a &rarr; b &check;", "a → b ✓"},
        {"z<style>.c{color:red}</style>w", "zw"},
        {"x<script>alert(1)</script>y<!-- note -->z", "xyz"},
        {"&amp;check; &lt;b&gt;", "&check; <b>"},
        {"&copy2024 &notit; &nbsp;x", "©2024 ¬it; x"},
        {"&#x41;&#66;&NotEqualTilde; &fjlig;", "AB≂̸ fj"},
        {"<div>one</div><div>two<br>three</div>", "one two three"},
        {"<b>bold</b> and <i>italic", "bold and italic"},
        {"&unknown; & &;", "&unknown; & &;"},
        {"[sound:a.mp3]word", "word"},
    };
    // The function is called directly, without the tool or a table, so characters such as → and ✓
    // can be checked although code page 1252 could not store them.
    for (const auto& [html, text] : cases) EXPECT_EQ(NoteFieldText(html), text) << html;
}

TEST(VerbiloDbInterop, KvtmlLanguagesAreListedAndChecked)
{
    TScratchFolder scratch;
    const TToolResult list = RunTool({"import", "--list", Data + "french-english.kvtml"}, scratch);
    ASSERT_EQ(list.Exit, 0) << list.Err;
    // Languages come in file order and not sorted by id, so 3 stands before 1. The first column is
    // the id that --word, --translation and --third take.
    EXPECT_EQ(list.Out, "3\tFrançais (fr)\t5 entries\n1\tEnglish (en)\t5 entries\n");
    // Listing only reads: no table or other file may be left in the folder.
    EXPECT_EQ(scratch.Files(), std::vector<std::string>{});

    struct TCase {
        std::vector<std::string> Options;
        const char* Message;
    };
    // Options not given keep their defaults, and the messages rely on that: "--third 3" alone
    // clashes because language 3, the first in the file, is already the word. Code page 850 has é
    // but no š, so the word of entry 10 passes and its pronunciation is the first text refused.
    const TCase cases[] = {
        {{"--word", "2"},
         "the file has no language with the id 2 (its ids: 3, 1; see verbilo-db import --list FILE)"},
        {{"--word", "1", "--translation", "1"},
         "language 1 \"English\" cannot be both the word and a translation"},
        {{"--third", "3"},
         "language 3 \"Français\" cannot be the third language and the word or a translation"},
        // Cyrillic has no é.
        {{"--codepage", "1251"},
         "french-english.kvtml: entry 10 (line 22), language 3 \"Français\" (WORD): the character \"é\" "
         "(U+00E9) cannot be written in code page 1251"},
        {{"--codepage", "850"},
         "entry 10 (line 22), the pronunciation of language 3 \"Français\" (TRANSCRIPT): the "
         "character \"š\" (U+0161) cannot be written in code page 850"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        std::vector<std::string> arguments{"import", Data + "french-english.kvtml",
                                           (scratch / "t.dbf").string()};
        // The options follow the two file names, so this also shows that the tool accepts them
        // after its positional arguments.
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        const TToolResult result = RunTool(arguments, scratch);
        EXPECT_EQ(result.Exit, 1);
        EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
        // A refused import must not leave a partial table behind. The cases share one folder, so a
        // leftover t.dbf would also spoil the cases after it.
        EXPECT_EQ(scratch.Files(), std::vector<std::string>{});
    }
}

TEST(VerbiloDbInterop, BrokenKvtmlIsAClearError)
{
    struct TCase {
        const char* What;
        const char* Xml;
        const char* Message;
    };
    const TCase cases[] = {
        {"not XML", "<kvtml version=\"2.0\">\n<identifiers>\n</kvtml>\n", "line 3: not well-formed XML"},
        {"another XML file", "<html><body/></html>", "this is not a KVTML file: its root element is <html>"},
        {"KVTML 1", "<kvtml><e><o>house</o><t>Haus</t></e></kvtml>", "this is not KVTML 2"},
        {"one language", "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"/></identifiers></kvtml>",
         "holds 1 language; a word table needs two"},
        {"no entry",
         "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"/><identifier id=\"1\"/></identifiers>"
         "</kvtml>",
         "holds no entry with both language 0 and language 1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TScratchFolder scratch;
        WriteFile(scratch / "in.kvtml", c.Xml);
        const TToolResult result =
            RunTool({"import", (scratch / "in.kvtml").string(), (scratch / "t.dbf").string()}, scratch);
        EXPECT_EQ(result.Exit, 1);
        EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
        // Only the input written above may remain, so a failed import has created no table.
        EXPECT_EQ(scratch.Files(), std::vector<std::string>{"in.kvtml"});
    }
}

TEST(VerbiloDbInterop, AnkiNotesLoseTheirHtmlSoundsAndBookkeepingColumns)
{
    TScratchFolder scratch;
    const TToolResult made = RunTool(
        {"import", Data + "anki-notes.txt", (scratch / "t.dbf").string(), "--codepage", "1252"}, scratch);
    ASSERT_EQ(made.Exit, 0) << made.Err;
    // The field list shows that the bookkeeping columns were dropped: had one been kept as text,
    // there would be a TRANS2 beside TRANS1.
    EXPECT_NE(made.Out.find("6 words, code page 1252, fields WORD TRANS1 LASTCHANGE COUNT\n"),
              std::string::npos)
        << made.Out;
    EXPECT_NE(made.Out.find("1 note without a word or a translation left out"), std::string::npos)
        << made.Out;
    // Line breaks in a note become single spaces, and so does a tab inside a quoted field, which
    // must not be taken for a separator. Escaped angle brackets survive as text: "<food>" is not
    // removed as a tag.
    EXPECT_EQ(Records(DbfReadBack(scratch / "t.dbf", scratch)),
              "RECORD la casa\tthe house the home\t<none>\t<none>\n"
              "RECORD el niño\tthe boy the child\t<none>\t<none>\n"
              "RECORD pan & vino\tbread & wine <food>\t<none>\t<none>\n"
              "RECORD la canción (tab inside)\tthe \"song\"\t<none>\t<none>\n"
              "RECORD la mañana\tthe morning\t<none>\t<none>\n"
              "RECORD ¿Qué tal?\tHow are you?\t<none>\t<none>\n");

    // In Cyrillic the ñ has no place; the message names the note's line.
    const TToolResult refused = RunTool(
        {"import", Data + "anki-notes.txt", (scratch / "c.dbf").string(), "--codepage", "1251"}, scratch);
    EXPECT_EQ(refused.Exit, 1);
    EXPECT_NE(
        refused.Err.find("anki-notes.txt: line 8, field 1 (WORD): the character \"ñ\" (U+00F1) cannot be "
                         "written in code page 1251"),
        std::string::npos)
        << refused.Err;
}

TEST(VerbiloDbInterop, ALargeNoteFileGivesTheWordsOfItsNotesWhereverFieldsSpanLines)
{
    // Several megabytes, read in parts: plain notes, and notes whose quoted
    // fields hold line breaks.
    for (const int spanning : {0, 1}) {
        SCOPED_TRACE(spanning);
        TScratchFolder scratch;
        std::string notes = "#separator:tab\n#html:true\n", expected = "WORD,TRANS1,LASTCHANGE,COUNT\r\n";
        for (int note = 1; note <= 250000; ++note) {
            const std::string word = "w" + std::to_string(note);
            // With spanning set, notes 3, 6, 9 and so on hold a quoted field over two lines. A
            // reader that splits the file at any line break would cut such a note in half, so
            // "one\n<i>two</i>" must come back as "one two".
            if (spanning && note % 3 == 0) {
                notes += word + "\t\"one\n<i>two</i>\"\n";
                expected += word + ",one two,,\r\n";
            } else {
                // These notes end in CRLF and the spanning ones in LF, so both line endings occur
                // in one file. No carriage return may end up in the translation.
                notes += word + "\t<b>дом</b> &amp; x\r\n";
                expected += word + ",дом & x,,\r\n";
            }
        }
        WriteFile(scratch / "notes.txt", notes);
        // No --codepage is given, so the default has to hold the Cyrillic "дом" for this import to
        // succeed.
        const TToolResult imported =
            RunTool({"import", (scratch / "notes.txt").string(), (scratch / "t.dbf").string()}, scratch);
        ASSERT_EQ(imported.Exit, 0) << imported.Err;
        const TToolResult exported =
            RunTool({"export", (scratch / "t.dbf").string(), (scratch / "out.csv").string()}, scratch);
        ASSERT_EQ(exported.Exit, 0) << exported.Err;
        // EXPECT_EQ would print both texts on a failure, several megabytes each. The plain
        // comparison only reports that they differ.
        EXPECT_TRUE(ReadFile(scratch / "out.csv") == expected);
    }
}

TEST(VerbiloDbInterop, AnkiHeadersAndQuotingOfOtherSeparators)
{
    TScratchFolder scratch;
    // The quoted "x;y" holds the separator and must stay one field. The second note has two of the
    // three columns, so its last translation is empty and the note is still kept.
    WriteFile(scratch / "notes.txt", "#separator:semicolon\n#html:false\n#columns:Front;Back;Extra\n"
                                     "a <b>;\"x;y\";z\r\n"
                                     "b;c\r\n");
    const TToolResult made = RunTool(
        {"import", (scratch / "notes.txt").string(), (scratch / "t.dbf").string(), "--codepage", "1252"},
        scratch);
    ASSERT_EQ(made.Exit, 0) << made.Err;
    // Without HTML the text stands as it is; a short note has fewer translations.
    EXPECT_EQ(Records(DbfReadBack(scratch / "t.dbf", scratch)), "RECORD a <b>\tx;y\tz\t<none>\t<none>\n"
                                                                "RECORD b\tc\t\t<none>\t<none>\n");
}

namespace {

// A table with every kind of field and of progress, made by a real dBASE tool.
class VerbiloDbRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Values follow the order of the field list given to MakeTable below, with dates as the
        // eight digits a D field stores. The rows cover the mixes of progress: neither date nor
        // count, both, a count of 0, the two-digit limit 99, and a count without a date.
        const std::vector<std::vector<std::string>> rows = {
            {"house", "noun", "[haus]", "maison", "das Haus", "das Gebäude", "", ""},
            {"key", "noun", "", "clé", "der Schlüssel", "", "20261201", "3"},
            {"street", "", "", "", "die Straße", "die Gasse", "20261220", "0"},
            {"open", "verb", "[oupen]", "", "öffnen", "", "20261010", "12"},
            {"beautiful, nice", "adj", "", "", "schön, \"hübsch\"", "", "20260101", "99"},
            {"tree", "noun", "", "", "der Baum", "", "", "7"},
            {"gone", "", "", "", "weg", "", "20261111", "2"},
        };
        std::vector<testsupport::TRow> records;
        for (const auto& row : rows) {
            testsupport::TRow record;
            for (const std::string& value : row)
                record.Values.push_back(testsupport::Encode(value, "cp1252"));
            records.push_back(record);
        }
        // Marks "gone" as deleted by its position, so it has to stay the last row. Expected leaves
        // it out, and a row added after it would become the deleted one instead.
        records.back().Deleted = true;
        testsupport::MakeTable(Table,
                               "ENGLISH C(20); PART C(12); TRANSCRIPT C(12); THIRDLANG C(12); GERMAN C(24); "
                               "GERMAN2 C(24); LASTCHANGE D; COUNT N(2,0)",
                               records, "cp1252");
    }

    static std::vector<std::string> Expected()
    {
        return {
            "RECORD house\tnoun\t[haus]\tmaison\tdas Haus\tdas Gebäude\t<none>\t<none>\n",
            "RECORD key\tnoun\t\tclé\tder Schlüssel\t\t2026-12-01\t3\n",
            "RECORD street\t\t\t\tdie Straße\tdie Gasse\t2026-12-20\t0\n",
            "RECORD open\tverb\t[oupen]\t\töffnen\t\t2026-10-10\t12\n",
            "RECORD beautiful, nice\tadj\t\t\tschön, \"hübsch\"\t\t2026-01-01\t99\n",
            "RECORD tree\tnoun\t\t\tder Baum\t\t<none>\t7\n",
        };
    }

    std::string LiveRecords()
    {
        std::string records;
        for (const std::string& line : Expected()) records += line;
        return records;
    }

    // Scratch must be declared before Table: members are initialised in the order of declaration,
    // and the path is built from the folder.
    TScratchFolder Scratch;
    std::string Table = (Scratch / "words.dbf").string();
};

}  // namespace

TEST_F(VerbiloDbRoundTrip, TableToKvtmlToTableKeepsEveryTextCountAndLastChange)
{
    const TToolResult exported = RunTool({"export", Table, (Scratch / "words.kvtml").string()}, Scratch);
    ASSERT_EQ(exported.Exit, 0) << exported.Err;
    EXPECT_EQ(exported.Out, (Scratch / "words.kvtml").string() +
                                ": 6 words from code page 1252, 1 deleted record left out\n");
    // The languages are the table's fields.
    const TToolResult list = RunTool({"import", "--list", (Scratch / "words.kvtml").string()}, Scratch);
    // The ids do not follow the field order of the table: THIRDLANG stands before GERMAN there but
    // gets the last id. Empty texts are not counted, so GERMAN2 has two entries (house and street)
    // and THIRDLANG also two (house and key).
    EXPECT_EQ(
        list.Out,
        "0\tENGLISH\t6 entries\n1\tGERMAN\t6 entries\n2\tGERMAN2\t2 entries\n3\tTHIRDLANG\t2 entries\n");

    // The repeated --translation fills the translation fields in the order given, and --third puts
    // language 3 back before them. Without these options the records would lack columns and could
    // not match LiveRecords. The word needs no option, as language 0 is the default.
    const TToolResult imported =
        RunTool({"import", (Scratch / "words.kvtml").string(), (Scratch / "back.dbf").string(),
                 "--translation", "1", "--translation", "2", "--third", "3", "--codepage", "1252"},
                Scratch);
    ASSERT_EQ(imported.Exit, 0) << imported.Err;
    EXPECT_EQ(Records(DbfReadBack(Scratch / "back.dbf", Scratch)), LiveRecords());

    // The progress is where a KVTML reader looks for it.
    const std::string expected = IndependentReading((Scratch / "words.kvtml").string(), "0", "1", Scratch);
    // The reader is asked for languages 0 and 1 only, so these records have one translation and no
    // third language, unlike those in LiveRecords.
    EXPECT_NE(expected.find("RECORD open\tverb\t[oupen]\töffnen\t2026-10-10\t12\n"), std::string::npos)
        << expected;
    EXPECT_NE(expected.find("RECORD tree\tnoun\t\tder Baum\t<none>\t7\n"), std::string::npos) << expected;
}

TEST_F(VerbiloDbRoundTrip, TableToCsvToTableKeepsEveryTextCountAndLastChange)
{
    const TToolResult exported = RunTool({"export", Table, (Scratch / "words.csv").string()}, Scratch);
    ASSERT_EQ(exported.Exit, 0) << exported.Err;
    const std::string csv = ReadFile(Scratch / "words.csv");
    // The first column is headed WORD although the table calls the field ENGLISH; the language
    // fields keep their names. Dates are written as 2026-12-01, and blank progress as empty cells.
    EXPECT_TRUE(csv.starts_with("WORD,PART,TRANSCRIPT,THIRDLANG,GERMAN,GERMAN2,LASTCHANGE,COUNT\r\n"
                                "house,noun,[haus],maison,das Haus,das Gebäude,,\r\n"
                                "key,noun,,clé,der Schlüssel,,2026-12-01,3\r\n"))
        << csv;
    // A text with a comma or a quotation mark is quoted, and the marks inside it are doubled. The
    // comma in "beautiful, nice" would otherwise shift all later columns by one.
    EXPECT_NE(csv.find("\"beautiful, nice\",adj,,,\"schön, \"\"hübsch\"\"\",,2026-01-01,99\r\n"),
              std::string::npos)
        << csv;
    EXPECT_EQ(csv.find("gone"), std::string::npos);

    // Unlike the KVTML import, this one needs no language options, since the header row tells
    // which column is which.
    const TToolResult imported = RunTool(
        {"import", (Scratch / "words.csv").string(), (Scratch / "back.dbf").string(), "--codepage", "1252"},
        Scratch);
    ASSERT_EQ(imported.Exit, 0) << imported.Err;
    const std::string back = DbfReadBack(Scratch / "back.dbf", Scratch);
    EXPECT_EQ(Records(back), LiveRecords());
    // Both translation fields get the width of the longest text among them: "schön, \"hübsch\"" is
    // 15 bytes in code page 1252. The longest live text of GERMAN2, "das Gebäude", has only 11.
    EXPECT_NE(back.find("FIELD german C(15)\nFIELD german2 C(15)\n"), std::string::npos) << back;
}

TEST_F(VerbiloDbRoundTrip, DeletedRecordsOnlyWhenAskedForAndNothingReplacedUnasked)
{
    const TToolResult csv = RunTool({"export", Table, (Scratch / "all.csv").string(), "--deleted"}, Scratch);
    ASSERT_EQ(csv.Exit, 0) << csv.Err;
    // With --deleted each row gains a last cell, and "*" there marks a deleted record.
    EXPECT_NE(ReadFile(Scratch / "all.csv").find("gone,,,,weg,,2026-11-11,2,*\r\n"), std::string::npos);

    const TToolResult kvtml =
        RunTool({"export", Table, (Scratch / "all.kvtml").string(), "--deleted"}, Scratch);
    ASSERT_EQ(kvtml.Exit, 0) << kvtml.Err;
    EXPECT_NE(ReadFile(Scratch / "all.kvtml").find("<deactivated>true</deactivated>"), std::string::npos);

    // all.csv still exists from the first export, so this call must fail. The forced export then
    // has to write the same path.
    const TToolResult again = RunTool({"export", Table, (Scratch / "all.csv").string()}, Scratch);
    EXPECT_EQ(again.Exit, 1);
    EXPECT_NE(again.Err.find("all.csv already exists; use --force to replace it"), std::string::npos);
    const TToolResult forced = RunTool({"export", Table, (Scratch / "all.csv").string(), "--force"}, Scratch);
    EXPECT_EQ(forced.Exit, 0) << forced.Err;
    // This export runs without --deleted, so the absence of "gone" proves that the old file was
    // really replaced and not merely left alone with a successful exit.
    EXPECT_EQ(ReadFile(Scratch / "all.csv").find("gone"), std::string::npos);

    const TToolResult missing =
        RunTool({"export", (Scratch / "none.dbf").string(), (Scratch / "x.csv").string()}, Scratch);
    EXPECT_EQ(missing.Exit, 1);
    EXPECT_NE(missing.Err.find("Cannot open database file.\nPlease specify the correct path.\n"),
              std::string::npos);
}

TEST(VerbiloDbRoundTripEdge, AByteTheCodePageLeavesUndefinedIsRefusedByRecordAndField)
{
    TScratchFolder scratch;
    const std::string table = (scratch / "words.dbf").string();
    testsupport::MakeTable(
        table, "WORD C(10); TRANS1 C(10); LASTCHANGE D; COUNT N(2,0)",
        {{{"house", testsupport::Encode("дом")}}, {{"tree", testsupport::Encode("дерево")}}});
    // 0x98 is the one byte code page 1251 leaves undefined: the third byte
    // of the second record's translation (header 161 bytes, records 31).
    testsupport::PatchBytes(table, 161 + 31 + 1 + 10 + 2, "\x98");
    for (const char* out : {"words.csv", "words.kvtml"}) {
        const TToolResult exported = RunTool({"export", table, (scratch / out).string()}, scratch);
        EXPECT_EQ(exported.Exit, 1) << out;
        EXPECT_NE(
            exported.Err.find("record 2, field TRANS1: byte 3 (0x98) is no character of code page 1251; "
                              "no export can carry it"),
            std::string::npos)
            << exported.Err;
        // The bad byte is in the second record, after a good one, so this also shows that no file
        // with only the first word is left behind.
        EXPECT_FALSE(std::filesystem::exists(scratch / out)) << out;
    }

    // Far into a large table, the first such record in the file is named,
    // however the records are read.
    testsupport::PatchBytes(table, 161 + 31 + 1 + 10 + 2, testsupport::Encode("р"));
    testsupport::ExpandTable(table, 300000);
    // The positions are patched out of order, and 70001 is neither the first nor the last written.
    // The formula skips the header, the records before, the deletion mark, WORD and one byte of
    // TRANS1, so the message must say byte 2.
    for (const std::uint64_t record : {250000, 70001, 150000})
        testsupport::PatchBytes(table, 161 + 31 * (record - 1) + 1 + 10 + 1, "\x98");
    const TToolResult large = RunTool({"export", table, (scratch / "large.csv").string()}, scratch);
    EXPECT_EQ(large.Exit, 1);
    EXPECT_NE(large.Err.find("record 70001, field TRANS1: byte 2 (0x98)"), std::string::npos) << large.Err;
}

TEST(VerbiloDbRoundTripEdge, AWrongAnswerOnANewWordComesBackWithItsBlankCount)
{
    // The program leaves a blank COUNT blank after a wrong answer; KVTML has
    // no blank grade, and the export keeps the table's COUNT beside it.
    TScratchFolder scratch;
    const std::string table = (scratch / "t.dbf").string();
    testsupport::MakeTable(table, "WORD C(10); TRANS1 C(10); LASTCHANGE D; COUNT N(2,0)",
                           {{{"cat", "Katze", "20261215", ""}}}, "cp1252");
    // Each step is an ASSERT because the next reads the file it wrote. The table is exported both
    // ways first, then each export is imported into its own table.
    ASSERT_EQ(RunTool({"export", table, (scratch / "t.kvtml").string()}, scratch).Exit, 0);
    ASSERT_EQ(RunTool({"export", table, (scratch / "t.csv").string()}, scratch).Exit, 0);
    ASSERT_EQ(RunTool({"import", (scratch / "t.kvtml").string(), (scratch / "k.dbf").string()}, scratch).Exit,
              0);
    ASSERT_EQ(RunTool({"import", (scratch / "t.csv").string(), (scratch / "c.dbf").string()}, scratch).Exit,
              0);
    // A COUNT of 0 here would mean that the blank was lost on the way. The date has to survive
    // beside it, as it is the only trace of the wrong answer.
    EXPECT_EQ(Records(DbfReadBack(scratch / "k.dbf", scratch)), "RECORD cat\tKatze\t2026-12-15\t<none>\n");
    EXPECT_EQ(Records(DbfReadBack(scratch / "c.dbf", scratch)), "RECORD cat\tKatze\t2026-12-15\t<none>\n");
}
