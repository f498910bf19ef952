// The learner's own dBASE tool changes the table while a question is open:
// the answer may land only in the asked entry's LASTCHANGE and COUNT, and
// when it cannot land there the learner is told; nothing else changes.

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "dbtest.h"

namespace {

using testsupport::EditTable;
using testsupport::ReadBytes;
using testsupport::TRow;

constexpr const char* NotSaved =
    "The database file was changed by another program.\r\nThis answer was not saved.";
constexpr const char* CannotSave = "Cannot save the answer in the database file.\r\n"
                                   "The results of this session are not being recorded.\r\n"
                                   "Please check that the file can be written.";

// The asked entry is «Hund», record 2, with COUNT 3: a right answer leaves
// it «20240315 4».
const std::vector<TRow> Rows = {
    {{"Apfel", "apple"}},
    {{"Birne", "pear", "", "20240101", "1"}},
    {{"Hund", "dog", "hound", "20240101", "3"}},
    {{"Katze", "cat", "", "20240101", "5"}},
    {{"Maus", "mouse"}},
};
constexpr std::uint32_t Asked = 2;
constexpr const char* Answered = "20240315 4";

class ChangedTableTest : public TDbTest {
protected:
    void Ask(TDBFile& db, std::uint32_t record)
    {
        for (std::int64_t s = 0; db.Current() != record; ++s) {
            ASSERT_LT(s, 1000) << "record " << record << " is never asked";
            Seconds = 1700000000 + s;
            db.NextEntry();
        }
    }

    // What the drill window does with an answer: written in place, or,
    // when the table turns out to have changed, written to the asked entry
    // in the table opened again, which the drill goes on with.
    int Answer(std::unique_ptr<TDBFile>& db, int correct)
    {
        const int result = db->WriteBack(correct);
        if (result != TDBFile::ChangedElsewhere) return result;
        Reopened = true;
        auto fresh = OpenTable();
        const int written = fresh->WriteJudged(db->Judged());
        db = std::move(fresh);
        return written;
    }

    // A table made by the tool elsewhere and renamed over the drilled one,
    // as whole-file saves do.
    void ReplaceTable(const std::string& fields, const std::vector<TRow>& rows)
    {
        const std::string fresh = Dir.File("saved.dbf");
        testsupport::MakeTable(fresh, fields, rows);
        std::filesystem::rename(fresh, TablePath);
    }

    bool Reopened = false;
};

TEST_F(ChangedTableTest, TheAnswerLandsInTheAskedEntryOrTheLearnerIsTold)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* problem;    // nullptr: saved, without a word
        std::uint32_t savedAt;  // the asked entry's record in the changed table
        bool reopened;
    };
    std::vector<TRow> inserted = Rows;
    inserted.insert(inserted.begin(), TRow{{"Esel", "donkey"}});
    const Case cases[] = {
        {"packed: the entries behind a deleted one move up",
         [&] { EditTable(TablePath, "dbf.delete(table[0])\ntable.pack()\n"); }, nullptr, 1, true},
        {"saved anew with an entry in front, renamed over the table",
         [&] { ReplaceTable(PlainFields, inserted); }, nullptr, 3, true},
        {"an entry appended in place", [&] { EditTable(TablePath, "table.append(('Esel', 'donkey'))\n"); },
         nullptr, 2, false},
        {"another entry's word edited in place",
         [&] { EditTable(TablePath, "with table[3] as r:\n    r.word = 'Kater'\n"); }, nullptr, 2, false},

        {"the asked entry's own word changed",
         [&] { EditTable(TablePath, "with table[2] as r:\n    r.word = 'Hunde'\n"); }, NotSaved, 0, true},
        {"the asked entry deleted", [&] { EditTable(TablePath, "dbf.delete(table[2])\n"); }, NotSaved, 0,
         true},
        {"packed, and a copy of the asked entry appended",
         [&] {
             EditTable(TablePath, "dbf.delete(table[0])\ntable.pack()\n"
                                  "table.append(('Hund', 'dog', 'hound'))\n");
         },
         NotSaved, 0, true},
        {"saved anew with one translation field more",
         [&] {
             std::vector<TRow> rows;
             for (const TRow& row : Rows) {
                 TRow wider = row;
                 wider.Values.resize(5);
                 wider.Values.insert(wider.Values.begin() + 3, "");
                 rows.push_back(wider);
             }
             ReplaceTable("WORD C(12); T1 C(10); T2 C(10); T3 C(10); LASTCHANGE D; COUNT N(2,0)", rows);
         },
         NotSaved, 0, true},
        {"cut short inside the asked entry",
         [&] {
             const auto layout = testsupport::ReadLayout(TablePath);
             std::filesystem::resize_file(TablePath, layout.RecordOffset(Asked) + 5);
         },
         CannotSave, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTable(PlainFields, Rows);
        auto db = OpenTable();
        Ask(*db, Asked);
        ASSERT_EQ(db->Word(), "Hund");
        c.change();
        const auto changed = ReadBytes(TablePath);
        Host.Problems.clear();
        Reopened = false;

        const int result = Answer(db, 1);
        EXPECT_EQ(Reopened, c.reopened);
        const auto after = ReadBytes(TablePath);
        if (c.problem) {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(Host.Problems, std::vector<std::string>{c.problem});
            EXPECT_EQ(after, changed) << "nothing is written";
            continue;
        }
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(Host.Problems.empty());
        const auto layout = testsupport::ReadLayout(TablePath);
        auto expected = changed;
        const std::uint64_t at = layout.RecordOffset(c.savedAt) + layout.RecordLength - 10;
        std::copy_n(Answered, 10, expected.begin() + static_cast<std::ptrdiff_t>(at));
        EXPECT_EQ(after, expected) << "only the asked entry's LASTCHANGE and COUNT change";
        // The drill goes on with the entry where it now stands.
        EXPECT_EQ(db->Current(), c.savedAt);
        EXPECT_EQ(db->Word(), "Hund");
        EXPECT_EQ(db->Count(), 4u);
        const auto rows = testsupport::ReadTable(TablePath);
        ASSERT_GT(rows.size(), c.savedAt);
        EXPECT_EQ(rows[c.savedAt].Values,
                  (std::vector<std::string>{"Hund", "dog", "hound", "20240315", "4"}));
    }
}

TEST_F(ChangedTableTest, TheVerdictAppliesToTheBookkeepingTheFileHoldsWhenTheAnswerIsWritten)
{
    // Another writer (a second computer through a sync tool, the learner's
    // dBASE tool) moves the asked entry's COUNT from 3 to 7 while the
    // question is open, in place or in a copy renamed over the table.
    struct Case {
        const char* name;
        bool renamed;
        int correct;
        const char* bookkeeping;  // what the answer leaves
        std::uint32_t count;
    };
    const Case cases[] = {
        {"right, in place", false, 1, "20240315 8", 8},
        {"wrong, in place", false, 0, "20240315 0", 0},
        {"right, a copy renamed in", true, 1, "20240315 8", 8},
        {"wrong, a copy renamed in", true, 0, "20240315 0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTable(PlainFields, Rows);
        auto db = OpenTable();
        Ask(*db, Asked);
        ASSERT_EQ(db->Count(), 3u);
        if (c.renamed) {
            std::vector<TRow> rows = Rows;
            rows[Asked].Values[4] = "7";
            rows[Asked].Values[3] = "20240314";
            ReplaceTable(PlainFields, rows);
        } else {
            EditTable(
                TablePath,
                "with table[2] as r:\n    r.count = 7\n    r.lastchange = datetime.date(2024, 3, 14)\n");
        }
        const auto changed = ReadBytes(TablePath);
        Host.Problems.clear();
        Reopened = false;
        EXPECT_EQ(Answer(db, c.correct), 1);
        EXPECT_EQ(Reopened, c.renamed);
        EXPECT_TRUE(Host.Problems.empty());
        auto expected = changed;
        const auto layout = testsupport::ReadLayout(TablePath);
        std::copy_n(c.bookkeeping, 10,
                    expected.begin() +
                        static_cast<std::ptrdiff_t>(layout.RecordOffset(Asked) + layout.RecordLength - 10));
        EXPECT_EQ(ReadBytes(TablePath), expected) << "only the asked entry's bookkeeping changes";
        EXPECT_EQ(db->Count(), c.count);
    }
}

TEST_F(ChangedTableTest, AWrongAnswerOnABlankCountKeepsItBlankInTheTableOpenedAgain)
{
    MakeTable(PlainFields, {{{"Apfel", "apple"}}, {{"Hund", "dog"}}});
    auto db = OpenTable();
    Ask(*db, 1);
    EditTable(TablePath, "dbf.delete(table[0])\ntable.pack()\n");
    EXPECT_EQ(Answer(db, 0), 1);
    EXPECT_TRUE(Reopened);
    const auto rows = testsupport::ReadTable(TablePath);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Values, (std::vector<std::string>{"Hund", "dog", "", "20240315", ""}));
}

TEST_F(ChangedTableTest, AnAnswerThatTakesTheEntryOutOfThePoolLowersTheNewTablesDueCount)
{
    Options->MaximumCount = 4;
    MakeTable(PlainFields, Rows);
    auto db = OpenTable();
    Ask(*db, Asked);
    EditTable(TablePath, "dbf.delete(table[0])\ntable.pack()\n");
    EXPECT_EQ(Answer(db, 1), 0);
    ASSERT_TRUE(Reopened);
    // «Birne», «Hund» and «Maus» were due in the packed table when it was
    // opened («Katze» has learned it); «Hund» has left.
    EXPECT_EQ(db->DueCount(), 2u);
}

TEST_F(ChangedTableTest, ChangesBetweenQuestionsAreNoticed)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        bool noticed;
    };
    const Case cases[] = {
        {"nothing but this program's own answer", [] {}, false},
        {"an entry appended", [&] { EditTable(TablePath, "table.append(('Esel', 'donkey'))\n"); }, true},
        {"packed", [&] { EditTable(TablePath, "dbf.delete(table[0])\ntable.pack()\n"); }, true},
        {"saved anew under the same name",
         [&] {
             const std::string fresh = Dir.File("saved.dbf");
             testsupport::MakeTable(fresh, PlainFields, Rows);
             std::filesystem::rename(fresh, TablePath);
         },
         true},
        {"removed", [&] { std::filesystem::remove(TablePath); }, true},
        // A table cut short cannot be drilled as it is: it is opened again,
        // and what is wrong with it is reported, never a drill won.
        {"cut short",
         [&] {
             const auto layout = testsupport::ReadLayout(TablePath);
             std::filesystem::resize_file(TablePath, layout.RecordOffset(3));
         },
         true},
        {"emptied", [&] { std::filesystem::resize_file(TablePath, 0); }, true},
        {"cut inside its header", [&] { std::filesystem::resize_file(TablePath, 40); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTable(PlainFields, Rows);
        auto db = OpenTable();
        Ask(*db, Asked);
        ASSERT_EQ(db->WriteBack(1), 1);
        EXPECT_FALSE(db->ChangedSinceOpen());
        c.change();
        EXPECT_EQ(db->ChangedSinceOpen(), c.noticed);
    }
}

}  // namespace
