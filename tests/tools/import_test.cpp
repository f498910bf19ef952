#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolrun.h"

namespace {

unsigned char LanguageDriver(const std::filesystem::path& table)
{
    const std::string bytes = ReadFile(table);
    return bytes.size() > 29 ? static_cast<unsigned char>(bytes[29]) : 0;
}

}  // namespace

TEST(VerbiloDbImport, FieldsComeInTheProgramsOrderFittedToTheirValues)
{
    TScratchFolder scratch;
    // Columns in a spreadsheet's order; the table needs word, PART,
    // TRANSCRIPT, THIRDLANG, then the translations.
    WriteFile(scratch / "words.csv", "trans1,Word,THIRDLANG,TRANSCRIPT,Part,TRANS2\r\n"
                                     "дом,house,Haus,[haus],noun,здание\r\n"
                                     "\r\n"
                                     "\"доброе \"\"утро\"\"\",\"good morning, sir\",,,phrase,\n"
                                     "идти,go,gehen,[gou],verb,\"ехать\"\n");
    const TToolResult result =
        RunTool({"import", (scratch / "words.csv").string(), (scratch / "words.dbf").string()}, scratch);
    ASSERT_EQ(result.Exit, 0) << result.Err;
    EXPECT_NE(result.Out.find("3 words"), std::string::npos) << result.Out;

    EXPECT_EQ(DbfReadBack(scratch / "words.dbf", scratch),
              "CODEPAGE cp1251\n"
              "FIELD word C(17)\n"
              "FIELD part C(6)\n"
              "FIELD transcript C(6)\n"
              "FIELD thirdlang C(5)\n"
              "FIELD trans1 C(13)\n"
              "FIELD trans2 C(13)\n"
              "FIELD lastchange D\n"
              "FIELD count N(2,0)\n"
              "RECORD house\tnoun\t[haus]\tHaus\tдом\tздание\t<none>\t<none>\n"
              "RECORD good morning, sir\tphrase\t\t\tдоброе \"утро\"\t\t<none>\t<none>\n"
              "RECORD go\tverb\t[gou]\tgehen\tидти\tехать\t<none>\t<none>\n");
    EXPECT_EQ(LanguageDriver(scratch / "words.dbf"), 0xC9);
    // The code page is named beside the table too, as GIS tools write it.
    EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"words.cpg", "words.csv", "words.dbf"}));
    EXPECT_EQ(ReadFile(scratch / "words.cpg"), "CP1251\n");
}

TEST(VerbiloDbImport, ASourceFromAPipeIsReadWhole)
{
    TScratchFolder scratch;
    // Short files: the first bytes, which tell a note export from a CSV
    // file, are all there is of them.
    WriteFile(scratch / "words.csv", "WORD,TRANS1\nhouse,дом\ncat,кошка\n");
    WriteFile(scratch / "notes", "#separator:tab\n#html:true\nhouse\t<b>дом</b>\ncat\tкошка\n");
    for (const char* source : {"words.csv", "notes"}) {
        const TToolResult result =
            RunCommand("cat " + ShellQuote((scratch / source).string()) + " | " +
                           ShellQuote(VERBILO_BINARY_DIR "/verbilo-db") + " import /dev/stdin " +
                           ShellQuote((scratch / "piped.dbf").string()) + " --force",
                       scratch);
        ASSERT_EQ(result.Exit, 0) << source << ": " << result.Err;
        const std::string table = DbfReadBack(scratch / "piped.dbf", scratch);
        EXPECT_NE(table.find("RECORD house\tдом\t"), std::string::npos) << source << ": " << table;
        EXPECT_NE(table.find("RECORD cat\tкошка\t"), std::string::npos) << source << ": " << table;
    }
}

TEST(VerbiloDbImport, EveryCodePageRoundTripsAndIsNamedInTheHeader)
{
    struct TCase {
        const char* CodePage;
        unsigned char Driver;
        const char* PythonName;
        const char* Word;
        const char* Translation;
    };
    const TCase cases[] = {
        {"1251", 0xC9, "cp1251", "house", "дом"},   {"1252", 0x03, "cp1252", "café", "Straße"},
        {"1250", 0xC8, "cp1250", "city", "Łódź"},   {"1253", 0xCB, "cp1253", "house", "σπίτι"},
        {"1254", 0xCA, "cp1254", "city", "şehir"},  {"866", 0x26, "cp866", "house", "дом"},
        {"437", 0x01, "cp437", "street", "Straße"}, {"850", 0x02, "cp850", "rhea", "ñandú"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.CodePage);
        TScratchFolder scratch;
        WriteFile(scratch / "in.csv", std::string("WORD,TRANS1\n") + c.Word + "," + c.Translation + "\n");
        const TToolResult result = RunTool({"import", (scratch / "in.csv").string(),
                                            (scratch / "out.dbf").string(), "--codepage", c.CodePage},
                                           scratch);
        ASSERT_EQ(result.Exit, 0) << result.Err;
        EXPECT_EQ(LanguageDriver(scratch / "out.dbf"), c.Driver);
        const std::string back = DbfReadBack(scratch / "out.dbf", scratch);
        EXPECT_NE(back.find(std::string("CODEPAGE ") + c.PythonName), std::string::npos) << back;
        EXPECT_NE(back.find(std::string("RECORD ") + c.Word + "\t" + c.Translation + "\t<none>\t<none>\n"),
                  std::string::npos)
            << back;
    }
}

TEST(VerbiloDbImport, BadInputIsAClearErrorAndLeavesNoTable)
{
    struct TCase {
        const char* What;
        std::string Csv;
        std::vector<std::string> Options;
        const char* Message;
    };
    // 200,000 lines (several megabytes, the rows of several blocks), every
    // thousandth blank, two of them given.
    const auto large = [](std::size_t first, const std::string& firstLine, std::size_t second,
                          const std::string& secondLine) {
        std::string csv = "WORD,TRANS1\n";
        for (std::size_t line = 2; line <= 200001; ++line)
            csv += line == first      ? firstLine
                   : line == second   ? secondLine
                   : line % 1000 == 0 ? "\r\n"
                                      : "w" + std::to_string(line) + ",домашний\r\n";
        return csv;
    };
    const std::string tooLong = "house," + std::string(255, 'x') + "\n", noCyrillic = "tea,中\n";
    const TCase cases[] = {
        {"no WORD column", "PART,TRANS1\nnoun,дом\n", {}, "no WORD column"},
        // What the rows hold is checked in order, however they are read.
        {"far into a large file, the first of two problems",
         large(150001, tooLong, 170001, "child,niño\n"),
         {"--codepage", "1251"},
         "line 150001, column 2 (TRANS1): the value is 255 characters long"},
        {"a value too long for any code page before a character outside 1251",
         large(30001, tooLong, 190001, noCyrillic),
         {},
         "line 30001, column 2 (TRANS1): the value is 255 characters long"},
        {"a character outside 1251 (a UTF-8 table) before a value too long for it",
         large(30001, noCyrillic, 190001, tooLong),
         {},
         "line 190001, column 2 (TRANS1): the value is 255 characters long"},
        {"a character outside the code page",
         "WORD,TRANS1\nhouse,дом\nchild,niño\n",
         {"--codepage", "1251"},
         "line 3, column 2 (TRANS1): the character \"ñ\" (U+00F1) cannot be written in code page 1251"},
        {"Cyrillic in a Western table",
         "WORD,TRANS1\nhouse,дом\n",
         {"--codepage", "1252"},
         "line 2, column 2 (TRANS1): the character \"д\" (U+0434) cannot be written in code page 1252"},
        {"no translation column", "WORD,PART\nhouse,noun\n", {}, "no translation column"},
        {"a COUNT that is no count",
         "WORD,TRANS1,COUNT\nhouse,дом,1\ngo,идти,x\n",
         {},
         "line 3, column 3 (COUNT): \"x\" is not a count from 0 to 99"},
        {"a COUNT over 99", "WORD,TRANS1,COUNT\nhouse,дом,100\n", {}, "is not a count from 0 to 99"},
        {"a LASTCHANGE that is no date",
         "WORD,TRANS1,LASTCHANGE\nhouse,дом,2024-02-30\n",
         {},
         "line 2, column 3 (LASTCHANGE): \"2024-02-30\" is not a date such as 2024-03-05"},
        {"a column named twice", "WORD,TRANS1,trans1\nhouse,дом,дом\n", {}, "TRANS1 is named twice"},
        {"a column name dBASE cannot hold", "WORD,TRANSLATION1\nhouse,дом\n", {}, "is not a field name"},
        {"a short line",
         "WORD,TRANS1,TRANS2\nhouse,дом,здание\ngo,идти\n",
         {},
         "line 3 has 2 values where the header names 3 columns"},
        {"an unclosed quote", "WORD,TRANS1\nhouse,\"дом\n", {}, "line 2: a quoted value is not closed"},
        {"a NUL character",
         std::string("WORD,TRANS1\nhouse,a\0b\n", 20),
         {},
         "line 2, column 2 (TRANS1): the value holds a NUL character"},
        {"more fields than a dBASE table holds",
         [] {
             std::string csv = "WORD";
             for (int k = 1; k <= 254; ++k) csv += ",T" + std::to_string(k);
             return csv + "\nhouse" + std::string(254, ',') + "\n";
         }(),
         {},
         "the table would have 257 fields; dBASE tables hold at most 255"},
        {"malformed UTF-8",
         "WORD,TRANS1\nhouse,\xD0\n",
         {},
         "line 2, column 2 (TRANS1): the value is not valid UTF-8"},
        {"a value over 254 characters",
         "WORD,TRANS1\nhouse," + std::string(255, 'x') + "\n",
         {},
         "the value is 255 characters long"},
        {"only a header", "WORD,TRANS1\n", {}, "holds no words"},
        {"an empty file", "", {}, "is empty"},
        {"an unknown code page",
         "WORD,TRANS1\nhouse,дом\n",
         {"--codepage", "1257"},
         "code page 1257 is not supported"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TScratchFolder scratch;
        WriteFile(scratch / "in.csv", c.Csv);
        std::vector<std::string> arguments{"import", (scratch / "in.csv").string(),
                                           (scratch / "out.dbf").string()};
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        const TToolResult result = RunTool(arguments, scratch);
        EXPECT_EQ(result.Exit, 1);
        EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
        EXPECT_EQ(scratch.Files(), std::vector<std::string>{"in.csv"});
    }
}

TEST(VerbiloDbImport, ALargeFileGivesTheWordsOfItsLinesWhereverValuesSpanLines)
{
    // Several megabytes, read in parts: plain lines, and lines whose quoted
    // values hold commas, doubled quotes and line breaks.
    for (const int spanning : {0, 1}) {
        SCOPED_TRACE(spanning);
        TScratchFolder scratch;
        std::string csv = "WORD,TRANS1,COUNT\r\n", expected = "WORD,TRANS1,LASTCHANGE,COUNT\r\n";
        for (int row = 1; row <= 250000; ++row) {
            const std::string word = "w" + std::to_string(row);
            if (spanning && row % 3 == 0) {
                csv += word + ",\"one\n\"\"two\"\"\r\nthree\"," + std::to_string(row % 100) + "\n";
                expected += word + ",\"one\n\"\"two\"\"\r\nthree\",," + std::to_string(row % 100) + "\r\n";
            } else if (row % 7 == 0) {
                csv += word + ",\"дом, здание\",\n";
                expected += word + ",\"дом, здание\",,\r\n";
            } else {
                csv += word + ",дом,1\n";
                expected += word + ",дом,,1\r\n";
            }
        }
        WriteFile(scratch / "in.csv", csv);
        const TToolResult imported =
            RunTool({"import", (scratch / "in.csv").string(), (scratch / "t.dbf").string()}, scratch);
        ASSERT_EQ(imported.Exit, 0) << imported.Err;
        const TToolResult exported =
            RunTool({"export", (scratch / "t.dbf").string(), (scratch / "out.csv").string()}, scratch);
        ASSERT_EQ(exported.Exit, 0) << exported.Err;
        EXPECT_TRUE(ReadFile(scratch / "out.csv") == expected);
    }
}

TEST(VerbiloDbImport, AnExistingTableIsReplacedOnlyWhenAskedTo)
{
    TScratchFolder scratch;
    WriteFile(scratch / "in.csv", "WORD,TRANS1\nhouse,дом\n");
    WriteFile(scratch / "out.dbf", "progress");
    const std::vector<std::string> import{"import", (scratch / "in.csv").string(),
                                          (scratch / "out.dbf").string()};

    TToolResult result = RunTool(import, scratch);
    EXPECT_EQ(result.Exit, 1);
    EXPECT_NE(result.Err.find("already exists"), std::string::npos) << result.Err;
    EXPECT_EQ(ReadFile(scratch / "out.dbf"), "progress");

    std::vector<std::string> forced = import;
    forced.push_back("--force");
    result = RunTool(forced, scratch);
    ASSERT_EQ(result.Exit, 0) << result.Err;
    EXPECT_NE(DbfReadBack(scratch / "out.dbf", scratch).find("RECORD house\tдом"), std::string::npos);
    EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"in.csv", "out.cpg", "out.dbf"}));
}

// A table the header could not describe, or one named like the code-page
// file written beside it, is refused before anything is written: even with
// --force the table that was there stays as it was.
TEST(VerbiloDbImport, TablesNoToolCouldOpenAreRefusedAndTheOldTableStays)
{
    TScratchFolder scratch;
    std::string wide = "WORD", row = "house";
    for (int k = 1; k <= 300; ++k) {
        wide += ",T" + std::to_string(k);
        row += "," + std::string(254, 'x');
    }
    WriteFile(scratch / "wide.csv", wide + "\n" + row + "\n");
    WriteFile(scratch / "small.csv", "WORD,TRANS1\nhouse,дом\n");
    const std::string table = (scratch / "t.dbf").string();
    ASSERT_EQ(RunTool({"import", (scratch / "small.csv").string(), table}, scratch).Exit, 0);
    const std::string before = ReadFile(table);

    const TToolResult wider = RunTool({"import", (scratch / "wide.csv").string(), table, "--force"}, scratch);
    EXPECT_EQ(wider.Exit, 1);
    EXPECT_NE(wider.Err.find("the table would have 303 fields; dBASE tables hold at most 255"),
              std::string::npos)
        << wider.Err;
    EXPECT_EQ(ReadFile(table), before);

    for (const char* name : {"t.cpg", "T.CPG"}) {
        const TToolResult named = RunTool(
            {"import", (scratch / "small.csv").string(), (scratch / name).string(), "--force"}, scratch);
        EXPECT_EQ(named.Exit, 1) << name;
        EXPECT_NE(named.Err.find("is the name of a code-page file"), std::string::npos) << named.Err;
    }
    EXPECT_EQ(ReadFile(scratch / "t.cpg"), "CP1251\n");
    EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"small.csv", "t.cpg", "t.dbf", "wide.csv"}));
}

TEST(VerbiloDbImport, TheSampleWordListGivesTheSampleTablesRecords)
{
    TScratchFolder scratch;
    const TToolResult result = RunTool(
        {"import", VERBILO_SOURCE_DIR "/resources/sample-words.csv", (scratch / "sample.dbf").string()},
        scratch);
    ASSERT_EQ(result.Exit, 0) << result.Err;
    EXPECT_EQ(DbfReadBack(scratch / "sample.dbf", scratch),
              DbfReadBack(VERBILO_SOURCE_DIR "/resources/sample.dbf", scratch));
}

TEST(VerbiloDbTool, HelpAndUsage)
{
    TScratchFolder scratch;
    struct TCase {
        std::vector<std::string> Arguments;
        int Exit;
        const char* Expected;
        bool OnErr;
    };
    const TCase cases[] = {
        {{"--help"}, 0, "verbilo-db check TABLE [--settings FILE]", false},
        {{"check", "--help"}, 0, "Usage: verbilo-db check TABLE [--settings FILE]", false},
        {{"import", "--help"}, 0, "Usage: verbilo-db import CSV TABLE [--codepage N] [--force]", false},
        {{}, 2, "no command given", true},
        {{"convert"}, 2, "unknown command convert", true},
        {{"import", "only.csv"}, 2, "import needs a CSV file and a TABLE", true},
        {{"import", "a.csv", "b.dbf", "--codepage"}, 2, "--codepage needs a value", true},
        {{"import", "a.csv", "b.dbf", "--codepage", "cyrillic"},
         2,
         "--codepage needs a code page number",
         true},
        {{"check"}, 2, "check needs exactly one TABLE", true},
        {{"check", "a.dbf", "--verbose"}, 2, "unknown option --verbose", true},
        {{"--help"}, 0, "Coming from Parley, KWordQuiz or Anki, with your progress:", false},
        {{"import", "--help"}, 0, "Coming from Parley, KWordQuiz or Anki:", false},
        {{"export", "--help"},
         0,
         "Usage: verbilo-db export TABLE OUT.csv [--codepage N] [--deleted] [--force]",
         false},
        {{"export", "a.dbf"}, 2, "export needs a TABLE and an OUT file ending in .csv or .kvtml", true},
        {{"export", "a.dbf", "a.txt"}, 2, "a.txt must end in .csv or .kvtml", true},
        {{"import", "--list", "a.csv"}, 2, "--list needs exactly one .kvtml file", true},
        {{"import", "a.csv", "b.dbf", "--word", "1"}, 2, "choose languages of a .kvtml file", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expected);
        const TToolResult result = RunTool(c.Arguments, scratch);
        EXPECT_EQ(result.Exit, c.Exit);
        EXPECT_NE((c.OnErr ? result.Err : result.Out).find(c.Expected), std::string::npos)
            << result.Out << result.Err;
    }
}
