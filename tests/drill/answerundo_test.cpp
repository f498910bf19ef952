// The undo of a verdict and the table count over real tables made by
// python3-dbf, without a window: the bytes, the counters, the drill's entry.

#include "drill/answerundo.h"
#include "drill/drill.h"
#include "drill/tablescan.h"
#include "tests/database/dbtest.h"

namespace {

class AnswerUndo : public TDbTest {
protected:
    // The drill over the table's entry, answered as `typed`.
    void Answer(TDrill& drill, TDBFile& table, const std::string& typed)
    {
        drill.StartQuestion(table.Translations());
        const TVerdict verdict = drill.Ready({typed, ""}, {});
        ASSERT_EQ(verdict.Kind, TVerdict::TKind::Judged);
    }
};

TEST_F(AnswerUndo, PutsBackTheBytesTheCountersAndTheDueCount)
{
    const struct {
        const char* name;
        std::string date;
        std::string count;
        const char* typed;
    } cases[] = {
        {"right, then learned at Maximum Count 3", "20240301", "2", "dog"},
        {"wrong", "20240301", "2", "cat"},
        {"a new entry answered wrong: only the date", "", "", "cat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTable(PlainFields, {{{"Hund", "dog", "", c.date, c.count}}});
        Options->MaximumCount = 3;
        const std::vector<unsigned char> before = testsupport::ReadBytes(TablePath);
        auto table = OpenTable();
        ASSERT_TRUE(table->IsOpen());
        table->NextEntry();
        TDrill drill;
        drill.StartRows(2);
        drill.Total = 7;
        drill.Right = 5;
        TAnswerUndo undo;
        undo.Ask(drill, *table);
        const std::uint32_t count = table->Count();
        const std::uint32_t due = table->DueCount();
        EXPECT_FALSE(undo.Available());

        Answer(drill, *table, c.typed);
        undo.Judged(table->WriteBack(drill.AnswerRight));
        ASSERT_NE(testsupport::ReadBytes(TablePath), before);
        ASSERT_TRUE(undo.Available());

        EXPECT_EQ(undo.Restore(drill, *table), 1);
        EXPECT_EQ(testsupport::ReadBytes(TablePath), before);
        EXPECT_EQ(table->Count(), count);
        EXPECT_EQ(table->DueCount(), due);
        EXPECT_EQ(drill.Total, 7u);
        EXPECT_EQ(drill.Right, 5u);
        // One step only.
        EXPECT_FALSE(undo.Available());
        EXPECT_EQ(undo.Restore(drill, *table), 0);
        EXPECT_TRUE(Host.Problems.empty());
    }
}

TEST_F(AnswerUndo, NothingToTakeBackWithoutAVerdictOrAfterAnAnswerElsewhere)
{
    MakeTable(PlainFields, {{{"Hund", "dog", "", "20240301", "2"}}});
    auto table = OpenTable();
    table->NextEntry();
    TDrill drill;
    drill.StartRows(2);
    TAnswerUndo undo;
    EXPECT_EQ(undo.Restore(drill, *table), 0);
    undo.Ask(drill, *table);
    EXPECT_EQ(undo.Restore(drill, *table), 0);
    undo.Judged(TDBFile::ChangedElsewhere);
    EXPECT_FALSE(undo.Available());
    undo.Ask(drill, *table);
    undo.Judged(1);
    undo.Forget();
    EXPECT_FALSE(undo.Available());
}

TEST_F(AnswerUndo, AnEntryEditedSinceTheVerdictIsLeftAlone)
{
    MakeTable(PlainFields, {{{"Hund", "dog", "", "20240301", "2"}}});
    auto table = OpenTable();
    table->NextEntry();
    TDrill drill;
    drill.StartRows(2);
    TAnswerUndo undo;
    undo.Ask(drill, *table);
    Answer(drill, *table, "dog");
    undo.Judged(table->WriteBack(drill.AnswerRight));
    testsupport::EditTable(TablePath, "with table[0] as r:\n    r.t1 = 'hound'\n");
    const std::vector<unsigned char> edited = testsupport::ReadBytes(TablePath);
    EXPECT_EQ(undo.Restore(drill, *table), TDBFile::ChangedElsewhere);
    EXPECT_EQ(testsupport::ReadBytes(TablePath), edited);
    // The verdict stays: one translation judged, COUNT raised.
    EXPECT_EQ(drill.Total, 1u);
    EXPECT_EQ(table->Count(), 3u);
}

TEST_F(AnswerUndo, TakesBackOnlyWhatTheAnswerWroteOverAnotherWritersCount)
{
    // COUNT 2 when asked; another writer sets it to 7 before the answer,
    // which leaves 8; the undo puts back 7, the file's own, not the 2 the
    // question was read with.
    MakeTable(PlainFields, {{{"Hund", "dog", "", "20240301", "2"}}});
    auto table = OpenTable();
    table->NextEntry();
    TDrill drill;
    drill.StartRows(2);
    TAnswerUndo undo;
    undo.Ask(drill, *table);
    testsupport::EditTable(TablePath, "with table[0] as r:\n    r.count = 7\n");
    const std::vector<unsigned char> before = testsupport::ReadBytes(TablePath);
    Answer(drill, *table, "dog");
    undo.Judged(table->WriteBack(drill.AnswerRight));
    EXPECT_EQ(table->Count(), 8u);
    EXPECT_EQ(testsupport::ReadTable(TablePath)[0].Values,
              (std::vector<std::string>{"Hund", "dog", "", "20240315", "8"}));
    EXPECT_EQ(undo.Restore(drill, *table), 1);
    EXPECT_EQ(testsupport::ReadBytes(TablePath), before);
    EXPECT_EQ(table->Count(), 7u);
}

TEST_F(AnswerUndo, ACountAnotherWriterSetAfterTheAnswerStays)
{
    const struct {
        const char* name;
        const char* typed;
        const char* script;
    } cases[] = {
        {"right, then COUNT set to 5", "dog", "with table[0] as r:\n    r.count = 5\n"},
        {"wrong, then COUNT set to 5", "cat", "with table[0] as r:\n    r.count = 5\n"},
        {"right, then the date moved on", "dog",
         "with table[0] as r:\n    r.lastchange = datetime.date(2024, 3, 16)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTable(PlainFields, {{{"Hund", "dog", "", "20240301", "2"}}});
        auto table = OpenTable();
        table->NextEntry();
        TDrill drill;
        drill.StartRows(2);
        TAnswerUndo undo;
        undo.Ask(drill, *table);
        Answer(drill, *table, c.typed);
        undo.Judged(table->WriteBack(drill.AnswerRight));
        const std::uint32_t count = table->Count();
        const std::uint32_t total = drill.Total;
        testsupport::EditTable(TablePath, c.script);
        const std::vector<unsigned char> edited = testsupport::ReadBytes(TablePath);
        EXPECT_EQ(undo.Restore(drill, *table), TDBFile::ChangedElsewhere);
        EXPECT_EQ(testsupport::ReadBytes(TablePath), edited) << "the other writer's bookkeeping stays";
        EXPECT_EQ(table->Count(), count);
        EXPECT_EQ(drill.Total, total);
        EXPECT_FALSE(undo.Available());
    }
}

TEST_F(AnswerUndo, TheTableCountLeavesTheAskedEntryAsItWas)
{
    // Today is 2024-03-15; COUNT 1 rests two days, 3 and above five.
    testsupport::TRow deleted{{"weg", "gone", "", "", ""}};
    deleted.Deleted = true;
    MakeTable(PlainFields, {{{"Haus", "house", "", "", ""}},
                            {{"Hund", "dog", "", "20240310", "1"}},
                            {{"Katze", "cat", "", "20240315", "1"}},
                            {{"Maus", "mouse", "", "20240314", "3"}},
                            {{"Kuh", "cow", "", "20231201", "6"}},
                            deleted});
    Options->MaximumCount = 6;
    Options->Ages = {{1, 2}, {3, 5}};
    auto table = OpenTable();
    table->NextEntry();
    const std::uint32_t count = table->Count();
    const char mark = table->Deleted();
    const std::string word = table->Word();

    TTableStatistics statistics = EmptyStatistics(*table);
    ASSERT_TRUE(CountTable(*table, statistics));
    EXPECT_EQ(statistics.All, 6u);
    EXPECT_EQ(statistics.New, 1u);
    EXPECT_EQ(statistics.Due, 2u);
    EXPECT_EQ(statistics.Resting, 2u);
    EXPECT_EQ(statistics.Learned, 1u);
    EXPECT_EQ(statistics.Deleted, 1u);
    EXPECT_EQ(statistics.Forecast[0], 2u);
    EXPECT_EQ(statistics.Forecast[2], 1u);
    EXPECT_EQ(statistics.Forecast[4], 1u);
    EXPECT_EQ(table->Count(), count);
    EXPECT_EQ(table->Deleted(), mark);
    EXPECT_EQ(table->Word(), word);
}

}  // namespace
