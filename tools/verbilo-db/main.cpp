// verbilo-db: checks word tables by the program's own rules, makes new ones
// from CSV files, KVTML vocabularies and exported notes, and writes a table's
// words and progress out again, for people who keep their words elsewhere.

#include <QCommandLineParser>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/settingspath.h"
#include "tools/verbilo-db/checkcommand.h"
#include "tools/verbilo-db/exportcommand.h"
#include "tools/verbilo-db/importcommand.h"

namespace {

// Goes to standard output when --help or -h stands before the command, and through UsageError to
// standard error when no command is given, the command is unknown or Qt's parser refuses an
// option. Mistakes in a known command's arguments bring that command's own text below.
const char* const Usage = "verbilo-db: check, make and export Verbilo word tables\n"
                          "\n"
                          "Usage:\n"
                          "  verbilo-db check TABLE [--settings FILE]\n"
                          "  verbilo-db import CSV TABLE [--codepage N] [--force]\n"
                          "  verbilo-db import FILE.kvtml TABLE [--word ID] [--translation ID]...\n"
                          "                    [--third ID] [--codepage N] [--force]\n"
                          "  verbilo-db import --list FILE.kvtml\n"
                          "  verbilo-db import NOTES.txt TABLE [--codepage N] [--force]\n"
                          "  verbilo-db export TABLE OUT.csv|OUT.kvtml [--codepage N] [--deleted] [--force]\n"
                          "  verbilo-db --help | verbilo-db check --help | verbilo-db import --help\n"
                          "  verbilo-db export --help | verbilo-db --version\n"
                          "\n"
                          "Coming from Parley, KWordQuiz or Anki, with your progress:\n"
                          "  verbilo-db import --list de.kvtml\n"
                          "  verbilo-db import de.kvtml de.dbf --word 0 --translation 1 --codepage 1252\n"
                          "  verbilo-db import notes.txt notes.dbf --codepage 1252\n"
                          "Going back, or to a spreadsheet:\n"
                          "  verbilo-db export de.dbf de.kvtml\n"
                          "  verbilo-db export de.dbf de.csv\n";

// Shown for check --help and after each mistake Check finds in its arguments. An option named here
// must also stand in the list Check gives to Parse, or it is refused as unknown.
const char* const CheckUsage = "Usage: verbilo-db check TABLE [--settings FILE]\n"
                               "\n"
                               "Opens the dBASE table TABLE the way Verbilo does. When Verbilo would refuse\n"
                               "it, prints Verbilo's message and exits with status 1. Otherwise prints the\n"
                               "number of records, live and deleted ones, learned ones, those due today and\n"
                               "those resting, and the number of entries for every COUNT value, and which\n"
                               "code page the table is read in and what chose it.\n"
                               "\n"
                               "  --settings FILE  take the maximum count and the age rules from FILE; by\n"
                               "                   default from Verbilo's own settings file: verbilo.ini\n"
                               "                   beside the program when it exists, else\n"
                               "                   $XDG_CONFIG_HOME/verbilo/verbilo.ini\n"
                               "                   (~/.config/verbilo/verbilo.ini)\n"
                               "\n"
                               "Nothing is written, neither to the table nor to the settings.\n";

// An option described here works only when Import lists it for Parse, as one with a value or as a
// flag, and its loop over the options takes it up. The largest code page named, 65001, lies within
// the 65535 that CodePageOption lets through.
const char* const ImportUsage =
    "Usage: verbilo-db import CSV TABLE [--codepage N] [--force]\n"
    "       verbilo-db import FILE.kvtml TABLE [--word ID] [--translation ID]...\n"
    "                         [--third ID] [--codepage N] [--force]\n"
    "       verbilo-db import --list FILE.kvtml\n"
    "       verbilo-db import NOTES.txt TABLE [--codepage N] [--force]\n"
    "\n"
    "Makes the new dBASE III table TABLE from a file of words: CSV, a KVTML 2\n"
    "vocabulary (.kvtml) or notes exported as plain text (.txt). The fields are\n"
    "as wide as their longest value in the table's code page, all translation\n"
    "fields as wide as the longest translation; LASTCHANGE and COUNT follow.\n"
    "\n"
    "CSV (UTF-8): the first line names the columns: WORD, then any of PART,\n"
    "TRANSCRIPT and THIRDLANG, then one or more translation columns (names of\n"
    "up to 10 letters, digits or _, such as TRANS1), and if you like LASTCHANGE\n"
    "(a date such as 2024-03-05), COUNT (-9 to 99) and DELETED (a mark such as\n"
    "* for a deleted record), as verbilo-db export writes them; without them\n"
    "every word is new. Each further line is one word; a cell that starts\n"
    "with an apostrophe before =, +, -, @, a tab or a carriage return loses that\n"
    "apostrophe (the export writes it so that spreadsheets show text):\n"
    "\n"
    "  WORD,PART,TRANSCRIPT,TRANS1,TRANS2\n"
    "  house,noun,[haus],house-in-your-language,building-in-your-language\n"
    "\n"
    "KVTML 2 (.kvtml, the files of Parley and KWordQuiz): the texts of one\n"
    "language become the word, those of another the translation; by default the\n"
    "first language is the word and the second the translation. A file that\n"
    "verbilo-db export wrote comes back as the table it was, with every field,\n"
    "every record (deactivated entries as deleted ones), every text exactly and\n"
    "its code page, unless you choose languages.\n"
    "\n"
    "  --list            print the languages of FILE.kvtml with their ids\n"
    "  --word ID         the language of the word\n"
    "  --translation ID  the language of the translation; given again, each\n"
    "                    one more translation field (TRANS1, TRANS2, ...)\n"
    "  --third ID        a language for the THIRDLANG field\n"
    "\n"
    "An entry's word type (noun, verb, ...) fills PART and the word's\n"
    "pronunciation TRANSCRIPT. Entries without the word or without any\n"
    "translation, and deactivated ones, are left out.\n"
    "\n"
    "Your progress comes along. A KVTML file keeps, for each direction of an\n"
    "entry, a grade from 0 (not practised yet) to 7 and the date it was last\n"
    "practised. The grade of the direction you will drill, word -> (first)\n"
    "translation, becomes COUNT and its date LASTCHANGE. COUNT is the number of\n"
    "right answers in a row; a grade rises one level with each right answer and\n"
    "falls back with a wrong one, so grade n becomes COUNT n, and Verbilo's age\n"
    "rules rest your well-known words as they did. A grade stops at 7: an entry\n"
    "at 7 that was never answered wrong in that direction gets its number of\n"
    "answers as COUNT (at most 99). Entries without a grade are new words. The\n"
    "grade is taken from the first translation that has one: the one asked from\n"
    "the word's language, else one that names no language (Parley 22 writes\n"
    "them so). Parley's pregrade, the steps of a word's first learning before\n"
    "its grade rises, becomes nothing: a word at grade 0 comes with COUNT 0 and\n"
    "its date, whatever its pregrade, and is asked again at once.\n"
    "\n"
    "Notes exported as plain text (Anki's \"Notes in Plain Text\", .txt): the\n"
    "header lines such as #separator:tab and #html:true are read, and the\n"
    "columns they give to the note's id, type, deck and tags are left out. Of\n"
    "each note the first field is the word and the next ones are translations\n"
    "(TRANS1, TRANS2, ...). HTML becomes text: tags are dropped, a line break\n"
    "is a blank, entities such as &amp; are decoded, and [sound:...] references\n"
    "are dropped. Notes without a word or any translation are left out.\n"
    "\n"
    "  --codepage N  the code page of the table: 1251 (Cyrillic), 1250, 1252,\n"
    "                1253, 1254, 437, 850, 866 or 65001 (UTF-8, for tables that\n"
    "                mix scripts or hold IPA transcriptions). By default the one\n"
    "                a KVTML file of verbilo-db export names, else 1251 when it\n"
    "                holds every text, else 65001\n"
    "  --force       replace TABLE when it exists (it may hold your progress)\n"
    "\n"
    "The code page is also written beside TABLE in a file of its name with the\n"
    "extension .cpg (\"CP1251\", \"UTF-8\"), as GDAL and QGIS write it.\n"
    "\n"
    "A value the code page cannot hold is an error naming its line (in KVTML,\n"
    "its entry) and its column (in KVTML, its language); no table is made then.\n"
    "Nor is one over dBASE's limits (255 fields), nor one named like a code-page\n"
    "file (.cpg). Control characters are kept; a NUL, which ends a text, is not.\n"
    "\n"
    "Coming from Parley, KWordQuiz or Anki:\n"
    "\n"
    "  verbilo-db import --list de.kvtml\n"
    "  verbilo-db import de.kvtml de.dbf --word 0 --translation 1 --codepage 1252\n"
    "  verbilo-db import notes.txt notes.dbf --codepage 1252\n";

// Unlike check, export has no --settings option: the settings file spoken of under --codepage is
// the one ProgramSettingsPath finds. The extensions named here have to agree with what
// IsExportPath accepts.
const char* const ExportUsage =
    "Usage: verbilo-db export TABLE OUT.csv [--codepage N] [--deleted] [--force]\n"
    "       verbilo-db export TABLE OUT.kvtml [--codepage N] [--deleted] [--force]\n"
    "\n"
    "Writes the words and the progress of the table TABLE, which must be a table\n"
    "Verbilo opens, to OUT: as CSV or as KVTML 2, by the extension of OUT.\n"
    "Deleted records are left out.\n"
    "\n"
    "OUT.csv: UTF-8, a header row with the field names (the first column named\n"
    "WORD), then one row per record; LASTCHANGE as a date such as 2024-03-05 and\n"
    "COUNT as a number, each empty where the table's field is blank; with\n"
    "--deleted a last column DELETED marks deleted records with *. Control\n"
    "characters stand in their cells as they are. A text that starts with =, +,\n"
    "-, @, a tab or a carriage return gets an apostrophe in front, so that a\n"
    "spreadsheet shows it as text instead of computing it.\n"
    "verbilo-db import gives back the same table from it.\n"
    "\n"
    "OUT.kvtml: language 0 is the word, languages 1, 2, ... are the translation\n"
    "fields (named after them), THIRDLANG comes last. PART becomes the word type\n"
    "and TRANSCRIPT the word's pronunciation. COUNT and LASTCHANGE become the\n"
    "grade and date of each direction word -> translation: the grade is COUNT\n"
    "(at most 7) with COUNT answers, none of them wrong; a word whose last\n"
    "answer was wrong (COUNT 0 or blank, with a date) has grade 0 and one wrong\n"
    "answer. Control characters show as their pictures (U+2409 for a tab), blanks\n"
    "at the ends as U+2420; where the file cannot say a text, COUNT or LASTCHANGE\n"
    "as the table has it, an element <verbilo-exact> of the entry keeps it, which\n"
    "other programs pass over. verbilo-db import with no options gives back the\n"
    "same table, and takes what Parley changed since (a text, a grade) from the\n"
    "file's own elements.\n"
    "A record holding a byte that is no character of its code page (or half a\n"
    "UTF-8 character) is refused by its number before anything is written.\n"
    "\n"
    "  --codepage N  the code page of the table's text; by default the one\n"
    "                Verbilo reads it in: the setting \"Code Page\" of Verbilo's\n"
    "                settings file (as for check), the table's\n"
    "                .cpg file, its header, else the one of your language\n"
    "  --deleted     write deleted records too (in KVTML as deactivated entries)\n"
    "  --force       replace OUT when it exists\n"
    "\n"
    "Going to Parley or KWordQuiz, or to a spreadsheet:\n"
    "\n"
    "  verbilo-db export de.dbf de.kvtml\n"
    "  verbilo-db export de.dbf de.csv\n";

// Returns the exit status so that a caller can report and leave in one statement. Status 2 tells a
// wrong command line from the 1 that check gives for a refused table.
int UsageError(const std::string& problem, const char* usage)
{
    // Standard error keeps the complaint and the usage text out of an output that is piped or
    // redirected to a file.
    std::cerr << "verbilo-db: " << problem << "\n\n" << usage;
    return 2;
}

// Needed beside Qt's own help option because that one is read only before the command. Without it
// "check -h" would count -h as a TABLE, since Parse takes a single dash for a positional argument.
bool IsHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

// The settings file of the Verbilo program installed or built beside this
// tool: the program's own rule applied to the program's path.
std::string ProgramSettingsPath(const char* argv0)
{
    const TSettingsEnvironment env = TSettingsEnvironment::System();
    // argv[0] may be missing when a process is started with an empty argument list; the tool's
    // plain name then stands in for it.
    const std::string tool = ProgramPath(argv0 ? argv0 : "verbilo-db", env);
    // Everything up to and including the last slash is kept: "/opt/x/verbilo-db" has it at 6, so
    // substr(0, 7) gives "/opt/x/" and the program becomes "/opt/x/verbilo". A path without a
    // slash gives the bare name "verbilo".
    const std::size_t slash = tool.rfind('/');
    const std::string program =
        (slash == std::string::npos ? std::string() : tool.substr(0, slash + 1)) + "verbilo";
    // Shown to the user: "/opt/x/./verbilo.ini" reads better without "./".
    return std::filesystem::path(SettingsFilePath(program, env)).lexically_normal().string();
}

// Splits the arguments after the command into positional ones and the
// values of the named options; false (with a message) on anything else.
bool Parse(const std::vector<std::string>& arguments, const std::vector<std::string>& valued,
           const std::vector<std::string>& flags, std::vector<std::string>& positional,
           std::vector<std::pair<std::string, std::string>>& options, std::string& problem)
{
    // The index is moved inside the loop too: an option that takes the following argument as its
    // value steps over it, so that it is not read again as a positional one.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "--" is an ordinary positional argument here and does not end the options: a
        // --force after it is still a flag. Words with one dash, such as "-x", land here as well
        // and are caught by the callers only through the number of positional arguments.
        if (!argument.starts_with("--") || argument == "--") {
            positional.push_back(argument);
            continue;
        }
        // Only the first equals sign divides: "--settings=a=b.ini" gives the name "--settings" and
        // the value "a=b.ini". Without one, find returns npos and substr(0, npos) makes the whole
        // argument the name.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        bool known = false;
        for (const std::string& option : valued)
            if (name == option) {
                known = true;
                // The value is either the rest after the equals sign, which may be empty, or the
                // next argument whatever it looks like: "--word --third" makes "--third" the
                // language of the word. A value that begins with two dashes can therefore be given
                // both ways.
                if (equals != std::string::npos)
                    options.emplace_back(name, argument.substr(equals + 1));
                else if (i + 1 < arguments.size())
                    options.emplace_back(name, arguments[++i]);
                else {
                    // Reached only when the option is the last argument and has no equals sign.
                    // What was collected so far stays in the output vectors, so a caller must not
                    // use them after false.
                    problem = name + " needs a value";
                    return false;
                }
            }
        // Flags are compared with the whole argument rather than with the name, so "--force=yes"
        // matches none of them and is reported as unknown.
        for (const std::string& flag : flags)
            if (argument == flag) {
                known = true;
                // The empty value only fills the pair; callers go by the name. Flags and valued
                // options share one list, which keeps them in the order given.
                options.emplace_back(flag, "");
            }
        if (!known) {
            problem = "unknown option " + argument;
            return false;
        }
    }
    return true;
}

// Takes the arguments after the command. What RunCheck returns becomes the exit status of the
// process, while mistakes in the arguments end in UsageError before any table is looked at.
int Check(const std::vector<std::string>& arguments, const char* argv0)
{
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    std::string problem;
    if (!Parse(arguments, {"--settings"}, {}, positional, options, problem))
        return UsageError(problem, CheckUsage);
    // Also catches a mistyped short option: "check t.dbf -s" has two positional arguments.
    if (positional.size() != 1) return UsageError("check needs exactly one TABLE", CheckUsage);
    TCheckRequest request{positional[0], {}};
    // Parse lets no option but --settings through here, so the name need not be looked at. Given
    // more than once, the last one counts.
    for (const auto& [name, value] : options) request.SettingsPath = value;
    // An empty path means that none was chosen, so "--settings=" falls back to the program's
    // settings file just as leaving the option out does.
    if (request.SettingsPath.empty()) request.SettingsPath = ProgramSettingsPath(argv0);
    return RunCheck(request, std::cout, std::cerr);
}

// Reads a whole decimal number up to 65535 and leaves codePage as it was on failure. Zero passes,
// so the callers have to refuse it themselves; whether a code page of that number is supported is
// not decided here either.
bool CodePageOption(const std::string& value, unsigned& codePage)
{
    char* end = nullptr;
    const unsigned long number = std::strtoul(value.c_str(), &end, 10);
    // Each test covers a case the others miss. For an empty value strtoul stops at once on the
    // closing NUL, which looks like a complete number; "1251x" leaves end on the x; and a number
    // too large for unsigned long comes back as its maximum, as "-1" does by wrapping round, both
    // above 65535.
    if (value.empty() || *end != '\0' || number > 65535) return false;
    codePage = static_cast<unsigned>(number);
    return true;
}

// Serves two forms of the command: --list with one file, and the making of a table from a source.
// Both fill the same request and end in RunImport, so the checks on the number of arguments have
// to know first which form was asked for.
int Import(const std::vector<std::string>& arguments)
{
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    std::string problem;
    // The first list holds the options that take a value, the second the flags. Moving a name from
    // one to the other changes whether the argument after it is swallowed as a value.
    if (!Parse(arguments, {"--codepage", "--word", "--translation", "--third"}, {"--force", "--list"},
               positional, options, problem))
        return UsageError(problem, ImportUsage);
    TImportRequest request;
    // Remembers that a language was chosen at all. The check against the source's kind has to wait
    // until the positional arguments have been counted.
    bool languages = false;
    // Repeating --translation adds a further language in the order given, whereas a second --word,
    // --third or --codepage replaces the first. The last branch needs no name of its own: Parse
    // has let only --codepage through besides those tested before it.
    for (const auto& [name, value] : options) {
        if (name == "--force")
            request.Force = true;
        else if (name == "--list")
            request.List = true;
        else if (name == "--word")
            request.Languages.Word = value;
        else if (name == "--translation")
            request.Languages.Translations.push_back(value);
        else if (name == "--third")
            request.Languages.Third = value;
        else if (!CodePageOption(value, request.CodePage) || request.CodePage == 0)
            return UsageError("--codepage needs a code page number such as 1251", ImportUsage);
        // Once true it stays true, so a --force after "--word 0" does not undo it.
        languages = languages || name == "--word" || name == "--translation" || name == "--third";
    }
    // Handled before the demand for two positional arguments, since a listing names no table.
    // TablePath is left unset on this way, and a --force or a chosen language given along with
    // --list brings no complaint from here.
    if (request.List) {
        if (positional.size() != 1 || !IsKvtmlPath(positional[0]))
            return UsageError("--list needs exactly one .kvtml file", ImportUsage);
        request.SourcePath = positional[0];
        return RunImport(request, std::cout, std::cerr);
    }
    if (positional.size() != 2)
        return UsageError(
            "import needs a CSV file and a TABLE (or a .kvtml or .txt file in place of the CSV)",
            ImportUsage);
    request.SourcePath = positional[0];
    request.TablePath = positional[1];
    // Columns of a CSV or notes file have no language ids to choose by, so a choice is refused
    // rather than silently dropped. The test goes by the path alone, before the source is opened.
    if (languages && !IsKvtmlPath(request.SourcePath))
        return UsageError("--word, --translation and --third choose languages of a .kvtml file", ImportUsage);
    return RunImport(request, std::cout, std::cerr);
}

// Checks the number of arguments, then the options, then the extension of OUT, and reports only
// the first mistake found. No file is written before all three have passed.
int Export(const std::vector<std::string>& arguments, const char* argv0)
{
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    std::string problem;
    if (!Parse(arguments, {"--codepage"}, {"--deleted", "--force"}, positional, options, problem))
        return UsageError(problem, ExportUsage);
    if (positional.size() != 2)
        return UsageError("export needs a TABLE and an OUT file ending in .csv or .kvtml", ExportUsage);
    // The order of the two matters: the table to read comes first and the file to write second.
    TExportRequest request{positional[0], positional[1]};
    // As in Import, the last branch can only be --codepage, and the zero that CodePageOption lets
    // pass is refused with the same message as a value that is no number.
    for (const auto& [name, value] : options) {
        if (name == "--deleted")
            request.Deleted = true;
        else if (name == "--force")
            request.Force = true;
        else if (!CodePageOption(value, request.CodePage) || request.CodePage == 0)
            return UsageError("--codepage needs a code page number such as 1251", ExportUsage);
    }
    // The extension chooses the format, so another one is a mistake in the command line and not
    // something to guess at.
    if (!IsExportPath(request.OutPath))
        return UsageError(request.OutPath + " must end in .csv or .kvtml", ExportUsage);
    // Set even when --codepage is given; which of the two decides is left to RunExport.
    request.SettingsPath = ProgramSettingsPath(argv0);
    return RunExport(request, std::cout, std::cerr);
}

}  // namespace

// Works in two stages: Qt's parser reads the tool's own options up to the command, then the
// command's function reads the rest with Parse. The exit status is 0 for help and version, 2 for a
// wrong command line, and otherwise what the command returns.
int main(int argc, char** argv)
{
    // Skips the program's name. With argc 0 both ends of the range are argv itself, and the vector
    // is empty instead of starting past its end.
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // The tool's own options (--help, --version) come before the command;
    // from the command on, every argument is the command's, read below by
    // its own rules and as the bytes given (file names in any encoding).
    QCommandLineParser parser;
    // Without this mode Qt would go on looking for options after the command and refuse "check
    // t.dbf --settings f.ini", because --settings is not known to it.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // QCommandLineParser takes the first string for the program's name and skips it, so one has to
    // stand there although arguments no longer holds it.
    QStringList texts{QStringLiteral("verbilo-db")};
    // These converted copies serve Qt's parser alone. Bytes that are not valid in the local
    // encoding may be lost in them, which is why the commands get their file names from arguments.
    for (const std::string& argument : arguments)
        texts << QString::fromLocal8Bit(argument.data(), static_cast<qsizetype>(argument.size()));
    // parse, unlike process, returns false on an unknown option instead of ending the program, so
    // the message and the status stay those of UsageError.
    if (!parser.parse(texts)) return UsageError(parser.errorText().toStdString(), Usage);
    // Asked before help, so "-h -v" prints the version.
    if (parser.isSet(version)) {
        std::cout << "verbilo-db " << VERBILO_VERSION << '\n';
        return 0;
    }
    if (parser.isSet(help)) {
        std::cout << Usage;
        return 0;
    }
    // What Qt counts as positional is the tail of the arguments beginning with the command, so the
    // difference is the command's index. For "-- check t.dbf" there are 3 arguments and 2
    // positional ones, hence 1; for "check t.dbf" it is 0.
    const std::size_t commandAt =
        arguments.size() - static_cast<std::size_t>(parser.positionalArguments().size());
    arguments.erase(arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(commandAt));
    if (arguments.empty()) return UsageError("no command given", Usage);
    // A copy, not a reference: the erase after it moves the other arguments down into the first
    // place.
    const std::string command = arguments.front();
    arguments.erase(arguments.begin());
    // Looked for in all arguments before the command reads any, so help is shown even when the
    // others are wrong. It also wins where -h was meant as an option's value or as a file name;
    // "./-h" names such a file.
    for (const std::string& argument : arguments)
        if (IsHelp(argument)) {
            // An unknown command followed by --help gets the general text and status 0, not the
            // complaint at the end.
            std::cout << (command == "check"    ? CheckUsage
                          : command == "import" ? ImportUsage
                          : command == "export" ? ExportUsage
                                                : Usage);
            return 0;
        }
    if (command == "check") return Check(arguments, argc > 0 ? argv[0] : nullptr);
    if (command == "import") return Import(arguments);
    if (command == "export") return Export(arguments, argv[0]);
    return UsageError("unknown command " + command, Usage);
}
