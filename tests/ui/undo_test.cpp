// Undo Answer over python3-dbf tables: the asked entry's bytes exactly as
// they were, the counters and the status bar, the same question again, and
// when it is not there (an open question, after Continue, while locked).

#include <QLabel>
#include <QMenu>

#include "tests/ui/uitest.h"

using testsupport::ReadBytes;

namespace {

class Undo : public TDrillTest {
protected:
    void Ready(unsigned k = 0) { Key(k, Qt::Key_Return, Qt::ControlModifier); }
    void UndoKey(unsigned k = 0) { Key(k, Qt::Key_Z, Qt::ControlModifier); }
    QStringList StatusTexts()
    {
        QStringList texts;
        for (const QLabel* field : {Window->RightField, Window->TotalField, Window->RateField,
                                    Window->CountField, Window->AnswerField, Window->OrderField})
            texts << field->text();
        return texts;
    }
};

TEST_F(Undo, TakesBackTheVerdictByteForByte)
{
    const struct {
        const char* name;
        std::string date;
        std::string count;
        bool right;
    } cases[] = {
        {"a right answer raises COUNT and dates the entry", "20240105", "2", true},
        {"a wrong answer sets COUNT to 0", "20240105", "2", false},
        {"a new entry answered wrong: only the date was written", "", "", false},
        {"a new entry answered right", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window.reset();
        MakeFiles(TwoFields, {{{"Hund", "dog", "hound", c.date, c.count}}});
        const std::vector<unsigned char> before = ReadBytes(Table);
        Open();
        const QStringList status = StatusTexts();
        const std::uint32_t due = Window->Database->DueCount();
        EXPECT_FALSE(Window->UndoAction()->isEnabled());
        Type(0, c.right ? "dog" : "cat");
        Type(1, c.right ? "hound" : "mouse");
        Ready(1);
        ASSERT_EQ(Window->Answering, 0);
        ASSERT_NE(ReadBytes(Table), before);
        EXPECT_TRUE(Window->UndoAction()->isEnabled());

        UndoKey(0);
        EXPECT_EQ(ReadBytes(Table), before);
        EXPECT_EQ(Window->Drill.Total, 0u);
        EXPECT_EQ(Window->Drill.Right, 0u);
        EXPECT_EQ(Window->Database->DueCount(), due);
        EXPECT_EQ(StatusTexts(), status);
        // The same question, open again with empty boxes.
        EXPECT_EQ(Window->Answering, 1);
        EXPECT_EQ(Window->Database->Word(), "Hund");
        EXPECT_EQ(Shown(0), "");
        EXPECT_EQ(Shown(1), "");
        EXPECT_FALSE(Box(0).font().bold());
        EXPECT_TRUE(Window->ReadyButton->isEnabled());
        EXPECT_FALSE(Window->ContinueButton->isEnabled());
        EXPECT_TRUE(Window->RowButtons[0]->isEnabled());
        EXPECT_FALSE(Window->UndoAction()->isEnabled());
        EXPECT_EQ(Window->Typed.Line(1), "");

        // Answered again, it is written as any answer.
        Type(0, "dog");
        Type(1, "hound");
        Ready(1);
        EXPECT_EQ(testsupport::ReadTable(Table).at(0).Values.back(),
                  std::to_string((c.count.empty() ? 0 : std::stoi(c.count)) + 1));
        EXPECT_EQ(Window->Drill.Total, 2u);
        EXPECT_EQ(Window->Drill.Right, 2u);
    }
}

TEST_F(Undo, RestoresTheCountersOfTheRunAndTheDueCount)
{
    // Maximum Count 3: «Hund» at 2 is learned by a right answer.
    MakeFiles(OneField, {{{"Hund", "dog", "", "2"}}, {{"Katze", "cat", "", "0"}}}, "Maximum Count=3\n");
    Open();
    const auto answer = [this] { return Window->Database->Word() == "Hund" ? "dog" : "cat"; };
    Type(0, answer());
    Ready();
    Key(0, Qt::Key_Return);
    ASSERT_EQ(Window->Answering, 1);
    const std::uint32_t due = Window->Database->DueCount();
    const QStringList status = StatusTexts();
    const std::vector<unsigned char> before = ReadBytes(Table);
    const std::string word = Window->Database->Word();
    Type(0, answer());
    Ready();
    ASSERT_EQ(Window->Drill.Total, 2u);
    UndoKey();
    EXPECT_EQ(Window->Drill.Total, 1u);
    EXPECT_EQ(Window->Drill.Right, 1u);
    EXPECT_EQ(Window->Database->DueCount(), due);
    EXPECT_EQ(Window->Database->Word(), word);
    EXPECT_EQ(StatusTexts(), status);
    EXPECT_EQ(ReadBytes(Table), before);
    // One step only: a second Ctrl+Z is the open question's edit undo.
    UndoKey();
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_EQ(ReadBytes(Table), before);
}

TEST_F(Undo, NotThereWhileOpenAfterContinueOrWhileLocked)
{
    MakeFiles(OneField, {{{"Hund", "dog", "", "1"}}, {{"Katze", "cat", "", "1"}}});
    Open();
    // An open question: Ctrl+Z is the edit field's undo, and the table is
    // not touched.
    const std::vector<unsigned char> untouched = ReadBytes(Table);
    Type(0, "dog");
    UndoKey();
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_NE(Edit(0).text(), "dog");
    EXPECT_FALSE(Window->UndoAction()->isEnabled());
    EXPECT_EQ(ReadBytes(Table), untouched);

    // After Continue the verdict stays.
    Type(0, "x");
    Ready();
    Key(0, Qt::Key_Return);
    ASSERT_EQ(Window->Answering, 1);
    const std::vector<unsigned char> continued = ReadBytes(Table);
    EXPECT_FALSE(Window->UndoAction()->isEnabled());
    Window->UndoAction()->trigger();
    Window->CmUndo();
    EXPECT_EQ(ReadBytes(Table), continued);
    EXPECT_EQ(Window->Drill.Total, 1u);

    // Locked: neither the key nor the menu item.
    Type(0, "x");
    Ready();
    const std::vector<unsigned char> judged = ReadBytes(Table);
    Window->CmLock();
    EXPECT_FALSE(Window->UndoAction()->isEnabled());
    UndoKey();
    Window->UndoAction()->trigger();
    EXPECT_EQ(Window->Answering, 0);
    EXPECT_EQ(ReadBytes(Table), judged);
    // Unlocked, the verdict can still be taken back.
    Window->CmLock();
    EXPECT_TRUE(Window->UndoAction()->isEnabled());
    UndoKey();
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_EQ(ReadBytes(Table), continued);
}

TEST_F(Undo, AnEntryChangedByAnotherProgramIsNotTouched)
{
    MakeFiles(OneField, {{{"Hund", "dog", "20240105", "2"}}});
    Open();
    Type(0, "dog");
    Ready();
    ASSERT_EQ(Window->Answering, 0);
    // Another program edits the asked entry while the verdict is on show.
    testsupport::EditTable(Table, "with table[0] as r:\n    r.t1 = 'hound'\n");
    const std::vector<unsigned char> edited = ReadBytes(Table);
    TMessageWatcher watcher;
    UndoKey();
    // The table is left as the other program wrote it, and the learner is
    // told; the verdict stays.
    EXPECT_EQ(ReadBytes(Table), edited);
    ASSERT_EQ(watcher.Seen.size(), 1u);
    EXPECT_TRUE(watcher.Seen[0].Text.contains("cannot be taken back"));
    EXPECT_EQ(Window->Answering, 0);
    EXPECT_EQ(Window->Drill.Total, 1u);
    EXPECT_FALSE(Window->UndoAction()->isEnabled());
}

TEST_F(Undo, AnotherWritersCountUnderTheQuestionAndAfterTheVerdict)
{
    MakeFiles(OneField, {{{"Hund", "dog", "20240105", "2"}}});
    Open();
    EXPECT_EQ(Window->CountField->text(), "Count:2");
    // Another computer's answers reach the table while the question is open.
    testsupport::EditTable(Table, "with table[0] as r:\n    r.count = 7\n");
    const std::vector<unsigned char> synced = ReadBytes(Table);
    Type(0, "dog");
    Ready();
    ASSERT_EQ(Window->Answering, 0);
    EXPECT_EQ(testsupport::ReadTable(Table).at(0).Values.back(), "8");
    EXPECT_EQ(Window->CountField->text(), "Count:8");
    // Taken back, the entry is as the other writer left it.
    UndoKey();
    EXPECT_EQ(ReadBytes(Table), synced);
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_EQ(Window->CountField->text(), "Count:7");

    Type(0, "cat");
    Ready();
    ASSERT_EQ(Window->Answering, 0);
    EXPECT_EQ(testsupport::ReadTable(Table).at(0).Values.back(), "0");
    // And again after the verdict: its COUNT stays.
    testsupport::EditTable(Table, "with table[0] as r:\n    r.count = 5\n");
    const std::vector<unsigned char> later = ReadBytes(Table);
    TMessageWatcher watcher;
    UndoKey();
    EXPECT_EQ(ReadBytes(Table), later);
    ASSERT_EQ(watcher.Seen.size(), 1u);
    EXPECT_TRUE(watcher.Seen[0].Text.contains("cannot be taken back"));
    EXPECT_EQ(Window->Answering, 0);
}

TEST_F(Undo, TheRussianLayoutsKeyTakesItBackOnce)
{
    MakeFiles(OneField, {{{"Hund", "dog", "20240105", "2"}}});
    const std::vector<unsigned char> before = ReadBytes(Table);
    Open();
    Type(0, "dog");
    Ready();
    // Я lies on the key of Z.
    Letter(0, QChar(0x044F), Qt::ControlModifier);
    EXPECT_EQ(ReadBytes(Table), before);
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_EQ(Edit(0).text(), "");
}

TEST_F(Undo, TheMenuItemTakesItBack)
{
    MakeFiles(OneField, {{{"Hund", "dog", "20240105", "2"}}});
    const std::vector<unsigned char> before = ReadBytes(Table);
    Open();
    QAction* item = nullptr;
    for (QAction* action : Window->SystemMenu()->actions())
        if (action->text() == "&Undo Answer") item = action;
    ASSERT_EQ(item, Window->UndoAction());
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Window->EvCommand(102);
    ASSERT_EQ(Window->Answering, 0);
    item->trigger();
    EXPECT_EQ(ReadBytes(Table), before);
    EXPECT_EQ(Window->Answering, 1);
}

}  // namespace
