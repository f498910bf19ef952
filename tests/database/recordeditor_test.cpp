// The word editor's core: rows of a table read when shown, filtered and
// sorted, and every change written as one whole record (an added one
// appended), as python3-dbf reads it back.

#include "database/recordeditor.h"

#include <numeric>

#include "database/newtable.h"
#include "dbtest.h"
#include "readers.h"

namespace {

using testsupport::ReadBytes;
using testsupport::ReadTable;
using testsupport::TRow;

constexpr const char* Fields = "WORD C(12); PART C(6); T1 C(10); T2 C(10); LASTCHANGE D; COUNT N(2,0)";

const std::vector<TRow> Rows = {
    {{"Apfel", "n", "apple"}},
    {{"Birne", "n", "pear", "", "20240101", "1"}},
    {{"laufen", "v", "run", "walk", "20240314", "3"}},
    {{"Katze", "n", "cat", "", "20240101", "10"}},
    {{"Maus", "n", "mouse"}, true},
};

std::array<unsigned char, 256> AsciiFold()
{
    std::array<unsigned char, 256> fold{};
    std::iota(fold.begin(), fold.end(), 0);
    for (unsigned c = 'A'; c <= 'Z'; ++c) fold[c] = static_cast<unsigned char>(c - 'A' + 'a');
    return fold;
}

class RecordEditorTest : public TDbTest {
protected:
    RecordEditorTest()
    {
        MakeTable(Fields, Rows);
        Editor = std::make_unique<TRecordEditor>(*Options, Host, Clock);
    }

    std::vector<std::string> Words()
    {
        std::vector<std::string> words;
        for (std::uint32_t r = 0; r < Editor->RowCount(); ++r)
            words.push_back(Editor->Text(Editor->Record(Editor->RecordOfRow(r)), 0));
        return words;
    }

    std::unique_ptr<TRecordEditor> Editor;
};

// Visual FoxPro keeps a hidden _NullFlags byte after COUNT once a field may
// hold NULL: an edit, a progress reset and an added entry leave it alone.
TEST_F(RecordEditorTest, AVisualFoxProTablesHiddenFieldStaysAsItWas)
{
    Editor.reset();
    testsupport::MakeTable(TablePath, "WORD C(12); T1 C(10) null; LASTCHANGE D; COUNT N(2,0)",
                           {{{"Birne", "pear", "20240101", "1"}}}, "cp1252", "vfp");
    Editor = std::make_unique<TRecordEditor>(*Options, Host, Clock);
    ASSERT_TRUE(Editor->IsOpen());
    const std::vector<unsigned char> before = ReadBytes(TablePath);
    const testsupport::TTableLayout layout = testsupport::ReadLayout(TablePath);
    using R = TRecordEditor::TResult;
    EXPECT_EQ(Editor->SetText(0, 0, "Birnen").Result, R::Done);
    EXPECT_EQ(Editor->ResetProgress(0).Result, R::Done);
    EXPECT_EQ(Editor->Add({"Hund", "dog"}).Result, R::Done);
    const std::vector<unsigned char> after = ReadBytes(TablePath);
    const std::uint64_t first = layout.RecordOffset(0), second = layout.RecordOffset(1);
    EXPECT_EQ(std::string(after.begin() + first + 1, after.begin() + first + 7), "Birnen");
    EXPECT_EQ(std::string(after.begin() + first + 23, after.begin() + first + 33), std::string(10, ' '));
    EXPECT_EQ(after[first + layout.RecordLength - 1], before[first + layout.RecordLength - 1]);
    EXPECT_EQ(after[second + layout.RecordLength - 1], 0);
    std::vector<TRow> read = ReadTable(TablePath);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].Values[0], "Hund");
}

TEST_F(RecordEditorTest, ShowsEveryLiveEntryWithItsFieldsAndState)
{
    ASSERT_TRUE(Editor->IsOpen());
    std::vector<std::string> names;
    for (const auto& column : Editor->Columns()) names.push_back(column.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"WORD", "PART", "T1", "T2", "LASTCHANGE", "COUNT", ""}));
    EXPECT_EQ(Words(), (std::vector<std::string>{"Apfel", "Birne", "laufen", "Katze"}));
    const std::vector<char>& laufen = Editor->Record(2);
    EXPECT_EQ(Editor->Text(laufen, 3), "walk");
    EXPECT_EQ(Editor->Text(laufen, 4), "20240314");
    EXPECT_EQ(Editor->Text(laufen, 5), "3");

    // Today is 2024-03-15, the learned count 10, no age rules but the
    // default ones of the settings: new, due, learned, deleted.
    using S = TRecordEditor::TState;
    EXPECT_EQ(Editor->State(Editor->Record(0)), S::New);
    EXPECT_EQ(Editor->State(Editor->Record(1)), S::Due);
    EXPECT_EQ(Editor->State(Editor->Record(3)), S::Learned);
    EXPECT_EQ(Editor->State(Editor->Record(4)), S::Deleted);
    Options->Ages = {{3, 7}};
    EXPECT_EQ(Editor->State(Editor->Record(2)), S::Resting);
}

TEST_F(RecordEditorTest, FiltersInAnyFieldAndSortsByAnyColumn)
{
    const auto fold = AsciiFold();
    struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"", {"Apfel", "Birne", "laufen", "Katze"}},
        {"a", {"Apfel", "Birne", "laufen", "Katze"}},
        {"e", {"Apfel", "Birne", "laufen", "Katze"}},
        {"el", {"Apfel"}},
        {"KATZ", {"Katze"}},
        {"walk", {"laufen"}},
        {"v", {"laufen"}},
        {"20240101", {"Birne", "Katze"}},
        // Never across two fields: PART "n" and its blanks, then T1 "pear".
        {"n     p", {}},
        {"mouse", {}},
    };
    for (const auto& row : cases) {
        Editor->SetFilter(row.text, fold);
        EXPECT_EQ(Words(), row.words) << row.text;
    }
    Editor->SetShowDeleted(true);
    EXPECT_EQ(Words(), (std::vector<std::string>{"Maus"}));
    Editor->SetFilter("", fold);
    Editor->Sort(0, false);
    EXPECT_EQ(Words(), (std::vector<std::string>{"Apfel", "Birne", "Katze", "laufen", "Maus"}));
    Editor->Sort(5, true);
    EXPECT_EQ(Words(), (std::vector<std::string>{"Katze", "laufen", "Birne", "Apfel", "Maus"}));
    Editor->Sort(6, false);
    EXPECT_EQ(Words(), (std::vector<std::string>{"Apfel", "Birne", "laufen", "Katze", "Maus"}));
}

TEST_F(RecordEditorTest, AnEditRewritesOneRecordWholeAndKeepsAnAnswerGivenMeanwhile)
{
    const std::vector<unsigned char> before = ReadBytes(TablePath);
    const testsupport::TTableLayout layout = testsupport::ReadLayout(TablePath);
    const std::vector<char> shown = Editor->Record(1);
    // An answer lands between showing the entry and editing it.
    testsupport::PatchBytes(TablePath, layout.RecordOffset(1) + layout.RecordLength - 10, "20240315 2");
    const auto outcome = Editor->SetText(1, 2, "pear tree", shown);
    EXPECT_EQ(outcome.Result, TRecordEditor::TResult::Done);
    EXPECT_EQ(outcome.Record, 1u);
    const std::vector<unsigned char> after = ReadBytes(TablePath);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i < layout.RecordOffset(1) || i >= layout.RecordOffset(2)) {
            ASSERT_EQ(after[i], before[i]) << i;
        }
    EXPECT_EQ(ReadTable(TablePath)[1].Values,
              (std::vector<std::string>{"Birne", "n", "pear tree", "", "20240315", "2"}));
}

TEST_F(RecordEditorTest, AFieldTakesAtMostItsWidth)
{
    EXPECT_EQ(Editor->SetText(0, 2, "0123456789").Result, TRecordEditor::TResult::Done);
    EXPECT_EQ(Editor->SetText(0, 2, "0123456789a").Result, TRecordEditor::TResult::Refused);
    EXPECT_EQ(ReadTable(TablePath)[0].Values[2], "0123456789");
    // The bookkeeping takes what the drill itself would write.
    struct {
        std::size_t column;
        const char* typed;
        bool taken;
        const char* read;
    } bookkeeping[] = {
        {4, "20240229", true, "20240229"},
        {4, "20230229", false, "20240229"},
        {4, "2024-0-1", false, "20240229"},
        {4, "2024011", false, "20240229"},
        {4, "", true, ""},
        {5, "7", true, "7"},
        {5, "99", true, "99"},
        {5, "100", false, "99"},
        {5, "-1", false, "99"},
        {5, "", true, ""},
    };
    for (const auto& row : bookkeeping) {
        EXPECT_EQ(Editor->SetText(0, row.column, row.typed).Result == TRecordEditor::TResult::Done, row.taken)
            << row.typed;
        EXPECT_EQ(ReadTable(TablePath)[0].Values[row.column], row.read) << row.typed;
    }
    // The state is the schedule's.
    EXPECT_EQ(Editor->SetText(0, 6, "x").Result, TRecordEditor::TResult::Refused);
}

TEST_F(RecordEditorTest, AddAppendsTheRecordAndThenTheHeader)
{
    const testsupport::TTableLayout layout = testsupport::ReadLayout(TablePath);
    TodayDate =
        std::chrono::year_month_day{std::chrono::year(2025), std::chrono::month(7), std::chrono::day(9)};
    Editor = std::make_unique<TRecordEditor>(*Options, Host, Clock);
    const auto outcome = Editor->Add({"Hund", "n", "dog", "hound"});
    ASSERT_EQ(outcome.Result, TRecordEditor::TResult::Done);
    EXPECT_EQ(outcome.Record, 5u);
    const std::vector<unsigned char> bytes = ReadBytes(TablePath);
    EXPECT_EQ(bytes.size(), layout.RecordOffset(6) + 1);
    EXPECT_EQ(bytes.back(), 0x1A);
    EXPECT_EQ(testsupport::ReadLayout(TablePath).RecordCount, 6u);
    EXPECT_EQ(bytes[1], 125);
    EXPECT_EQ(bytes[2], 7);
    EXPECT_EQ(bytes[3], 9);
    const std::vector<TRow> read = ReadTable(TablePath);
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(read[5].Values, (std::vector<std::string>{"Hund", "n", "dog", "hound", "", ""}));
    EXPECT_FALSE(read[5].Deleted);
    EXPECT_EQ(Words().back(), "Hund");
    EXPECT_EQ(Editor->Add({"a very long word"}).Result, TRecordEditor::TResult::Refused);
}

TEST_F(RecordEditorTest, DeleteUndeleteResetAndUndoNewestFirst)
{
    using R = TRecordEditor::TResult;
    EXPECT_EQ(Editor->Delete(0).Result, R::Done);
    EXPECT_EQ(Words(), (std::vector<std::string>{"Birne", "laufen", "Katze"}));
    EXPECT_EQ(Editor->ResetProgress(2).Result, R::Done);
    EXPECT_EQ(Editor->Undelete(4).Result, R::Done);
    EXPECT_EQ(Editor->SetText(1, 0, "Birnen").Result, R::Done);
    EXPECT_EQ(Editor->Add({"Hund", "n", "dog"}).Result, R::Done);
    std::vector<TRow> read = ReadTable(TablePath);
    EXPECT_TRUE(read[0].Deleted);
    EXPECT_EQ(read[2].Values, (std::vector<std::string>{"laufen", "v", "run", "walk", "", ""}));
    EXPECT_FALSE(read[4].Deleted);
    EXPECT_EQ(read[1].Values[0], "Birnen");
    ASSERT_EQ(read.size(), 6u);

    // Each step back undoes one change: the added entry is deleted, the
    // word comes back, Maus is deleted again, the progress and Apfel return.
    const std::vector<std::function<void(const std::vector<TRow>&)>> steps = {
        [](const auto& t) { EXPECT_TRUE(t[5].Deleted); },
        [](const auto& t) { EXPECT_EQ(t[1].Values[0], "Birne"); },
        [](const auto& t) { EXPECT_TRUE(t[4].Deleted); },
        [](const auto& t) {
            EXPECT_EQ(t[2].Values[4], "20240314");
            EXPECT_EQ(t[2].Values[5], "3");
        },
        [](const auto& t) { EXPECT_FALSE(t[0].Deleted); },
    };
    for (const auto& check : steps) {
        ASSERT_TRUE(Editor->CanUndo());
        EXPECT_EQ(Editor->Undo().Result, R::Done);
        check(ReadTable(TablePath));
    }
    EXPECT_FALSE(Editor->CanUndo());
    EXPECT_EQ(Words(), (std::vector<std::string>{"Apfel", "Birne", "laufen", "Katze"}));
}

TEST_F(RecordEditorTest, TheDrillWritesItsAnswerToTheAskedEntryAsEdited)
{
    auto drill = OpenTable();
    Editor->Written = [&](std::uint32_t record, const std::vector<char>& bytes) {
        drill->FollowEdit(record, bytes);
    };
    for (std::int64_t s = 0; drill->Current() != 1; ++s) {
        ASSERT_LT(s, 1000);
        Seconds = 1700000000 + s;
        drill->NextEntry();
    }
    ASSERT_EQ(Editor->SetText(1, 3, "pear tree").Result, TRecordEditor::TResult::Done);
    EXPECT_EQ(drill->WriteBack(1), 1);
    EXPECT_TRUE(Host.Problems.empty());
    EXPECT_EQ(ReadTable(TablePath)[1].Values,
              (std::vector<std::string>{"Birne", "n", "pear", "pear tree", "20240315", "2"}));
}

TEST(NewTable, AnEmptyTableEveryReaderOpensAndTheEditorFills)
{
    testsupport::TTempDir dir;
    const std::string path = dir.File("new.dbf");
    TNewTable table;
    table.Translations = 2;
    table.WordWidth = 20;
    table.TranslationWidth = 16;
    table.TranscriptWidth = 12;
    const std::chrono::year_month_day today{std::chrono::year(2024), std::chrono::month(3),
                                            std::chrono::day(15)};
    ASSERT_EQ(WriteNewTable(path, table, today), 0);
    EXPECT_EQ(testsupport::ReadBytes(dir.File("new.cpg")),
              (std::vector<unsigned char>{'U', 'T', 'F', '-', '8', '\n'}));
    EXPECT_EQ(testsupport::ReaderCounts(path), "gdal=0 pgdbf=0 python3-dbf=0 python3-dbfread=0 shapelib=0");

    testsupport::WriteTextFile(dir.File("verbilo.ini"), "[Database]\r\n");
    TIniFile ini{dir.File("verbilo.ini")};
    TOptions options(ini);
    options.DatabaseFile.Text = path;
    TFakeHost host;
    TRecordEditor editor(options, host);
    ASSERT_TRUE(editor.IsOpen()) << (host.Problems.empty() ? "" : host.Problems[0]);
    EXPECT_EQ(editor.RowCount(), 0u);
    ASSERT_EQ(editor.Columns().size(), 7u);
    EXPECT_EQ(editor.Columns()[1].Name, "TRANSCRIPT");
    ASSERT_EQ(editor.Add({"дом", "[dom]", "house", "home"}).Result, TRecordEditor::TResult::Done);
    EXPECT_EQ(testsupport::ReaderCounts(path), "gdal=1 pgdbf=1 python3-dbf=1 python3-dbfread=1 shapelib=1");
    EXPECT_EQ(testsupport::ReaderRecords(path, "python3-dbfread"),
              R"([["дом", "[dom]", "house", "home", "", ""]])");

    struct {
        const char* name;
        void (*change)(TNewTable&);
    } refused[] = {
        {"no translation", [](TNewTable& t) { t.Translations = 0; }},
        {"too many translations", [](TNewTable& t) { t.Translations = 21; }},
        {"a field wider than dBASE holds", [](TNewTable& t) { t.WordWidth = 255; }},
        {"an empty word field", [](TNewTable& t) { t.WordWidth = 0; }},
        {"another code page", [](TNewTable& t) { t.CodePage = 866; }},
    };
    for (const auto& row : refused) {
        TNewTable wrong = table;
        row.change(wrong);
        EXPECT_TRUE(NewTableBytes(wrong, today).empty()) << row.name;
    }
}

}  // namespace
