// Another program changes the table while the word editor has it open: an
// edit lands only in the entry it was made on, wherever that entry now
// stands, or nowhere, and then the editor says so.

#include <filesystem>

#include "database/recordeditor.h"
#include "dbtest.h"

namespace {

using testsupport::EditTable;
using testsupport::ReadBytes;
using testsupport::ReadTable;
using testsupport::TRow;
using R = TRecordEditor::TResult;

const std::vector<TRow> Rows = {
    {{"Apfel", "apple"}},
    {{"Birne", "pear", "", "20240101", "1"}},
    {{"Hund", "dog", "hound", "20240101", "3"}},
    {{"Katze", "cat", "", "20240101", "5"}},
    {{"Maus", "mouse"}},
};

class EditedTableTest : public TDbTest {
protected:
    EditedTableTest()
    {
        MakeTable(PlainFields, Rows);
        Editor = std::make_unique<TRecordEditor>(*Options, Host, Clock);
        Shown = Editor->Record(2);
    }

    std::vector<std::string> Column(std::size_t field)
    {
        std::vector<std::string> texts;
        for (const TRow& row : ReadTable(TablePath))
            texts.push_back((row.Deleted ? "*" : "") + row.Values[field]);
        return texts;
    }

    std::unique_ptr<TRecordEditor> Editor;
    // «Hund» as the editor showed it.
    std::vector<char> Shown;
};

TEST_F(EditedTableTest, EachChangeOfAnotherProgramAndWhereTheEditGoes)
{
    struct {
        const char* name;
        const char* script;
        // Where «Hund» stands afterwards (-1: nowhere, the edit refused),
        // and the T2 column as python3-dbf then reads it.
        int record;
        std::vector<std::string> t2;
    } cases[] = {
        {"another entry edited", "with table[0] as r:\n    r.t1 = 'pomme'\n", 2, {"", "", "dog!", "", ""}},
        {"an answer given to it", "with table[2] as r:\n    r.count = 4\n", 2, {"", "", "dog!", "", ""}},
        {"packed: the entries behind a deleted one move up",
         "dbf.delete(table[0])\ntable.pack()\n",
         1,
         {"", "dog!", "", ""}},
        {"appended to", "table.append(('Vogel', 'bird'))\n", 2, {"", "", "dog!", "", "", ""}},
        {"the entry itself edited",
         "with table[2] as r:\n    r.t1 = 'hound dog'\n",
         -1,
         {"", "", "hound", "", ""}},
        {"the entry deleted", "dbf.delete(table[2])\n", -1, {"", "", "*hound", "", ""}},
        {"a copy of it made beside it",
         "table.append(('Hund', 'dog', 'hound', datetime.date(2024, 1, 1), 3))\ndbf.delete(table[0])\n"
         "table.pack()\n",
         -1,
         {"", "hound", "", "", "hound"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        MakeTable(PlainFields, Rows);
        Editor = std::make_unique<TRecordEditor>(*Options, Host, Clock);
        Shown = Editor->Record(2);
        Host.Problems.clear();
        EditTable(TablePath, row.script);
        const auto outcome = Editor->SetText(2, 2, "dog!", Shown);
        if (row.record < 0) {
            EXPECT_EQ(outcome.Result, R::Changed);
        } else {
            EXPECT_EQ(outcome.Result, R::Done);
            EXPECT_EQ(outcome.Record, std::uint32_t(row.record));
        }
        EXPECT_EQ(Column(2), row.t2);
        EXPECT_TRUE(Host.Problems.empty());
    }
}

TEST_F(EditedTableTest, ATableSavedAnewIsOpenedAgainBeforeAnEntryIsAdded)
{
    // A tool that saves a new file over the old one: the editor's file is
    // no longer the table, and the entry goes to the table at the path.
    const std::string copy = Dir.File("copy.dbf");
    std::filesystem::copy_file(TablePath, copy);
    EditTable(copy, "table.append(('Vogel', 'bird'))\n");
    std::filesystem::rename(copy, TablePath);
    const auto outcome = Editor->Add({"Fisch", "fish"});
    EXPECT_EQ(outcome.Result, R::Done);
    EXPECT_TRUE(outcome.Reopened);
    EXPECT_EQ(outcome.Record, 6u);
    EXPECT_EQ(Column(0),
              (std::vector<std::string>{"Apfel", "Birne", "Hund", "Katze", "Maus", "Vogel", "Fisch"}));
    EXPECT_EQ(Editor->RowCount(), 7u);
}

TEST_F(EditedTableTest, AnUndoGoesThroughTheSameCheck)
{
    ASSERT_EQ(Editor->SetText(2, 1, "hound dog", Shown).Result, R::Done);
    EditTable(TablePath, "with table[2] as r:\n    r.t2 = 'cur'\n");
    EXPECT_EQ(Editor->Undo().Result, R::Changed);
    EXPECT_EQ(ReadTable(TablePath)[2].Values,
              (std::vector<std::string>{"Hund", "hound dog", "cur", "20240101", "3"}));
}

TEST_F(EditedTableTest, ATableCutShortIsNotWrittenPast)
{
    const testsupport::TTableLayout layout = testsupport::ReadLayout(TablePath);
    std::filesystem::resize_file(TablePath, layout.RecordOffset(2) + 3);
    EXPECT_EQ(Editor->SetText(2, 1, "dog!", Shown).Result, R::Failed);
    EXPECT_EQ(ReadBytes(TablePath).size(), layout.RecordOffset(2) + 3);
}

}  // namespace
