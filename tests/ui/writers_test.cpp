// Tables as other programs write them: GDAL (and so QGIS) with its .cpg file
// in Windows-1251 and UTF-8, python3-dbf's dBASE III, Clipper and Visual
// FoxPro tables, shapelib's tools. Each is drilled in the window, and the
// writer's own reader and two others then find every record as it was but
// for LASTCHANGE and COUNT of the entry judged.

#include <QMessageBox>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/drillwindow/verbilostatic.h"
#include "tests/ui/uitest.h"

namespace {

const std::string Script = std::string(VERBILO_SOURCE_DIR) + "/tests/support/writer_tables.py";

// Runs the script; its output, or a failure with it.
std::string RunScript(const std::string& arguments, const std::string& folder)
{
    const std::string output = folder + "/script-output.txt";
    const std::string command =
        std::string(VERBILO_PYTHON) + " " + Script + " " + arguments + " > " + output + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(output);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(output);
    EXPECT_EQ(status, 0) << command << "\n" << text;
    return text;
}

std::string TodayDigits()
{
    const std::chrono::year_month_day today{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d%02u%02u", int(today.year()), unsigned(today.month()),
                  unsigned(today.day()));
    return digits;
}

class Writers : public TDrillTest {
protected:
    // The writer's table in the test's folder, and settings that name it.
    // "cat" has COUNT 3, so with a maximum count of 3 only the first entry is
    // due.
    void MakeWith(const std::string& kind, const std::string& databaseLines = "")
    {
        RunScript("make " + kind + " " + Dir.Path(), Dir.Path());
        testsupport::WriteTextFile(Ini, "[Database]\nFile Name=" + Table +
                                            "\nTopLeft Point=(40,50)\nMaximum Count=3\n" + databaseLines);
    }
    void Ready() { Key(0, Qt::Key_Return, Qt::ControlModifier); }
};

TEST_F(Writers, EachOpensJudgesRightAndChangesOnlyTheJudgedBookkeeping)
{
    const struct {
        const char* Kind;
        const char* Word;
        const char* First;
        const char* Second;
        unsigned CodePage;
        // The readers that read the table; python3-dbf cannot read GDAL's
        // blank dates (00000000), so only after the drill wrote over the one
        // there was.
        const char* Readers;
    } writers[] = {
        {"gdal-1251", "house", "дом", "жильё", 1251,
         "python3-dbf(after) python3-dbfread pgdbf gdal shapelib"},
        {"gdal-utf8", "house", "дом", "жильё", 65001,
         "python3-dbf(after) python3-dbfread pgdbf gdal shapelib"},
        {"db3", "house", "дом", "жильё", 1251, "python3-dbf python3-dbfread pgdbf gdal shapelib"},
        {"clp", "house", "дом", "жильё", 1251, "python3-dbf python3-dbfread pgdbf gdal shapelib"},
        {"vfp", "house", "дом", "жильё", 1251, "python3-dbf python3-dbfread pgdbf gdal shapelib"},
        {"shapelib", "bear", "Bär", "ours", 1252, "python3-dbf python3-dbfread pgdbf gdal shapelib"},
    };
    std::map<std::string, unsigned> widest;
    for (const auto& w : writers) {
        SCOPED_TRACE(w.Kind);
        for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
            std::filesystem::remove(entry.path());
        MakeWith(w.Kind);
        const std::string before = Dir.File("before.json");
        RunScript("snapshot " + Table + " " + before, Dir.Path());

        TMessageWatcher watcher;
        // A refused table fails the test instead of waiting in the dialog.
        TOptionsCanceller canceller;
        ASSERT_NO_THROW(Open());
        EXPECT_TRUE(watcher.Seen.empty());
        EXPECT_EQ(Window->CodePage().Number(), w.CodePage);
        EXPECT_EQ(Window->Database->TranslationCount(), 2u);
        EXPECT_EQ(Window->Database->DueCount(), 1u);
        widest[w.Kind] = Window->Database->WidestTranslation();
        EXPECT_EQ(Window->Display->Text(), std::string("Translate ") + w.Word);
        Type(0, QString::fromUtf8(w.First));
        Type(1, QString::fromUtf8(w.Second));
        Ready();
        EXPECT_EQ(Window->Drill.Right, 2u);
        Window.reset();

        const std::string after = Dir.File("after.json");
        RunScript("snapshot " + Table + " " + after, Dir.Path());
        EXPECT_EQ(RunScript("compare " + before + " " + after + " 0 " + TodayDigits() + " 1", Dir.Path()),
                  std::string("compared: ") + w.Readers + "\n");
    }
    // The same words in two code pages: the widths are of the decoded text,
    // not of the bytes.
    EXPECT_GT(widest["gdal-1251"], 0u);
    EXPECT_EQ(widest["gdal-utf8"], widest["gdal-1251"]);
}

TEST_F(Writers, WhatCannotBeDrilledIsRefusedWithWhatIsWrong)
{
    const struct {
        const char* Kind;
        const char* Message;
    } cases[] = {
        {"csv", "The database file is not a dBASE table.\nPlease specify the correct path."},
        {"memo", "Incorrect database file structure.\nThe translation fields must be character fields.\n"
                 "Please rebuild the database."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
            std::filesystem::remove(entry.path());
        MakeWith(c.Kind);
        TMessageWatcher watcher;
        TOptionsCanceller canceller;
        EXPECT_ANY_THROW(TVerbiloDlg window(IniFile));
        ASSERT_EQ(watcher.Seen.size(), 1u);
        EXPECT_EQ(watcher.Seen[0].Caption, "Database Problem");
        EXPECT_EQ(watcher.Seen[0].Text, c.Message);
        EXPECT_EQ(watcher.Seen[0].Icon, QMessageBox::Critical);
    }
}

TEST_F(Writers, TheSettingWinsOverTheCpgFile)
{
    MakeWith("gdal-1251", "Code Page=1252\n");
    Open();
    EXPECT_EQ(Window->CodePage().Number(), 1252u);
}

TEST_F(Writers, TheCpgFileBesideATableNamedRelativeToTheSettings)
{
    // "File Name" relative to the settings' folder, the program started in
    // another one: the .cpg is looked for beside the table all the same.
    MakeWith("gdal-utf8");
    testsupport::WriteTextFile(Ini,
                               "[Database]\nFile Name=" + std::filesystem::path(Table).filename().string() +
                                   "\nTopLeft Point=(40,50)\nMaximum Count=3\n");
    ASSERT_NE(std::filesystem::current_path(), std::filesystem::path(Dir.Path()));
    Open();
    EXPECT_EQ(Window->CodePage().Number(), 65001u);
}

TEST_F(Writers, Utf8BoxCountsBytesAndNeverCutsACharacter)
{
    // GDAL's UTF-8 table: 20 bytes a translation, so ten Cyrillic letters.
    MakeWith("gdal-utf8");
    Open();
    ASSERT_EQ(Window->CodePage().Number(), 65001u);
    ASSERT_EQ(AnswerTextSize, 21u);
    Type(0, QStringLiteral("абвгдеёжзийклм"));
    EXPECT_EQ(Shown(0), "абвгдеёжзи");
    EXPECT_EQ(Box(0).TextBytes().size(), 20u);
    // One byte left: a two-byte letter does not go in, a Latin one does.
    Edit(0).clear();
    Type(0, QStringLiteral("абвгдеёжзx"));
    Type(0, QStringLiteral("й"));
    Type(0, QStringLiteral("y"));
    EXPECT_EQ(Shown(0), "абвгдеёжзxy");
    EXPECT_EQ(Box(0).TextBytes().size(), 20u);
}

}  // namespace
