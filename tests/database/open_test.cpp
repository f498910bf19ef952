// Opening the word table: the open loop, the structure checks with their
// messages, and the scan that counts due records and collects the answers.

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "database/dbfheader.h"
#include "tests/database/dbtest.h"

using testsupport::TRow;

namespace {

constexpr const char* CannotOpen = "Cannot open database file.\r\nPlease specify the correct path.";
constexpr const char* NoRecords =
    "There are no records in the database.\r\nPlease add some records and try again.";
constexpr const char* LengthsDiffer =
    "Incorrect database file structure.\r\nTranslation fields' lengths are not the same.\r\n"
    "Please rebuild the database.";
constexpr const char* NoLastChange =
    "Incorrect database file structure.\r\nLASTCHANGE field not found.\r\nPlease rebuild the database.";
constexpr const char* NoCount =
    "Incorrect database file structure.\r\nCOUNT field not found.\r\nPlease rebuild the database.";
constexpr const char* BadSize = "Database size or header is incorrect.\r\nPlease rebuild the database.";
constexpr const char* TooFewFields =
    "Incorrect database file structure.\r\nThe word, LASTCHANGE and COUNT fields are required.\r\n"
    "Please rebuild the database.";
constexpr const char* NoTranslation =
    "Incorrect database file structure.\r\nTranslation field not found.\r\nPlease rebuild the database.";
constexpr const char* BadLastChangeWidth =
    "Incorrect database file structure.\r\nLASTCHANGE field must be 8 characters wide.\r\n"
    "Please rebuild the database.";
constexpr const char* BadCountWidth =
    "Incorrect database file structure.\r\nCOUNT field must be 2 characters wide.\r\n"
    "Please rebuild the database.";
constexpr const char* BadRecordLength =
    "Incorrect database file structure.\r\nRecord length does not match the fields.\r\n"
    "Please rebuild the database.";

constexpr const char* NotATable =
    "The database file is not a dBASE table.\r\nPlease specify the correct path.";
constexpr const char* NotCharacter =
    "Incorrect database file structure.\r\nThe translation fields must be character fields.\r\n"
    "Please rebuild the database.";

std::string Word16(unsigned value) { return {char(value & 0xff), char(value >> 8)}; }

}  // namespace

class OpenTest : public TDbTest {};

TEST_F(OpenTest, SoundTableOpensAndScans)
{
    MakeTable(PlainFields, {{{"house", "Haus", "maison"}}, {{"cat", "Katze", ""}}});
    auto db = OpenTable();
    ASSERT_TRUE(db->IsOpen());
    EXPECT_TRUE(Host.Problems.empty());
    EXPECT_EQ(Host.Calls, (std::vector<std::string>{"Shift", "BeginWait", "EndWait"}));
    EXPECT_EQ(db->RecordCount(), 2u);
    EXPECT_EQ(db->TranslationCount(), 2u);
    EXPECT_EQ(db->Layout().TranslationLength, 10u);
    EXPECT_EQ(db->Layout().WordLength, 12u);
    EXPECT_EQ(db->Layout().HeaderLength, 32u + 5 * 32 + 1);
    EXPECT_EQ(db->Layout().RecordLength, 1u + 12 + 10 + 10 + 8 + 2);
    EXPECT_EQ(AnswerTextSize, 11u);
    EXPECT_EQ(db->QuestionSize(), 12u + 19);
    EXPECT_EQ(db->DueCount(), 2u);
    EXPECT_EQ(db->AnswerList(), (std::vector<std::string>{"Haus", "maison", "Katze"}));
    EXPECT_EQ(db->WidestTranslation(), 6u * 7);
    EXPECT_EQ(db->Current(), UINT32_MAX);
    EXPECT_EQ(db->DedupPosition(), 0u);
    EXPECT_EQ(db->LanguageDriver(), 0xC9);  // code page 1251
    EXPECT_EQ(Options->PartOfSpeech, 0);
    EXPECT_EQ(Options->Transcription, 0);
    EXPECT_EQ(Options->ThirdLanguage, 0);
}

// A command-line check walks the records itself: the open checks the
// structure and leaves the records unread.
TEST_F(OpenTest, WithoutAScanTheOpenChecksTheStructureOnly)
{
    MakeTable(PlainFields, {{{"house", "Haus", "maison"}}, {{"cat", "Katze", ""}}});
    Host.Scan = false;
    auto db = OpenTable();
    ASSERT_TRUE(db->IsOpen());
    EXPECT_EQ(Host.Calls, (std::vector<std::string>{"Shift"}));
    EXPECT_EQ(db->RecordCount(), 2u);
    EXPECT_EQ(db->TranslationCount(), 2u);
    EXPECT_EQ(db->DueCount(), 0u);
    EXPECT_TRUE(db->AnswerList().empty());
    EXPECT_EQ(db->WidestTranslation(), 0u);
}

// A window shows before the answer list is collected: the scan counts and
// measures, and the list comes later, as the scan would have made it, with
// the current entry left as it was.
TEST_F(OpenTest, AnAnswerListLeftForLaterIsTheOneTheScanWouldMake)
{
    MakeTable(PlainFields, {{{"house", "Haus", "maison"}},
                            {{"gone", "weg", "", "20240315", "3"}},
                            {{"cat", "Katze", "", "20240314", "2"}},
                            {{"dog", "Hund", "chien"}}});
    Options->Ages = {TAge{1, 5}};
    auto scanned = OpenTable();
    const std::vector<std::string> whole(scanned->AnswerList().begin(), scanned->AnswerList().end());
    ASSERT_EQ(whole, (std::vector<std::string>{"Haus", "maison", "Hund", "chien"}));
    scanned.reset();

    Host.Defer = true;
    auto db = OpenTable();
    EXPECT_TRUE(db->AnswerList().empty());
    EXPECT_EQ(db->DueCount(), 2u);
    EXPECT_EQ(db->WidestTranslation(), 6u * 7);
    db->NextEntry();
    const std::uint32_t current = db->Current();
    const std::uint32_t count = db->Count();
    const std::string word = db->Word();
    db->CollectAnswerList();
    EXPECT_EQ(db->AnswerList(), whole);
    EXPECT_EQ(db->Current(), current);
    EXPECT_EQ(db->Count(), count);
    EXPECT_EQ(db->Deleted(), ' ');
    EXPECT_EQ(db->Word(), word);
    // Once only.
    db->CollectAnswerList();
    EXPECT_EQ(db->AnswerList(), whole);
}

TEST_F(OpenTest, LanguageDriverFollowsTheCodePage)
{
    MakeTable(PlainFields, {{{"house", "Haus"}}}, "cp1252");
    auto db = OpenTable();
    ASSERT_TRUE(db->IsOpen());
    EXPECT_EQ(db->LanguageDriver(), 0x03);
}

TEST_F(OpenTest, OptionalFieldsAreRecognisedInTheirPlaceOnly)
{
    struct Case {
        const char* name;
        const char* fields;
        std::vector<std::string> row;
        int part, transcription, third;
        unsigned translations;
        unsigned questionSize;
        std::vector<std::string> answers;
    };
    const Case cases[] = {
        {"none",
         "WORD C(10); T1 C(8); LASTCHANGE D; COUNT N(2,0)",
         {"run", "laufen"},
         0,
         0,
         0,
         1,
         10 + 19,
         {"laufen"}},
        {"part",
         "WORD C(10); PART C(6); T1 C(8); T2 C(8); LASTCHANGE D; COUNT N(2,0)",
         {"run", "verb", "laufen", "rennen"},
         1,
         0,
         0,
         2,
         10 + 19 + 6,
         {"laufen", "rennen"}},
        {"transcript",
         "WORD C(10); TRANSCRIPT C(7); T1 C(8); LASTCHANGE D; COUNT N(2,0)",
         {"run", "rAn", "laufen"},
         0,
         1,
         0,
         1,
         10 + 19 + 7,
         {"laufen"}},
        {"thirdlang",
         "WORD C(10); THIRDLANG C(9); T1 C(8); LASTCHANGE D; COUNT N(2,0)",
         {"run", "courir", "laufen"},
         0,
         0,
         1,
         1,
         10 + 19 + 9,
         {"laufen"}},
        {"all three",
         "WORD C(10); PART C(6); TRANSCRIPT C(7); THIRDLANG C(9); T1 C(8); T2 C(8); T3 C(8); "
         "LASTCHANGE D; COUNT N(2,0)",
         {"run", "verb", "rAn", "courir", "laufen", "rennen", "eilen"},
         1,
         1,
         1,
         3,
         10 + 19 + 6 + 7 + 9,
         {"laufen", "rennen", "eilen"}},
        // PART is looked for only before TRANSCRIPT; after it, it is a
        // translation field like any other.
        {"transcript before part",
         "WORD C(10); TRANSCRIPT C(7); PART C(8); T1 C(8); LASTCHANGE D; COUNT N(2,0)",
         {"run", "rAn", "verb", "laufen"},
         0,
         1,
         0,
         2,
         10 + 19 + 7,
         {"verb", "laufen"}},
        // A name is compared over ten bytes: PARTS is not PART.
        {"parts is no part",
         "WORD C(10); PARTS C(8); T1 C(8); LASTCHANGE D; COUNT N(2,0)",
         {"run", "verb", "laufen"},
         0,
         0,
         0,
         2,
         10 + 19,
         {"verb", "laufen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTable(c.fields, {{c.row}});
        Options->PartOfSpeech = Options->Transcription = Options->ThirdLanguage = 7;
        auto db = OpenTable();
        ASSERT_TRUE(db->IsOpen());
        EXPECT_EQ(Options->PartOfSpeech, c.part);
        EXPECT_EQ(Options->Transcription, c.transcription);
        EXPECT_EQ(Options->ThirdLanguage, c.third);
        EXPECT_EQ(db->TranslationCount(), c.translations);
        EXPECT_EQ(db->QuestionSize(), c.questionSize);
        EXPECT_EQ(db->AnswerList(), c.answers);

        db->NextEntry();
        EXPECT_EQ(db->Current(), 0u);
        EXPECT_EQ(db->Word(), "run");
        EXPECT_EQ(db->Part(), c.part ? "verb" : "");
        EXPECT_EQ(db->Transcript(), c.transcription ? "rAn" : "");
        EXPECT_EQ(db->ThirdWord(), c.third ? "courir" : "");
        EXPECT_EQ(db->Translations(), c.answers);
    }
}

TEST_F(OpenTest, ScanCountsDueRecordsAndCollectsTheirTranslations)
{
    Options->MaximumCount = 5;
    MakeTable(PlainFields, {
                               {{"drilled", "eins", "zwei", "20240101", "2"}},
                               {{"never", "neu", "", "", ""}},
                               {{"deleted", "weg", "fort"}, true},
                               {{"empty", "", ""}},
                               {{"learned", "fertig", "", "20240101", "5"}},
                               {{"widest", "breiteste", "x", "20240101", "4"}},
                           });
    auto db = OpenTable();
    ASSERT_TRUE(db->IsOpen());
    // The empty record is due though it adds no answer; the deleted and the
    // learned ones are not due.
    EXPECT_EQ(db->DueCount(), 4u);
    EXPECT_EQ(db->AnswerList(), (std::vector<std::string>{"eins", "zwei", "neu", "breiteste", "x"}));
    EXPECT_EQ(db->WidestTranslation(), 9u * 7);
}

TEST_F(OpenTest, ATableOfMoreThan65535RecordsIsReadWhole)
{
    MakeTable(PlainFields, {{{"learned", "alt", "", "20240101", "10"}}, {{"due", "neu"}}});
    testsupport::ExpandTable(TablePath, 70000);
    // Every record but the first is due.
    auto db = OpenTable();
    ASSERT_TRUE(db->IsOpen());
    EXPECT_EQ(db->RecordCount(), 70000u);
    EXPECT_EQ(db->DueCount(), 69999u);
    EXPECT_EQ(db->AnswerList().size(), 69999u);
}

TEST_F(OpenTest, EachProblemHasItsMessageAndLeavesTheTableClosed)
{
    struct Case {
        const char* name;
        const char* fields;
        std::vector<TRow> rows;
        std::function<void(const std::string&)> edit;
        const char* message;
    };
    const std::vector<TRow> oneRow{{{"w", "a", "b"}}};
    const auto noEdit = [](const std::string&) {};
    const std::vector<Case> cases = {
        {"missing file", PlainFields, oneRow, [](const std::string& path) { std::filesystem::remove(path); },
         CannotOpen},
        {"no records", PlainFields, {}, noEdit, NoRecords},
        {"lengths differ", "WORD C(12); T1 C(10); T2 C(11); LASTCHANGE D; COUNT N(2,0)", oneRow, noEdit,
         LengthsDiffer},
        {"misnamed lastchange", "WORD C(12); T1 C(10); T2 C(10); LASTCHANGX D; COUNT N(2,0)", oneRow, noEdit,
         NoLastChange},
        // No translation: LASTCHANGE follows the word and the optional fields.
        {"only word and bookkeeping",
         "WORD C(12); LASTCHANGE D; COUNT N(2,0)",
         {{{"w"}}},
         noEdit,
         NoTranslation},
        {"word, part and bookkeeping",
         "WORD C(12); PART C(6); LASTCHANGE D; COUNT N(2,0)",
         {{{"w", "p"}}},
         noEdit,
         NoTranslation},
        {"word, all optional fields and bookkeeping",
         "WORD C(12); PART C(6); TRANSCRIPT C(7); THIRDLANG C(9); LASTCHANGE D; COUNT N(2,0)",
         {{{"w", "p", "t", "l"}}},
         noEdit,
         NoTranslation},
        // Three fields, none of them LASTCHANGE: too few, whatever is missing.
        {"word, a translation and count",
         "WORD C(12); T1 C(10); COUNT N(2,0)",
         {{{"w", "a"}}},
         noEdit,
         TooFewFields},
        {"misnamed count", "WORD C(12); T1 C(10); T2 C(10); LASTCHANGE D; NUMBER N(2,0)", oneRow, noEdit,
         NoCount},
        {"misplaced part ends in the lengths",
         "WORD C(12); TRANSCRIPT C(7); PART C(6); T1 C(10); LASTCHANGE D; COUNT N(2,0)",
         {{{"w", "t", "p", "a"}}},
         noEdit,
         LengthsDiffer},
        {"records cut short", PlainFields, oneRow,
         [](const std::string& path) {
             auto bytes = testsupport::ReadBytes(path);
             bytes.resize(bytes.size() - 2);  // the end mark and the last byte of COUNT
             testsupport::WriteBytes(path, bytes);
         },
         BadSize},
        {"file ends inside the descriptors", PlainFields, oneRow,
         [](const std::string& path) {
             auto bytes = testsupport::ReadBytes(path);
             bytes.resize(100);
             testsupport::WriteBytes(path, bytes);
         },
         BadSize},
        {"file shorter than a header", PlainFields, oneRow,
         [](const std::string& path) {
             auto bytes = testsupport::ReadBytes(path);
             bytes.resize(20);
             testsupport::WriteBytes(path, bytes);
         },
         BadSize},
        {"two fields", "WORD C(12); COUNT N(2,0)", {{{"w"}}}, noEdit, TooFewFields},
        {"part and two fields", "WORD C(12); PART C(6); COUNT N(2,0)", {{{"w"}}}, noEdit, TooFewFields},
        // The fields are counted to the terminator, which must lie in the
        // header.
        {"header length of one field", PlainFields, oneRow,
         [](const std::string& path) {
             testsupport::PatchBytes(path, DbfHeader::HeaderLength,
                                     Word16(DbfHeader::Size + DbfDescriptor::Size + 1));
         },
         BadSize},
        {"header length below a block", PlainFields, oneRow,
         [](const std::string& path) { testsupport::PatchBytes(path, DbfHeader::HeaderLength, Word16(10)); },
         BadSize},
        {"terminator missing", PlainFields, oneRow,
         [](const std::string& path) {
             testsupport::PatchBytes(path, DbfHeader::Size + 5 * DbfDescriptor::Size, " ");
         },
         BadSize},
        {"terminator one byte past the header", PlainFields, oneRow,
         [](const std::string& path) {
             testsupport::PatchBytes(path, DbfHeader::HeaderLength,
                                     Word16(DbfHeader::Size + 5 * DbfDescriptor::Size));
         },
         BadSize},
        {"first byte no dBASE version", PlainFields, oneRow,
         [](const std::string& path) { testsupport::PatchBytes(path, DbfHeader::Version, "\x04"); },
         NotATable},
        {"first byte of a text file", PlainFields, oneRow,
         [](const std::string& path) { testsupport::WriteTextFile(path, "WORD,T1\nhouse,dom\n"); },
         NotATable},
        {"empty file", PlainFields, oneRow,
         [](const std::string& path) { testsupport::WriteTextFile(path, ""); }, NotATable},
        {"memo in the first translation's place", PlainFields, oneRow,
         [](const std::string& path) {
             testsupport::PatchBytes(path, DbfHeader::Size + DbfDescriptor::Size + DbfDescriptor::Type, "M");
         },
         NotCharacter},
        {"general field as the second translation", PlainFields, oneRow,
         [](const std::string& path) {
             testsupport::PatchBytes(path, DbfHeader::Size + 2 * DbfDescriptor::Size + DbfDescriptor::Type,
                                     "G");
         },
         NotCharacter},
        {"binary translation", PlainFields, oneRow,
         [](const std::string& path) {
             testsupport::PatchBytes(path, DbfHeader::Size + 2 * DbfDescriptor::Size + DbfDescriptor::Type,
                                     "B");
         },
         NotCharacter},
        {"lastchange of ten characters", "WORD C(12); T1 C(10); LASTCHANGE C(10); COUNT N(2,0)", oneRow,
         noEdit, BadLastChangeWidth},
        {"count of three characters",
         "WORD C(12); T1 C(10); LASTCHANGE D; COUNT N(3,0)",
         {{{"w", "a"}}},
         noEdit,
         BadCountWidth},
        {"record length one too long", PlainFields, oneRow,
         [](const std::string& path) {
             testsupport::PatchBytes(path, DbfHeader::RecordLength,
                                     Word16(testsupport::ReadLayout(path).RecordLength + 1));
         },
         BadRecordLength},
        {"record length one too short", PlainFields, oneRow,
         [](const std::string& path) {
             testsupport::PatchBytes(path, DbfHeader::RecordLength,
                                     Word16(testsupport::ReadLayout(path).RecordLength - 1));
         },
         BadRecordLength},
        // A record count larger than the records in the file.
        {"record count too large", PlainFields, oneRow,
         [](const std::string& path) {
             testsupport::PatchBytes(path, DbfHeader::RecordCount, std::string("\x02\x00\x00\x00", 4));
         },
         BadSize},
        {"record count in the high half too large", PlainFields, oneRow,
         [](const std::string& path) {
             testsupport::PatchBytes(path, DbfHeader::RecordCount, std::string("\x01\x00\x01\x00", 4));
         },
         BadSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTable(c.fields, c.rows);
        c.edit(TablePath);
        Host = TFakeHost{};
        auto db = OpenTable();
        EXPECT_FALSE(db->IsOpen());
        EXPECT_EQ(db->File(), -1);
        EXPECT_EQ(Host.Problems, std::vector<std::string>{c.message});
        // The open loop offers the Options dialog after the message.
        EXPECT_EQ(Host.Calls, (std::vector<std::string>{"Shift", "Problem", "Dialog"}));
        EXPECT_TRUE(db->AnswerList().empty());
        EXPECT_EQ(db->DueCount(), 0u);
    }
}

// Visual FoxPro keeps a hidden system field _NullFlags after COUNT as soon
// as a field may hold NULL; it is no translation, and an answer is written
// into COUNT and LASTCHANGE, not over it.
TEST_F(OpenTest, AVisualFoxProTableWithNullableFieldsOpensAndTakesAnswers)
{
    testsupport::MakeTable(
        TablePath, "WORD C(12); T1 C(10) null; T2 C(10); LASTCHANGE D null; COUNT N(2,0) null",
        {{{"house", "Haus", "maison", "20240105", "10"}}, {{"cat", "Katze", "chat", "20240105", "3"}}},
        "cp1252", "vfp");
    const std::vector<unsigned char> before = testsupport::ReadBytes(TablePath);
    auto db = OpenTable();
    ASSERT_TRUE(db->IsOpen()) << (Host.Problems.empty() ? "" : Host.Problems[0]);
    EXPECT_EQ(db->TranslationCount(), 2u);
    EXPECT_EQ(db->Layout().HiddenLength, 1u);
    EXPECT_EQ(db->Layout().RecordLength, 1u + 12 + 10 + 10 + 8 + 2 + 1);
    // The learned entry is not due; the other one is asked.
    EXPECT_EQ(db->AnswerList(), (std::vector<std::string>{"Katze", "chat"}));
    db->NextEntry();
    ASSERT_EQ(db->Current(), 1u);
    ASSERT_NE(db->WriteBack(1), -1) << (Host.Problems.empty() ? "" : Host.Problems.back());
    const std::vector<unsigned char> after = testsupport::ReadBytes(TablePath);
    const testsupport::TTableLayout layout = testsupport::ReadLayout(TablePath);
    const std::uint64_t record = layout.RecordOffset(1);
    const std::string bookkeeping(after.begin() + static_cast<std::ptrdiff_t>(record + 1 + 32),
                                  after.begin() + static_cast<std::ptrdiff_t>(record + 1 + 32 + 10));
    EXPECT_EQ(bookkeeping.substr(8), " 4");
    // The null flags at the end of the record are as they were.
    EXPECT_EQ(after[record + layout.RecordLength - 1], before[record + layout.RecordLength - 1]);
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(OpenTest, OptionalFieldFlagsStayAsSetWhenALaterCheckFails)
{
    MakeTable("WORD C(12); PART C(6); T1 C(10); T2 C(11); LASTCHANGE D; COUNT N(2,0)",
              {{{"w", "p", "a", "b"}}});
    Options->PartOfSpeech = 0;
    auto db = OpenTable();
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(Host.Problems, std::vector<std::string>{LengthsDiffer});
    EXPECT_EQ(Options->PartOfSpeech, 1);
}

TEST_F(OpenTest, FirstStartWithoutSettingsFileIsSilent)
{
    std::filesystem::remove(IniPath);
    Options->DatabaseFile.Text = "";
    auto db = OpenTable();
    EXPECT_FALSE(db->IsOpen());
    EXPECT_TRUE(Host.Problems.empty());
    EXPECT_EQ(Host.Calls, (std::vector<std::string>{"Shift", "Dialog"}));
}

TEST_F(OpenTest, AnUnopenableTableWithSettingsFileIsReported)
{
    Options->DatabaseFile.Text = "";
    auto db = OpenTable();
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(Host.Problems, std::vector<std::string>{CannotOpen});
}

TEST_F(OpenTest, ShiftBringsTheDialogBeforeTheTableIsTouchedAndOkOpens)
{
    MakeTable(PlainFields, {{{"house", "Haus"}}});
    Host.Shift = {true, false};
    Host.DialogResults = {1};
    auto db = OpenTable();
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(Host.Calls, (std::vector<std::string>{"Shift", "Dialog", "Shift", "BeginWait", "EndWait"}));
}

TEST_F(OpenTest, ShiftStillHeldAfterOkBringsTheDialogAgain)
{
    MakeTable(PlainFields, {{{"house", "Haus"}}});
    Host.Shift = {true, true, false};
    Host.DialogResults = {1, 1};
    auto db = OpenTable();
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(Host.Calls, (std::vector<std::string>{"Shift", "Dialog", "Shift", "Dialog", "Shift",
                                                    "BeginWait", "EndWait"}));
}

TEST_F(OpenTest, ShiftThenCancelLeavesASoundTableUnopened)
{
    MakeTable(PlainFields, {{{"house", "Haus"}}});
    Host.Shift = {true};
    Host.DialogResults = {2};
    auto db = OpenTable();
    EXPECT_FALSE(db->IsOpen());
    EXPECT_TRUE(Host.Problems.empty());
    EXPECT_EQ(Host.Calls, (std::vector<std::string>{"Shift", "Dialog"}));
}

TEST_F(OpenTest, ShiftThenOkThenCancelEndsAfterTheFailedOpen)
{
    Options->DatabaseFile.Text = Dir.File("missing.dbf");
    Host.Shift = {true};
    Host.DialogResults = {1, 2};
    auto db = OpenTable();
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(Host.Calls, (std::vector<std::string>{"Shift", "Dialog", "Shift", "Problem", "Dialog"}));
    EXPECT_EQ(Host.Problems, std::vector<std::string>{CannotOpen});
}

TEST_F(OpenTest, AnswerTextSizeIsPublishedOnceTheTranslationsHavePassed)
{
    MakeTable("WORD C(12); T1 C(17); T2 C(17); LASTCHANGX D; COUNT N(2,0)", {{{"w", "a"}}});
    AnswerTextSize = 1;
    auto db = OpenTable();
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(Host.Problems, std::vector<std::string>{NoLastChange});
    EXPECT_EQ(AnswerTextSize, 18u);

    MakeTable("WORD C(12); T1 C(17); T2 C(16); LASTCHANGE D; COUNT N(2,0)", {{{"w", "a"}}});
    AnswerTextSize = 1;
    Host = TFakeHost{};
    db = OpenTable();
    EXPECT_EQ(Host.Problems, std::vector<std::string>{LengthsDiffer});
    EXPECT_EQ(AnswerTextSize, 1u);
}

TEST_F(OpenTest, OkAfterAFailureTriesTheFileTheDialogChose)
{
    MakeTable(PlainFields, {{{"house", "Haus"}}});
    Options->DatabaseFile.Text = Dir.File("missing.dbf");
    Host.DialogResults = {1};
    Host.OnDialog = [this](TOptions& options) { options.DatabaseFile.Text = TablePath; };
    auto db = OpenTable();
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(Host.Problems, std::vector<std::string>{CannotOpen});
    EXPECT_EQ(Host.Calls,
              (std::vector<std::string>{"Shift", "Problem", "Dialog", "Shift", "BeginWait", "EndWait"}));
    EXPECT_EQ(db->AnswerList(), std::vector<std::string>{"Haus"});
}

TEST_F(OpenTest, CloseFreesTheBuffersAndTheFile)
{
    MakeTable(PlainFields, {{{"house", "Haus", "maison"}}});
    auto db = OpenTable();
    db->NextEntry();
    ASSERT_EQ(db->Word(), "house");
    db->Close();
    EXPECT_FALSE(db->IsOpen());
    EXPECT_TRUE(db->Translations().empty());
    EXPECT_TRUE(db->Word().empty());
}

// GDAL (and shapelib) write a blank date as 00000000 and a blank number as
// asterisks; both are an entry never drilled.
TEST_F(OpenTest, GdalBlankDateAndNumberAreEmpty)
{
    MakeTable(PlainFields, {{{"house", "Haus"}}, {{"cat", "Katze", "", "20240314", "3"}}});
    const auto layout = testsupport::ReadLayout(TablePath);
    testsupport::PatchBytes(TablePath, layout.RecordOffset(0) + layout.RecordLength - 10, "00000000**");
    // An age rule holds back entries of COUNT 1 or more for a week: the
    // blank entry is due, the one answered yesterday is not.
    Options->Ages = {TAge{1, 7}};
    auto db = OpenTable();
    ASSERT_TRUE(db->IsOpen());
    EXPECT_EQ(db->DueCount(), 1u);
    EXPECT_EQ(db->AnswerList(), (std::vector<std::string>{"Haus"}));
    db->NextEntry();
    EXPECT_EQ(db->Word(), "house");
    EXPECT_EQ(db->Count(), 0u);
    // Wrong on a COUNT of 0: the asterisks stay, the date is today's.
    db->WriteBack(0);
    const auto bytes = testsupport::ReadBytes(TablePath);
    EXPECT_EQ(std::string(bytes.begin() + layout.RecordOffset(0) + layout.RecordLength - 10,
                          bytes.begin() + layout.RecordOffset(0) + layout.RecordLength),
              "20240315**");
}

// The fields end at the terminator, also where the header goes on after it
// (Visual FoxPro keeps 263 bytes there): here the header is made 64 bytes
// longer, with the records moved along.
TEST_F(OpenTest, FieldsAreCountedToTheTerminatorNotFromTheHeaderLength)
{
    MakeTable(PlainFields, {{{"house", "Haus", "maison"}}});
    auto bytes = testsupport::ReadBytes(TablePath);
    const auto layout = testsupport::ReadLayout(TablePath);
    bytes.insert(bytes.begin() + layout.HeaderLength, 64, 0);
    const unsigned header = layout.HeaderLength + 64;
    bytes[8] = static_cast<unsigned char>(header & 0xff);
    bytes[9] = static_cast<unsigned char>(header >> 8);
    testsupport::WriteBytes(TablePath, bytes);
    auto db = OpenTable();
    ASSERT_TRUE(db->IsOpen()) << (Host.Problems.empty() ? "" : Host.Problems[0]);
    EXPECT_EQ(db->TranslationCount(), 2u);
    EXPECT_EQ(db->AnswerList(), (std::vector<std::string>{"Haus", "maison"}));
}

namespace {

// A field's text as a C string read from the field with its trailing
// blanks turned into NULs: blanks before a NUL stay.
std::string FieldTextOf(std::string bytes)
{
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

// Fields of widths on either side of the blocks the trimming reads, with
// texts of every length, blanks inside them and NUL bytes anywhere.
TEST_F(OpenTest, TranslationsAreTrimmedAndEndAtANulInFieldsOfAnyWidth)
{
    for (const unsigned width : {1u, 5u, 8u, 15u, 16u, 17u, 24u, 33u, 40u}) {
        SCOPED_TRACE(width);
        std::vector<std::string> fields;
        for (unsigned length = 0; length <= width; ++length)
            for (const int nul : {-1, 0, int(length / 2), int(length), int(width) - 1}) {
                std::string bytes(width, ' ');
                for (unsigned i = 0; i < length; ++i) bytes[i] = i % 5 == 2 ? ' ' : char('a' + i % 26);
                if (nul >= 0 && unsigned(nul) < width) bytes[std::size_t(nul)] = '\0';
                fields.push_back(bytes);
            }
        MakeTable("WORD C(4); T1 C(" + std::to_string(width) + "); LASTCHANGE D; COUNT N(2,0)",
                  std::vector<testsupport::TRow>(fields.size(), testsupport::TRow{{"w", "x"}}));
        std::vector<unsigned char> table = testsupport::ReadBytes(TablePath);
        const testsupport::TTableLayout layout = testsupport::ReadLayout(TablePath);
        std::vector<std::string> expected;
        for (std::size_t r = 0; r < fields.size(); ++r) {
            std::copy(fields[r].begin(), fields[r].end(),
                      table.begin() + static_cast<std::ptrdiff_t>(layout.RecordOffset(std::uint32_t(r)) + 5));
            if (!FieldTextOf(fields[r]).empty()) expected.push_back(FieldTextOf(fields[r]));
        }
        testsupport::WriteBytes(TablePath, table);
        auto db = OpenTable();
        ASSERT_TRUE(db->IsOpen());
        EXPECT_EQ(db->DueCount(), fields.size());
        EXPECT_EQ(db->AnswerList(), expected);
    }
}

// Dates and counts as other programs write them: blank, digits, blanks
// before the digits, a sign; each group is read as atol reads it ("2024 314"
// is 14 March, a COUNT of -1 is far beyond any maximum).
TEST_F(OpenTest, LastChangeAndCountAreReadInEveryForm)
{
    Options->MaximumCount = 10;
    Options->Ages = {TAge{1, 30}};
    const struct {
        const char* date;
        const char* count;
        bool due;
    } cases[] = {{"        ", "  ", true},  {"20240314", " 1", false}, {"20240314", "01", false},
                 {"20240314", "1 ", false}, {"20240214", " 1", true},  {"20240214", "10", false},
                 {"2024 314", " 1", false}, {" 2024031", " 1", true},  {"20240314", "-1", false},
                 {"20240314", "+1", false}, {"20241301", " 1", true},  {"20240314", " 0", true}};
    // Alone, and at the end of a table read in parts whose other records
    // are deleted.
    for (const std::uint32_t records : {std::uint32_t(std::size(cases)), 20000u}) {
        SCOPED_TRACE(records);
        std::vector<testsupport::TRow> rows;
        for (std::size_t i = 0; i < std::size(cases); ++i) rows.push_back({{"w", "t" + std::to_string(i)}});
        MakeTable(PlainFields, rows);
        testsupport::ExpandTable(TablePath, records);
        std::vector<unsigned char> table = testsupport::ReadBytes(TablePath);
        const testsupport::TTableLayout layout = testsupport::ReadLayout(TablePath);
        const std::uint32_t first = records - std::uint32_t(std::size(cases));
        for (std::uint32_t r = 0; r < first; ++r) table[layout.RecordOffset(r)] = '*';
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const std::uint64_t start = layout.RecordOffset(first + std::uint32_t(i));
            const std::uint64_t end = start + layout.RecordLength;
            const std::string text = "t" + std::to_string(i);
            std::string field = text;
            field.resize(10, ' ');
            std::copy(field.begin(), field.end(), table.begin() + static_cast<std::ptrdiff_t>(start + 13));
            std::copy(cases[i].date, cases[i].date + 8,
                      table.begin() + static_cast<std::ptrdiff_t>(end - 10));
            std::copy(cases[i].count, cases[i].count + 2,
                      table.begin() + static_cast<std::ptrdiff_t>(end - 2));
            if (cases[i].due) expected.push_back(text);
        }
        testsupport::WriteBytes(TablePath, table);
        auto db = OpenTable();
        ASSERT_TRUE(db->IsOpen());
        EXPECT_EQ(db->DueCount(), expected.size());
        EXPECT_EQ(db->AnswerList(), expected);
    }
}

// A failure while the reading threads run (here the host's measuring)
// reaches the caller as it would without them, and the table opens again.
TEST_F(OpenTest, AFailureWhileTheTableIsReadInPartsReachesTheCaller)
{
    MakeTable(PlainFields, {{{"w", "x", "y"}}});
    testsupport::ExpandTable(TablePath, 40000);
    Host.FailMeasuring = true;
    EXPECT_THROW(OpenTable(), std::runtime_error);
    Host.FailMeasuring = false;
    auto db = OpenTable();
    ASSERT_TRUE(db->IsOpen());
    EXPECT_EQ(db->DueCount(), 40000u);
}

// With a width bound, only the texts it cannot prove narrower than the
// widest so far are measured, read in parts or record by record: a text
// with a character the bound has no advance for always is, the widest is
// found wherever it stands, and a text cut at a NUL in its field counts as
// cut. The due count, the widest and the answer list stay those of a walk
// record by record.
TEST_F(OpenTest, OnlyTextsTheBoundCannotProveNarrowerAreMeasured)
{
    Options->Ages = {TAge{1, 30}};
    for (const std::uint32_t records : {3001u, 40001u}) {
        SCOPED_TRACE(records);
        MakeTable("WORD C(6); T1 C(14); T2 C(14); LASTCHANGE D; COUNT N(2,0)", {{{"w", "x", "y"}}});
        testsupport::ExpandTable(TablePath, records);
        std::vector<unsigned char> table = testsupport::ReadBytes(TablePath);
        const testsupport::TTableLayout layout = testsupport::ReadLayout(TablePath);
        std::uint32_t due = 0;
        unsigned widest = 0;
        std::vector<std::string> answers;
        std::uint32_t seed = 777;
        const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
        // Short texts of letters and blanks, and a few of their own.
        const std::uint32_t unproven = records - 2001, cut = records - 1001, wide = records - 1;
        for (std::uint32_t r = 0; r < records; ++r) {
            char* record = reinterpret_cast<char*>(table.data() + layout.RecordOffset(r));
            std::string fields[2];
            for (std::string& text : fields) {
                const unsigned length = next() % 11;
                for (unsigned i = 0; i < length; ++i) text += char(i % 4 == 3 ? ' ' : 'a' + next() % 26);
            }
            if (r == unproven) fields[0] = "#";
            if (r == cut) fields[0] = std::string("ab\0zzzzzzzzzzz", 14);
            if (r == wide) fields[1] = "wwwwwwwwwwww";
            for (int f = 0; f < 2; ++f) {
                std::string bytes = fields[f];
                bytes.resize(14, ' ');
                std::memcpy(record + 7 + 14 * f, bytes.data(), 14);
            }
            const bool special = r == unproven || r == cut || r == wide;
            const bool resting = !special && next() % 3 == 0;  // answered yesterday: rests for 30 days
            record[0] = ' ';
            std::memcpy(record + layout.RecordLength - 10, resting ? "20240314" : "        ", 8);
            std::memcpy(record + layout.RecordLength - 2, resting ? " 3" : "  ", 2);
            if (resting) continue;
            ++due;
            for (std::string& text : fields) {
                text = text.substr(0, text.find('\0'));
                while (!text.empty() && text.back() == ' ') text.pop_back();
                if (text.empty()) continue;
                widest = std::max(widest, unsigned(text.size()) * 7);
                answers.push_back(text);
            }
        }
        testsupport::WriteBytes(TablePath, table);
        ASSERT_EQ(widest, 12u * 7);
        for (const bool defer : {false, true}) {
            SCOPED_TRACE(defer ? "the list waits" : "the list at once");
            Host.Defer = defer;
            Host.Bound = std::make_unique<TWidthBound>(false, 0);
            for (unsigned byte = 'a'; byte <= 'z'; ++byte) Host.Bound->SetAdvance(byte, 7 * 64);
            Host.Bound->SetAdvance(' ', 7 * 64);
            Host.Measured.clear();
            auto db = OpenTable();
            ASSERT_TRUE(db->IsOpen());
            EXPECT_EQ(db->DueCount(), due);
            EXPECT_EQ(db->WidestTranslation(), widest);
            db->CollectAnswerList();
            EXPECT_TRUE(db->AnswerList() == answers);
            const auto measured = [&](const std::string& text) {
                return std::count(Host.Measured.begin(), Host.Measured.end(), text);
            };
            EXPECT_EQ(measured("#"), 1);
            EXPECT_EQ(measured("wwwwwwwwwwww"), 1);
            // Most texts are proven narrower where they are read.
            EXPECT_LT(Host.Measured.size(), answers.size() / 10);
        }
        Host.Bound.reset();
    }
}

// A table large enough to be read in parts by several threads: the due
// count, the widest translation and the answer list in file order are
// those of a walk record by record, whether the list waits or not.
TEST_F(OpenTest, ALargeTableReadInPartsGivesWhatARecordByRecordWalkGives)
{
    Options->Ages = {TAge{1, 30}};
    const std::uint32_t records = 150001;
    MakeTable("WORD C(6); T1 C(14); T2 C(14); LASTCHANGE D; COUNT N(2,0)", {{{"w", "x", "y"}}});
    testsupport::ExpandTable(TablePath, records);
    std::vector<unsigned char> table = testsupport::ReadBytes(TablePath);
    const testsupport::TTableLayout layout = testsupport::ReadLayout(TablePath);
    std::uint32_t due = 0;
    unsigned widest = 0;
    std::vector<std::string> answers;
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (std::uint32_t r = 0; r < records; ++r) {
        char* record = reinterpret_cast<char*>(table.data() + layout.RecordOffset(r));
        std::string fields[2];
        for (std::string& text : fields) {
            const unsigned length = next() % 15;
            for (unsigned i = 0; i < length; ++i) text += char(i % 4 == 3 ? ' ' : 'a' + next() % 26);
        }
        for (int f = 0; f < 2; ++f) {
            std::string bytes = fields[f];
            bytes.resize(14, ' ');
            std::memcpy(record + 7 + 14 * f, bytes.data(), 14);
        }
        const unsigned kind = next() % 5;
        const bool deleted = kind == 0;
        const bool resting = kind == 1;  // answered yesterday: rests for 30 days
        const bool learned = kind == 2;
        record[0] = deleted ? '*' : ' ';
        std::memcpy(record + layout.RecordLength - 10, resting || learned ? "20240314" : "        ", 8);
        std::memcpy(record + layout.RecordLength - 2, learned ? "10" : resting ? " 3" : "  ", 2);
        if (deleted || resting || learned) continue;
        ++due;
        for (std::string& text : fields) {
            while (!text.empty() && text.back() == ' ') text.pop_back();
            if (text.empty()) continue;
            widest = std::max(widest, unsigned(text.size()) * 7);
            answers.push_back(text);
        }
    }
    testsupport::WriteBytes(TablePath, table);
    for (const bool defer : {false, true}) {
        SCOPED_TRACE(defer ? "the list waits" : "the list at once");
        Host.Defer = defer;
        auto db = OpenTable();
        ASSERT_TRUE(db->IsOpen());
        EXPECT_EQ(db->DueCount(), due);
        EXPECT_EQ(db->WidestTranslation(), widest);
        if (defer) {
            EXPECT_EQ(db->AnswerList().size(), 0u);
            db->CollectAnswerList();
        }
        EXPECT_TRUE(db->AnswerList() == answers);
        EXPECT_EQ(db->AnswerList().size(), answers.size());
    }
}
