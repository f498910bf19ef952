// One code page per table, decided when it is opened from the path the
// table actually has: every way of naming the table (absolute, relative to
// the settings folder, "~/") and every source of the code page (the setting,
// the .cpg file, the language byte, the learner's language), each in a table
// made by a real tool, read alike by the drill window (question, judging,
// COUNT written), verbilo-db check and verbilo-db export, with the program
// started from another folder.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/drillwindow/verbilostatic.h"
#include "tests/ui/uitest.h"

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct TRun {
    int Exit = -1;
    std::string Out;
};

// A shell command in `folder`; what it printed, both streams.
TRun RunIn(const std::string& command, const std::string& folder)
{
    const std::string output = folder + "/.run-output";
    const int status =
        std::system(("cd " + Quote(folder) + " && " + command + " >" + Quote(output) + " 2>&1").c_str());
    std::ifstream in(output);
    TRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
             std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
    fs::remove(output);
    return run;
}

const std::string Tool = Quote(std::string(VERBILO_BINARY_DIR) + "/verbilo-db");
const std::string Python = Quote(VERBILO_PYTHON);
const std::string Writers = Quote(std::string(VERBILO_SOURCE_DIR) + "/tests/support/writer_tables.py");

// Sets an environment variable for as long as it lives.
class TEnvironment {
public:
    TEnvironment(const char* name, const char* value) : Name(name)
    {
        if (const char* old = std::getenv(name)) Old = old;
        Had = std::getenv(name) != nullptr;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~TEnvironment()
    {
        if (Had)
            setenv(Name, Old.c_str(), 1);
        else
            unsetenv(Name);
    }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    const char* Name;
    std::string Old;
    bool Had = false;
};

// The source of each cell: how the table is made, what decides its code
// page, and the first entry's word and translations.
struct TSource {
    const char* Name;
    // Makes tables/words.dbf in the folder given as $1 (sh -c).
    std::string Make;
    // The settings line it needs ("" for none).
    const char* Setting;
    unsigned CodePage;
    TCodePageSource Source;
    const char* Word;
    const char* First;
    const char* Second;
};

const std::string PythonDbf =
    Python + " -c \"import sys, dbf\n"
             "t = dbf.Table(sys.argv[1] + '/words.dbf', 'WORD C(20); T1 C(20); T2 C(20); LASTCHANGE D; COUNT "
             "N(2,0)', dbf_type='db3', codepage=sys.argv[2])\n"
             "t.open(dbf.READ_WRITE)\n"
             "t.append((sys.argv[3], sys.argv[4], sys.argv[5], None, None))\n"
             "t.append(('cat', 'x', '', None, 5))\n"
             "if len(sys.argv) > 6: t.codepage = dbf.CodePage(sys.argv[6])\n"
             "t.close()\" tables";

const TSource Sources[] = {
    // GDAL's UTF-8 table whose .cpg was left behind: only the setting says
    // UTF-8; the learner's language would say 1251.
    {"setting", Python + " " + Writers + " make gdal-utf8 tables && rm tables/words.cpg", "Code Page=65001\n",
     65001, TCodePageSource::Setting, "house", "дом", "жильё"},
    // GDAL (and so QGIS) with its .cpg file.
    {".cpg by GDAL", Python + " " + Writers + " make gdal-utf8 tables", "", 65001,
     TCodePageSource::CodePageFile, "house", "дом", "жильё"},
    // verbilo-db import writes the .cpg file of a UTF-8 table.
    {".cpg by verbilo-db import",
     "printf 'WORD,T1,T2,LASTCHANGE,COUNT\\nhouse,дом,жильё,,\\ncat,x,,2024-03-01,5\\n' > words.csv && " +
         Tool + " import words.csv tables/words.dbf --codepage 65001",
     "", 65001, TCodePageSource::CodePageFile, "house", "дом", "жильё"},
    // python3-dbf names Windows-1252 in the language byte; the learner's
    // language (Russian) would say 1251 and show "BДr".
    {"language byte", PythonDbf + " cp1252 bear Bär ours", "", 1252, TCodePageSource::LanguageDriver, "bear",
     "Bär", "ours"},
    // python3-dbf's Windows-1251 table relabelled as plain ASCII: nothing
    // but the learner's language names its code page.
    {"learner's language", PythonDbf + " cp1251 house дом жильё ascii", "", 1251, TCodePageSource::Locale,
     "house", "дом", "жильё"},
};

// How "File Name" names the table, and how a user types it for verbilo-db.
struct TPathForm {
    const char* Name;
    // "File Name" in the settings file in `dir`, the settings folder.
    std::string (*Setting)(const std::string& dir);
    // The table argument of verbilo-db, and the folder it is run in.
    std::string (*Argument)(const std::string& dir);
    bool RunInSettingsFolder;
};

const TPathForm PathForms[] = {
    {"absolute", [](const std::string& dir) { return dir + "/tables/words.dbf"; },
     [](const std::string& dir) { return Quote(dir + "/tables/words.dbf"); }, false},
    {"relative to the settings folder", [](const std::string&) { return std::string("tables/words.dbf"); },
     [](const std::string&) { return std::string("tables/words.dbf"); }, true},
    {"~/", [](const std::string&) { return std::string("~/tables/words.dbf"); },
     [](const std::string&) { return std::string("~/tables/words.dbf"); }, false},
};

class CodePageDecision : public TDrillTest {
protected:
    // COUNT of the first record, as the file holds it.
    std::string FirstCount(const std::string& table)
    {
        const std::string bytes = testsupport::ReadAll(table);
        if (bytes.size() < 32) return {};
        const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        const std::size_t header = at(8) | at(9) << 8;
        const std::size_t record = at(10) | at(11) << 8;
        return bytes.substr(header + record - 2, 2);
    }

    testsupport::TTempDir Elsewhere;
};

TEST_F(CodePageDecision, EveryPathFormAndSourceReadAlikeByWindowCheckAndExport)
{
    // The learner's language as a desktop with a Russian interface and an
    // English locale gives it; both programs take "ru" from it.
    const TEnvironment language("LANGUAGE", "ru");
    const TEnvironment lang("LANG", "en_US.UTF-8");
    const TEnvironment all("LC_ALL", nullptr);
    const TEnvironment messages("LC_MESSAGES", nullptr);
    const TEnvironment home("HOME", Dir.Path().c_str());
    // verbilo-db export takes "Code Page" from the program's settings file:
    // here the one of the XDG folder, the same text as the window's.
    const TEnvironment config("XDG_CONFIG_HOME", (Dir.Path() + "/config").c_str());
    ASSERT_FALSE(fs::exists(std::string(VERBILO_BINARY_DIR) + "/verbilo.ini"))
        << "a settings file beside the built program would be export's";
    const fs::path started = fs::current_path();
    fs::current_path(Elsewhere.Path());

    for (const TSource& source : Sources)
        for (const TPathForm& form : PathForms) {
            SCOPED_TRACE(std::string(source.Name) + ", " + form.Name);
            fs::remove_all(Dir.File("tables"));
            fs::create_directories(Dir.File("tables"));
            fs::create_directories(Dir.File("config/verbilo"));
            const TRun made = RunIn(source.Make, Dir.Path());
            ASSERT_EQ(made.Exit, 0) << made.Out;
            const std::string settings = "[Database]\nFile Name=" + form.Setting(Dir.Path()) +
                                         "\nTopLeft Point=(40,50)\nMaximum Count=3\n" + source.Setting;
            testsupport::WriteTextFile(Ini, settings);
            testsupport::WriteTextFile(Dir.File("config/verbilo/verbilo.ini"), settings);

            // The window: the question and the translations as they are,
            // the right answer judged right and its COUNT written.
            {
                TMessageWatcher watcher;
                TOptionsCanceller canceller;
                ASSERT_NO_THROW(Open());
                EXPECT_TRUE(watcher.Seen.empty());
                EXPECT_EQ(Window->Database->CodePage().Number, source.CodePage);
                EXPECT_EQ(Window->Database->CodePage().Source, source.Source);
                EXPECT_EQ(Window->CodePage().Number(), source.CodePage);
                EXPECT_EQ(Window->Display->Text(), std::string("Translate ") + source.Word);
                Type(0, QString::fromUtf8(source.First));
                Type(1, QString::fromUtf8(source.Second));
                Key(0, Qt::Key_Return, Qt::ControlModifier);
                EXPECT_EQ(Window->Drill.Right, 2u);
                EXPECT_EQ(Shown(0), source.First);
                Window.reset();
                EXPECT_EQ(FirstCount(Dir.File("tables/words.dbf")), " 1");
            }

            // verbilo-db check names the same code page and what chose it.
            const std::string folder = form.RunInSettingsFolder ? Dir.Path() : Elsewhere.Path();
            const TRun checked =
                RunIn(Tool + " check " + form.Argument(Dir.Path()) + " --settings " + Quote(Ini), folder);
            EXPECT_EQ(checked.Exit, 0) << checked.Out;
            const std::string line = "Code page: " + std::to_string(source.CodePage) +
                                     (source.CodePage == Utf8CodePage ? " (UTF-8)" : "") + ", chosen by " +
                                     CodePageSourceName(source.Source);
            EXPECT_NE(checked.Out.find(line), std::string::npos) << checked.Out;

            // verbilo-db export writes the texts as they are.
            const TRun exported = RunIn(Tool + " export " + form.Argument(Dir.Path()) + " " +
                                            Quote(Dir.File("out.csv")) + " --force",
                                        folder);
            EXPECT_EQ(exported.Exit, 0) << exported.Out;
            EXPECT_NE(exported.Out.find("from code page " + std::to_string(source.CodePage)),
                      std::string::npos)
                << exported.Out;
            const std::string csv = testsupport::ReadAll(Dir.File("out.csv"));
            EXPECT_NE(csv.find(std::string(source.Word) + "," + source.First + "," + source.Second),
                      std::string::npos)
                << csv;
        }
    fs::current_path(started);
}

TEST_F(CodePageDecision, AMultiByteCodePageIsRefusedByNameEverywhere)
{
    const TEnvironment home("HOME", Dir.Path().c_str());
    const TEnvironment config("XDG_CONFIG_HOME", (Dir.Path() + "/config").c_str());
    fs::create_directories(Dir.File("tables"));
    ASSERT_EQ(RunIn(Python + " " + Writers + " make gdal-utf8 tables", Dir.Path()).Exit, 0);
    testsupport::WriteTextFile(Dir.File("tables/words.cpg"), "CP936\n");
    testsupport::WriteTextFile(Ini, "[Database]\nFile Name=tables/words.dbf\n");
    const std::string message = "The table's code page 936 (chosen by the .cpg file " +
                                Dir.File("tables/words.cpg") +
                                ") stores characters in more than one byte, which Verbilo cannot read.";
    const std::string remedy = "Please save the table in a single-byte code page such as 1251 or 1252, or in "
                               "UTF-8 (65001), or set \"Code Page\" to the one it is in.";
    {
        TMessageWatcher watcher;
        TOptionsCanceller canceller;
        EXPECT_ANY_THROW(TVerbiloDlg window(IniFile));
        ASSERT_EQ(watcher.Seen.size(), 1u);
        EXPECT_EQ(watcher.Seen[0].Caption, "Database Problem");
        EXPECT_EQ(watcher.Seen[0].Text.toStdString(), message + "\n" + remedy);
    }
    const TRun checked = RunIn(Tool + " check tables/words.dbf --settings " + Quote(Ini), Dir.Path());
    EXPECT_EQ(checked.Exit, 1);
    EXPECT_NE(checked.Out.find(message + "\n" + remedy), std::string::npos) << checked.Out;
    const TRun exported = RunIn(Tool + " export tables/words.dbf out.csv", Dir.Path());
    EXPECT_EQ(exported.Exit, 1);
    EXPECT_NE(exported.Out.find(message), std::string::npos) << exported.Out;
    EXPECT_FALSE(fs::exists(Dir.File("out.csv")));
    // Asked for on the command line, such a code page is refused too.
    testsupport::WriteTextFile(Dir.File("tables/words.cpg"), "UTF-8\n");
    const TRun asked = RunIn(Tool + " export tables/words.dbf out.csv --codepage 950", Dir.Path());
    EXPECT_EQ(asked.Exit, 1);
    EXPECT_NE(asked.Out.find("--codepage 950 stores characters in more than one byte"), std::string::npos)
        << asked.Out;
    EXPECT_FALSE(fs::exists(Dir.File("out.csv")));
    testsupport::WriteTextFile(Dir.File("tables/words.cpg"), "CP936\n");
    // The setting names the page the table is in: it is read.
    testsupport::WriteTextFile(Ini, "[Database]\nFile Name=tables/words.dbf\nCode Page=UTF-8\n");
    TMessageWatcher watcher;
    TOptionsCanceller canceller;
    ASSERT_NO_THROW(Open());
    EXPECT_TRUE(watcher.Seen.empty());
    EXPECT_EQ(Window->CodePage().Number(), Utf8CodePage);
}

}  // namespace
