// The drill window driven with keys and clicks over python3-dbf tables:
// judging, the write-back, the status bar, lock, and the end of the game.

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QToolTip>
#include <cstring>
#include <filesystem>
#include <random>

#include "app/look/fonts.h"
#include "app/drillwindow/nearlyrighthint.h"
#include "app/drillwindow/verbilostatic.h"
#include "options/options.h"
#include "resources/controlids.h"
#include "tests/ui/uitest.h"

using testsupport::ReadTable;
using testsupport::TRow;

namespace {

const QString Judged = QString(QChar(0x2714));
const QString SoFar = QString(QChar(0x2713));
const QString Wrong = QString(QChar(0x2718));

class Drill : public TDrillTest {
protected:
    // The one entry «Hund»: «dog» and «hound», COUNT as given.
    void MakeDog(const std::string& count, const std::string& keys = "")
    {
        MakeFiles(TwoFields, {{{"Hund", "dog", "hound", "", count}}}, "", keys);
    }
    std::string StoredCount() { return ReadTable(Table).at(0).Values.back(); }
    std::string StoredDate()
    {
        const auto values = ReadTable(Table).at(0).Values;
        return values.at(values.size() - 2);
    }
    QString Status(const char* name)
    {
        const std::map<std::string, QLabel*> fields{
            {"right", Window->RightField}, {"total", Window->TotalField},   {"rate", Window->RateField},
            {"count", Window->CountField}, {"answer", Window->AnswerField}, {"order", Window->OrderField}};
        return fields.at(name)->text();
    }
    bool Bold(unsigned k) { return Box(k).font().bold(); }
    void Ready(unsigned focusBox = 0) { Key(focusBox, Qt::Key_Return, Qt::ControlModifier); }
};

TEST_F(Drill, AllRightWithCtrlEnter)
{
    MakeDog("2");
    Open();
    EXPECT_EQ(Status("count"), "Count:2");
    Type(0, "dog");
    Type(1, "hound");
    Ready(1);
    EXPECT_EQ(Window->Answering, 0);
    EXPECT_EQ(Shown(0), "dog");
    EXPECT_EQ(Shown(1), "hound");
    EXPECT_FALSE(Bold(0));
    EXPECT_FALSE(Bold(1));
    EXPECT_EQ(Window->Drill.Right, 2u);
    EXPECT_EQ(Window->Drill.Total, 2u);
    EXPECT_EQ(StoredCount(), "3");
    EXPECT_FALSE(StoredDate().empty());
    EXPECT_EQ(Status("right"), "Right:2");
    EXPECT_EQ(Status("total"), "Total:2");
    EXPECT_EQ(Status("rate"), "Rate:100%");
    EXPECT_EQ(Status("count"), "Count:3");
    EXPECT_EQ(Status("answer"), "Answer:" + Judged);
    EXPECT_EQ(Status("order"), "Order:" + Judged);
    EXPECT_FALSE(Window->ReadyButton->isEnabled());
    EXPECT_FALSE(Window->RefuseButton->isEnabled());
    EXPECT_TRUE(Window->ContinueButton->isEnabled());
    EXPECT_FALSE(Window->RowButtons[0]->isEnabled());
    // Enter asks the next question.
    Key(0, Qt::Key_Return);
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_EQ(Shown(0), "");
    EXPECT_TRUE(Window->ReadyButton->isEnabled());
}

TEST_F(Drill, SwappedAnswersBreakTheOrderAndCountOnlyWhenOrderIsTested)
{
    const struct {
        const char* name;
        const char* keys;
        const char* storedCount;
        QString answer;
    } cases[] = {
        {"order tested", "[Keys]\nKeys=4\nKey3=1,1,1,1,1,1,1,1,1\n", "0", Wrong},
        {"order not tested", "[Keys]\nKeys=4\nKey3=1,0,1,1,1,1,1,1,1\n", "4", Judged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window.reset();
        MakeDog("3", c.keys);
        Open();
        Type(0, "hound");
        Type(1, "dog");
        Ready();
        EXPECT_EQ(Window->Answering, 0);
        EXPECT_EQ(Window->Drill.OrderKept, 0);
        EXPECT_EQ(Window->Drill.Right, 2u);
        EXPECT_FALSE(Bold(0));
        EXPECT_FALSE(Bold(1));
        EXPECT_EQ(Shown(0), "dog");
        EXPECT_EQ(Shown(1), "hound");
        EXPECT_EQ(StoredCount(), c.storedCount);
        EXPECT_EQ(Status("order"), "Order:" + Wrong);
        EXPECT_EQ(Status("answer"), "Answer:" + c.answer);
    }
}

TEST_F(Drill, AMisspeltAnswerKeepsTheQuestionOpenUntilItIsExact)
{
    MakeDog("1");
    Open();
    Type(0, "dog");
    Type(1, "hounds");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Ready(0);
        EXPECT_EQ(Window->Answering, 1);
        EXPECT_TRUE(Focused(1));
        EXPECT_EQ(Edit(1).selectedText().toStdString(), "hounds");
        EXPECT_EQ(Window->Drill.Total, 0u);
        EXPECT_EQ(StoredCount(), "1");
        EXPECT_TRUE(Window->ReadyButton->isEnabled());
    }
    Type(1, "hound");
    Ready(1);
    EXPECT_EQ(Window->Answering, 0);
    EXPECT_EQ(Window->Drill.Right, 2u);
    EXPECT_EQ(StoredCount(), "2");
}

// The shown tooltip, in the program's font, lies outside the window, so it
// covers none of its boxes.
void ExpectTheHintCoversNoBox()
{
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::ToolTip) tip = w;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->font().pointSizeF(), NormalFont().pointSizeF());
    EXPECT_FALSE(tip->geometry().intersects(CurrentDlg->frameGeometry()))
        << tip->geometry().y() << " " << CurrentDlg->frameGeometry().bottom();
}

// Nearly right says so beside the box, by Ready and by the row's own check
// alike, and leaves the status fields as they were.
TEST_F(Drill, NearlyRightSaysWhyBesideTheBox)
{
    MakeDog("1");
    Open();
    QToolTip::hideText();
    const QStringList before{Status("right"), Status("total"),  Status("rate"),
                             Status("count"), Status("answer"), Status("order")};
    Type(0, "dog");
    Type(1, "hounds");
    Ready(0);
    ASSERT_EQ(Window->Answering, 1);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), NearlyRightHint());
    EXPECT_EQ(NearlyRightHint(), "Nearly right: correct it, or Refuse");
    const QStringList after{Status("right"), Status("total"),  Status("rate"),
                            Status("count"), Status("answer"), Status("order")};
    EXPECT_EQ(after, before);

    ExpectTheHintCoversNoBox();

    QToolTip::hideText();
    Key(1, Qt::Key_Slash, Qt::AltModifier);
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), NearlyRightHint());
    ExpectTheHintCoversNoBox();

    // A right answer shows no hint.
    QToolTip::hideText();
    Type(1, "hound");
    Ready(1);
    EXPECT_EQ(Window->Answering, 0);
    EXPECT_FALSE(QToolTip::isVisible());
}

// The verdict takes the hint away, also when it comes by a window key that
// the window takes before the tooltip sees it (Alt+у on an X desktop): the
// command arrives with no key event at all.
TEST_F(Drill, TheVerdictTakesTheNearlyRightHintAway)
{
    MakeDog("1");
    Open();
    // The first box, which keeps the focus through the verdict.
    Type(0, "dogs");
    Type(1, "hound");
    Key(0, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QToolTip::isVisible());
    Window->EvCommand(Ids::Refuse);
    EXPECT_EQ(Window->Answering, 0);
    // A tooltip fades out over a moment.
    for (int waited = 0; waited < 2000 && QToolTip::isVisible(); waited += 20) QTest::qWait(20);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(Drill, RefuseShowsEveryAnswerInBoldAndCountsTheEntryWrong)
{
    MakeDog("5");
    Open();
    Type(0, "dog");
    Key(0, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Window->Answering, 0);
    EXPECT_TRUE(Bold(0));
    EXPECT_TRUE(Bold(1));
    EXPECT_EQ(Shown(0), "dog");
    EXPECT_EQ(Shown(1), "hound");
    EXPECT_EQ(Window->Drill.Total, 2u);
    EXPECT_EQ(Window->Drill.Right, 0u);
    EXPECT_EQ(StoredCount(), "0");
    EXPECT_EQ(Status("order"), "Order:" + Wrong);
    EXPECT_EQ(Status("answer"), "Answer:" + Wrong);
    EXPECT_EQ(Status("rate"), "Rate:0%");
}

TEST_F(Drill, RefuseOfANeverAnsweredEntryLeavesItsCountBlank)
{
    MakeDog("");
    Open();
    Click(Window->RefuseButton);
    EXPECT_EQ(Window->Answering, 0);
    EXPECT_EQ(StoredCount(), "");
    EXPECT_FALSE(StoredDate().empty());
}

TEST_F(Drill, RowButtonJudgesTheRowTheAnswerBelongsTo)
{
    MakeDog("2");
    Open();
    Type(1, "dog");
    Key(1, Qt::Key_F5);
    ASSERT_EQ(Box(1).count(), 1);
    Click(Window->RowButtons[1]);
    // Box 0 holds its translation, judged right; box 1 keeps its text.
    EXPECT_EQ(Window->Drill.Boxes()[0].Done, 1);
    EXPECT_EQ(Shown(0), "dog");
    EXPECT_FALSE(Bold(0));
    EXPECT_FALSE(Window->RowButtons[0]->isEnabled());
    EXPECT_EQ(Window->Drill.Boxes()[1].Done, 0);
    EXPECT_EQ(Shown(1), "dog");
    EXPECT_EQ(Box(1).count(), 0);
    EXPECT_TRUE(Window->RowButtons[1]->isEnabled());
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_EQ(Window->Drill.Right, 1u);
    EXPECT_EQ(Window->Drill.Total, 1u);
    EXPECT_EQ(Status("order"), "Order:" + Wrong);
    EXPECT_EQ(Status("answer"), "Answer:" + SoFar);
    EXPECT_TRUE(Focused(1));
    EXPECT_EQ(StoredCount(), "2");
}

TEST_F(Drill, TheLastRowButtonWritesTheEntryBackOnce)
{
    MakeDog("2");
    Open();
    Type(0, "dog");
    Click(Window->RowButtons[0]);
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_EQ(StoredCount(), "2");
    EXPECT_TRUE(Focused(1));
    Type(1, "hound");
    // Alt+/ judges the box with the focus.
    Key(1, Qt::Key_Slash, Qt::AltModifier);
    EXPECT_EQ(Window->Answering, 0);
    EXPECT_EQ(StoredCount(), "3");
    EXPECT_TRUE(Window->ContinueButton->isEnabled());
    EXPECT_EQ(Status("answer"), "Answer:" + Judged);
    // Nothing more is written by further presses.
    Click(Window->ReadyButton);
    Click(Window->RowButtons[1]);
    EXPECT_EQ(StoredCount(), "3");
}

TEST_F(Drill, AltSlashOnAButtonJudgesNothing)
{
    MakeDog("2");
    Open();
    Type(0, "dog");
    Window->ReadyButton->setFocus();
    QTest::keyClick(Window->ReadyButton, Qt::Key_Slash, Qt::AltModifier);
    EXPECT_EQ(Window->Drill.Boxes()[0].Done, 0);
    EXPECT_EQ(Window->Drill.Total, 0u);
    EXPECT_EQ(Window->Answering, 1);
}

TEST_F(Drill, LockIgnoresTheDrillCommandsUntilUnlockedFromTheMenu)
{
    MakeDog("2");
    Open();
    Type(0, "dog");
    Key(0, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(Window->Locked, 1);
    EXPECT_EQ(Window->LockAction()->text(), "Un&lock");
    EXPECT_TRUE(Window->SystemMenu()->isEnabled());
    Click(Window->ReadyButton);
    Ready();
    Click(Window->RefuseButton);
    Key(0, Qt::Key_E, Qt::ControlModifier);
    Click(Window->RowButtons[0]);
    Key(0, Qt::Key_Slash, Qt::AltModifier);
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_EQ(Window->Drill.Boxes()[0].Done, 0);
    EXPECT_EQ(StoredCount(), "2");

    Window->LockAction()->trigger();
    EXPECT_EQ(Window->Locked, 0);
    EXPECT_EQ(Window->LockAction()->text(), "&Lock");
    Key(0, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Window->Answering, 0);

    // Locked in the judged state, Continue and Enter do nothing.
    Window->LockAction()->trigger();
    Click(Window->ContinueButton);
    Key(0, Qt::Key_Return);
    EXPECT_EQ(Window->Answering, 0);
    Key(0, Qt::Key_L, Qt::ControlModifier);
    Key(0, Qt::Key_Return);
    EXPECT_EQ(Window->Answering, 1);
}

TEST_F(Drill, RussianLayoutKeysWorkLikeTheirLatinOnes)
{
    MakeDog("2");
    Open();
    Type(0, "dog");
    Type(1, "hound");
    Letter(1, QChar(0x043A), Qt::AltModifier);  // Alt+к
    EXPECT_EQ(Window->Answering, 0);
    EXPECT_EQ(StoredCount(), "3");
    Letter(0, QChar(0x0441), Qt::AltModifier);  // Alt+с
    EXPECT_EQ(Window->Answering, 1);
    Letter(0, QChar(0x0443), Qt::AltModifier);  // Alt+у
    EXPECT_EQ(Window->Answering, 0);
    EXPECT_EQ(StoredCount(), "0");
}

// A command must run once per key press: Lock run twice would leave the
// window unlocked.
TEST_F(Drill, EachLockKeyTogglesTheLockOnce)
{
    MakeDog("2");
    Open();
    const struct {
        const char* name;
        QChar letter;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Ctrl+L", u'l', Qt::ControlModifier},
        {"Alt+L", u'l', Qt::AltModifier},
        {"Alt+д", QChar(0x0434), Qt::AltModifier},
        {"Ctrl+д", QChar(0x0434), Qt::ControlModifier},
    };
    int locked = 0;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        if (k.letter.unicode() < 0x80)
            Key(0, Qt::Key_L, k.modifiers);
        else
            Letter(0, k.letter, k.modifiers);
        locked = !locked;
        EXPECT_EQ(Window->Locked, locked);
    }
}

TEST_F(Drill, YouWonAtStartWhenNothingIsDue)
{
    MakeFiles(OneField, {{{"Hund", "dog", "", "10"}}}, "Maximum Count=10\n");
    TMessageWatcher watcher;
    Open();
    ASSERT_EQ(watcher.Seen.size(), 1u);
    EXPECT_EQ(watcher.Seen[0].Caption, "Finish");
    EXPECT_EQ(watcher.Seen[0].Text, "You won!\nCongratulations!");
    EXPECT_EQ(watcher.Seen[0].Icon, QMessageBox::Warning);
    // Not over a window that has no question to show.
    EXPECT_FALSE(watcher.Seen[0].OwnerShown);
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(Drill, YouWonAfterTheLastEntryIsLearned)
{
    MakeFiles(OneField, {{{"Hund", "dog", "", "9"}}}, "Maximum Count=10\n");
    TMessageWatcher watcher;
    Open();
    Type(0, "dog");
    Ready();
    EXPECT_EQ(Window->Database->DueCount(), 0u);
    EXPECT_TRUE(watcher.Seen.empty());
    EXPECT_TRUE(Window->isVisible());
    Key(0, Qt::Key_Return);
    ASSERT_EQ(watcher.Seen.size(), 1u);
    EXPECT_EQ(watcher.Seen[0].Text, "You won!\nCongratulations!");
    // Over the window as it was laid out for the drill.
    EXPECT_TRUE(watcher.Seen[0].OwnerShown);
    EXPECT_GE(watcher.Seen[0].OwnerWidth, static_cast<int>(Window->Database->WidestTranslation()) + 181);
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(StoredCount(), "10");
}

TEST_F(Drill, TheCountersStartAgainAfterOptionsOk)
{
    MakeDog("2");
    Open();
    Type(0, "dog");
    Ready();
    ASSERT_EQ(Status("right"), "Right:1");
    ASSERT_EQ(Status("total"), "Total:2");
    {
        TOptionsCanceller ok(true);
        Key(0, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(ok.Seen, 1);
    }
    EXPECT_EQ(Window->Drill.Right, 0u);
    EXPECT_EQ(Window->Drill.Total, 0u);
    EXPECT_EQ(Status("right"), "Right:0");
    EXPECT_EQ(Status("total"), "Total:0");
    EXPECT_EQ(Status("rate"), "Rate:0%");
    EXPECT_EQ(Status("count"), "Count:0");
}

TEST_F(Drill, TheWindowIsLightGreyLikeTheDisplay)
{
    MakeDog("2");
    Open();
    const QColor lightGrey(192, 192, 192);
    EXPECT_EQ(Window->palette().color(QPalette::Window), lightGrey);
    const QImage picture = Window->grab().toImage();
    // The frame's background beside the display, and the display itself.
    const QPoint background(5, Window->centralWidget()->y() + 5);
    const QPoint display = Window->Display->mapTo(Window.get(), QPoint(Window->Display->width() - 2, 2));
    EXPECT_EQ(picture.pixelColor(background), lightGrey);
    EXPECT_EQ(picture.pixelColor(display), lightGrey);
}

TEST_F(Drill, AnEmptyFirstTranslationHidesItsRowAndTheNextBoxTakesTheFocus)
{
    MakeFiles(TwoFields, {{{"Hund", "", "hound"}}});
    Open();
    EXPECT_FALSE(Box(0).isVisible());
    EXPECT_FALSE(Window->RowButtons[0]->isVisible());
    EXPECT_TRUE(Box(1).isVisible());
    EXPECT_TRUE(Focused(1));
    Type(1, "hound");
    Ready(1);
    EXPECT_EQ(Window->Drill.Right, 1u);
    EXPECT_EQ(Window->Drill.Total, 1u);
    EXPECT_EQ(StoredCount(), "1");
}

TEST_F(Drill, AboutBoxHasNoIcon)
{
    MakeDog("2");
    Open();
    TMessageWatcher watcher;
    Key(0, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(watcher.Seen.size(), 1u);
    EXPECT_EQ(watcher.Seen[0].Caption, "About Verbilo");
    EXPECT_EQ(watcher.Seen[0].Icon, QMessageBox::NoIcon);
    EXPECT_TRUE(watcher.Seen[0].Text.startsWith("Verbilo\n"));
    EXPECT_TRUE(watcher.Seen[0].Text.contains("Version 1.0"));
}

TEST_F(Drill, TheMenuHoldsTheWindowCommands)
{
    MakeDog("2");
    Open();
    QStringList texts;
    for (QAction* action : Window->SystemMenu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts,
              (QStringList{"&About...", "&Options...", "&Lock", "&Help", "S&tatistics...", "&Undo Answer",
                           "S&peak", "Word &Editor...", "Edit This &Word...", "&New Table...", "-",
                           "Zoom &In", "&Zoom Out", "Actual &Size", "-", "&Close"}));
    EXPECT_EQ(Window->SystemMenu()->title(), "&Verbilo");
    // Each item has a letter of its own, so that the letter opens it rather
    // than moving between the items that share it (also once locked).
    for (int locked = 0; locked < 2; ++locked) {
        QSet<QChar> letters;
        for (QAction* action : Window->SystemMenu()->actions()) {
            if (action->isSeparator()) continue;
            const QString text = action->text();
            const qsizetype mark = text.indexOf(u'&');
            ASSERT_GE(mark, 0) << text.toStdString();
            EXPECT_FALSE(letters.contains(text.at(mark + 1).toLower())) << text.toStdString();
            letters.insert(text.at(mark + 1).toLower());
        }
        Key(0, Qt::Key_L, Qt::ControlModifier);
    }
    // Options, cancelled: nothing changes.
    Type(0, "do");
    TOptionsCanceller canceller;
    Key(0, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(canceller.Seen, 1);
    EXPECT_EQ(Shown(0), "do");
    EXPECT_EQ(Window->Answering, 1);
}

TEST_F(Drill, ARightClickOnTheBackgroundShowsTheWindowMenu)
{
    MakeDog("2");
    Open();
    QMenu* shown = nullptr;
    QTimer::singleShot(50, [&] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown) shown->close();
    });
    QWidget* client = Window->centralWidget();
    const QPoint spot(5, client->height() - 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, spot, client->mapToGlobal(spot));
    QApplication::sendEvent(client, &event);
    EXPECT_EQ(shown, Window->SystemMenu());
    // Locked, the menu still works.
    Window->LockAction()->trigger();
    shown = nullptr;
    QTimer::singleShot(50, [&] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown) shown->close();
    });
    QApplication::sendEvent(client, &event);
    EXPECT_EQ(shown, Window->SystemMenu());
    EXPECT_TRUE(Window->LockAction()->isEnabled());
}

// The first question is painted before any idle work: the answer list is
// collected only after the window's first paint, where others attach too.
TEST_F(Drill, TheAnswerListWaitsForTheFirstPaint)
{
    MakeFiles(OneField, {{{"a", "dog"}}, {{"b", "cat"}}, {{"c", "cow"}}});
    Window = std::make_unique<TVerbiloDlg>(IniFile);
    int signalled = 0;
    std::size_t answersThen = 99;
    QObject::connect(Window.get(), &TVerbiloDlg::FirstPainted, [&] {
        ++signalled;
        answersThen = Window->Database->AnswerList().size();
    });
    Window->SetupWindow();
    EXPECT_FALSE(Window->FirstPaintDone());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    for (int pass = 0; pass < 200 && Window->Database->AnswerList().size() == 0; ++pass)
        QCoreApplication::processEvents();
    EXPECT_TRUE(Window->FirstPaintDone());
    EXPECT_EQ(signalled, 1);
    EXPECT_EQ(answersThen, 0u);
    EXPECT_EQ(Window->Database->AnswerList().size(), 3u);
    // Painted again, the window does not signal again.
    Window->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(signalled, 1);
}

TEST_F(Drill, IdleTimeRemovesTheDuplicateAnswers)
{
    MakeFiles(OneField, {{{"a", "dog"}}, {{"b", "dog"}}, {{"c", "cat"}}, {{"d", "dog"}}});
    Open();
    // The first idle moment after the first paint collects the list.
    for (int pass = 0; pass < 200 && Window->Database->AnswerList().size() == 0; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(Window->Database->AnswerList().size(), 4u);
    // Each pass of the event loop with nothing to do is one idle call.
    for (int pass = 0; pass < 20000 && !Window->DedupDone; ++pass) QCoreApplication::processEvents();
    EXPECT_EQ(Window->DedupDone, 1);
    EXPECT_EQ(Window->Database->AnswerList(), (std::vector<std::string>{"dog", "cat"}));
}

class WindowSize : public TDrillTest {
protected:
    // A text of 1 to 20 of the letters, drawn at random.
    static QString RandomText(std::mt19937& random, const QString& letters)
    {
        QString text;
        for (unsigned n = 1 + random() % 20; n > 0; --n) text += letters.at(random() % letters.size());
        return text;
    }

    // The widest of every due text as the table holds it, measured whole.
    int WidestMeasuredWhole() const
    {
        const QFontMetrics bold(BoldFont());
        int widest = 0;
        for (const std::string_view answer : Window->Answers())
            widest = std::max(
                widest, bold.horizontalAdvance(QString::fromStdString(Window->CodePage().ToUtf8(answer))));
        return widest;
    }
};

TEST_F(WindowSize, FollowsTheWidestTranslationAndTheRowCount)
{
    const struct {
        const char* name;
        const char* fields;
        std::vector<std::string> values;
        int rows;
    } cases[] = {
        {"one field has room for three rows",
         "WORD C(20); T1 C(30); LASTCHANGE D; COUNT N(2,0)",
         {"Hund", "a rather long dog"},
         3},
        {"six fields",
         "WORD C(20); T1 C(9); T2 C(9); T3 C(9); T4 C(9); T5 C(9); T6 C(9); LASTCHANGE D; COUNT N(2,0)",
         {"Hund", "dog", "hound", "cur", "mutt", "pooch", "doggy"},
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window.reset();
        // The rows' own layout: the typed answers' lines, which may reach
        // below it, are off.
        MakeFiles(c.fields, {{c.values}}, "", "[Drill]\nShow Typed Answer=0\n");
        Open();
        ASSERT_EQ(Window->RowCount, c.values.size() - 1);
        const int widest = static_cast<int>(Window->Database->WidestTranslation());
        // The widest translation measured in the bold program font.
        int measured = 0;
        for (std::size_t i = 1; i < c.values.size(); ++i)
            measured = std::max(
                measured, QFontMetrics(BoldFont()).horizontalAdvance(QString::fromStdString(c.values[i])));
        EXPECT_EQ(widest, measured);
        const int client = Window->centralWidget()->height() + Window->statusBar()->height();
        // At least the rule's width; wider only where the status fields
        // need more with the font in use.
        const int width = std::max(widest + 181, Window->statusBar()->minimumSizeHint().width());
        EXPECT_EQ(Window->centralWidget()->width(), width);
        EXPECT_EQ(Window->width(), width);
        EXPECT_EQ(client, c.rows * 30 + Window->Display->height() + Window->statusBar()->height() + 35);
        EXPECT_EQ(Window->height(), Window->menuBar()->height() + client);
        // The buttons are 66 pixels wide, 20 from the right edge.
        EXPECT_EQ(Window->ReadyButton->width(), 66);
        EXPECT_EQ(Window->ReadyButton->geometry().right() + 1, width - 20);
        const unsigned last = Window->RowCount - 1;
        EXPECT_EQ(Box(last).y(), Window->Display->geometry().bottom() + 1 + 5 + 30 * static_cast<int>(last));
    }
}

// Every status text whole inside its field, with the font in use: after
// Refuse on the sample table, on translations of twelve characters and of
// one, and with the counters at their widest.
TEST_F(WindowSize, EveryStatusTextFitsItsField)
{
    const struct {
        const char* name;
        const char* fields;
        std::vector<std::string> values;
    } cases[] = {
        {"sample table", nullptr, {}},
        {"twelve characters",
         "WORD C(20); T1 C(12); T2 C(12); LASTCHANGE D; COUNT N(2,0)",
         {"Hund", "dogdogdogdog", "houndhoundho", "", "3"}},
        {"one character", "WORD C(20); T1 C(1); LASTCHANGE D; COUNT N(2,0)", {"Hund", "d", "", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window.reset();
        if (c.fields) {
            MakeFiles(c.fields, {{c.values}});
        } else {
            std::filesystem::copy_file(std::string(VERBILO_SOURCE_DIR) + "/resources/sample.dbf", Table,
                                       std::filesystem::copy_options::overwrite_existing);
            testsupport::WriteTextFile(Ini, "[Database]\nFile Name=" + Table + "\n");
        }
        Open();
        EXPECT_GE(Window->width(), static_cast<int>(Window->Database->WidestTranslation()) + 181);
        Click(Window->RefuseButton);
        ASSERT_EQ(Window->Answering, 0);
        const auto expectWhole = [&](const char* when) {
            SCOPED_TRACE(when);
            QCoreApplication::processEvents();
            for (QLabel* field : {Window->RightField, Window->TotalField, Window->RateField,
                                  Window->CountField, Window->AnswerField, Window->OrderField}) {
                SCOPED_TRACE(field->text().toStdString());
                ASSERT_FALSE(field->text().isEmpty());
                EXPECT_TRUE(field->isVisible());
                // What the label needs for its text, and the text's own
                // width inside the frame.
                EXPECT_LE(field->sizeHint().width(), field->width());
                EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()),
                          field->contentsRect().width());
                // Inside the window.
                const QRect place(field->mapTo(Window.get(), QPoint(0, 0)), field->size());
                EXPECT_TRUE(Window->rect().contains(place));
            }
        };
        expectWhole("after Refuse");
        Window->Drill.Right = 88888;
        Window->Drill.Total = 99999;
        Window->Database->SetCount(99999);
        Window->ShowStatus(0);
        expectWhole("widest counters");
        Window->Drill.Right = Window->Drill.Total = 0;
        Window->Database->SetCount(0);
    }
}

// Kerning and rounding make a text narrower or wider than the sum of its
// characters: the widest translation is the widest text measured whole,
// whatever comes first and however the sums rank the texts.
TEST_F(WindowSize, TheWidestTranslationIsTheWidestTextMeasuredWhole)
{
    const std::vector<std::string> texts = {"AVAVAVAVAVAVAVAVAVAV", "HHHHHHHHHHHHHHHHHHHH", "To WAVE, Yo-Yo",
                                            "LTAVATAR WYATT",       "iiiiiiiiiiiiiiiiiiii", "Ёлка, ёлка",
                                            "AVAVAVAVAVAVAVAVAVAV"};
    const QFontMetrics bold(BoldFont());
    const auto whole = [&](const std::string& text) {
        return bold.horizontalAdvance(QString::fromStdString(text));
    };
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        std::vector<TRow> rows;
        int widest = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string& text = texts[reversed ? texts.size() - 1 - i : i];
            rows.push_back({{"word", testsupport::Encode(text)}});
            widest = std::max(widest, whole(text));
        }
        Window.reset();
        MakeFiles("WORD C(20); T1 C(20); LASTCHANGE D; COUNT N(2,0)", rows);
        Open();
        EXPECT_EQ(static_cast<int>(Window->Database->WidestTranslation()), widest);
    }
    // The case that a ranking by sums got wrong: the kerned AVs first.
    EXPECT_LT(whole("AVAVAVAVAVAVAVAVAVAV"), 20 * bold.horizontalAdvance(QLatin1Char('A')) / 2 +
                                                 10 * bold.horizontalAdvance(QLatin1Char('V')));
}

// Random texts of kerned capitals, ligature letters, punctuation and blanks,
// Latin and Cyrillic: whichever texts the measuring takes whole, the widest
// is the widest of all texts measured whole.
TEST_F(WindowSize, TheWidestOfManyRandomTextsIsTheWidestMeasuredWhole)
{
    const struct {
        const char* codepage;
        const char* settings;
        QString letters;
    } cases[] = {
        {"cp1252", "", QStringLiteral("AVWTYLPFkoeary.,-' fiflÄÖéàç\u00A0\u00AD1")},
        {"cp1251", "", QStringLiteral("AVTYГДЛУЬЪёЁйфыаеои.,-' fiб\u00A0№")},
        // Texts of many ligatures, as random Latin words have them.
        {"cp1252", "", QStringLiteral("ffilt AVWTrvy")},
        // UTF-8: Cyrillic and Latin letters, phonetic letters, the
        // punctuation of the general block, a combining mark and a
        // character the bound leaves to the whole measuring.
        {"utf8", "Code Page=65001\n", QStringLiteral("AVTYГДЛУЬЪёЁйфыбаеои.,-' fiflʃəˈŋæ—…№\u00A0\u0301€中")},
    };
    std::mt19937 random(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codepage);
        for (int round = 0; round < 4; ++round) {
            std::vector<TRow> rows;
            for (int i = 0; i < 300; ++i)
                rows.push_back(
                    {{"word", testsupport::Encode(RandomText(random, c.letters).toStdString(), c.codepage)}});
            Window.reset();
            MakeFiles("WORD C(60); T1 C(60); LASTCHANGE D; COUNT N(2,0)", rows, c.settings, "", c.codepage);
            Open();
            ASSERT_GT(Window->Answers().size(), 250u);
            EXPECT_EQ(static_cast<int>(Window->Database->WidestTranslation()), WidestMeasuredWhole())
                << "round " << round;
        }
    }
}

// The same on tables large enough to be read in parts by several threads,
// where most texts are proven narrower there and never measured: the
// widest is still the widest of every due text measured whole.
TEST_F(WindowSize, TheWidestOfATableReadInPartsIsTheWidestMeasuredWhole)
{
    const struct {
        const char* codepage;
        const char* settings;
        QString letters;
    } cases[] = {
        {"cp1251", "", QStringLiteral("AVTYГДЛУЬЪёЁйфыаеои.,-' fiб\u00A0№")},
        {"utf8", "Code Page=65001\n", QStringLiteral("AVTYГДЛУЬЪёЁйфыбаеои.,-' fiflʃəˈŋæ—…№\u0301€中")},
    };
    std::mt19937 random(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codepage);
        Window.reset();
        MakeFiles("WORD C(60); T1 C(60); LASTCHANGE D; COUNT N(2,0)", {{{"word", "x"}}}, c.settings, "",
                  c.codepage);
        const std::uint32_t records = 20000;
        testsupport::ExpandTable(Table, records);
        std::vector<unsigned char> bytes = testsupport::ReadBytes(Table);
        const testsupport::TTableLayout layout = testsupport::ReadLayout(Table);
        for (std::uint32_t r = 0; r < records; ++r) {
            std::string field = testsupport::Encode(RandomText(random, c.letters).toStdString(), c.codepage);
            field.resize(60, ' ');
            std::memcpy(bytes.data() + layout.RecordOffset(r) + 1 + 60, field.data(), 60);
        }
        testsupport::WriteBytes(Table, bytes);
        Open();
        ASSERT_GT(Window->Answers().size(), records * 9 / 10);
        EXPECT_EQ(static_cast<int>(Window->Database->WidestTranslation()), WidestMeasuredWhole());
    }
}

TEST_F(WindowSize, ThePlaceIsSavedOnCloseAndUsedAtTheNextStart)
{
    MakeFiles(OneField, {{{"Hund", "dog"}}});
    Open();
    EXPECT_EQ(Window->pos(), QPoint(40, 50));
    Window->move(123, 77);
    Window->close();
    EXPECT_NE(testsupport::ReadBytes(Ini).size(), 0u);
    {
        const TOptions saved(IniFile);
        EXPECT_EQ(saved.TopLeft, (TPoint{123, 77}));
    }
    Window.reset();
    Open();
    EXPECT_EQ(Window->pos(), QPoint(123, 77));
}

}  // namespace

namespace {

// Pictures of the window for the documentation, written to the build
// folder's screenshots/: mid-question, after a right answer, after Refuse.
class Screenshots : public TDrillTest {};

TEST_F(Screenshots, OfTheWindowInItsThreeStates)
{
    MakeFiles("WORD C(20); PART C(10); TRANSCRIPT C(20); T1 C(20); T2 C(20); LASTCHANGE D; COUNT N(2,0)",
              {{{"Hund", "noun", "[hunt]", "domestic dog (pet)", "hound", "", "2"}}});
    Open();
    const std::filesystem::path shots = std::filesystem::path(VERBILO_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    const auto save = [&](const char* name) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(Window->grab().save(QString::fromStdString((shots / name).string())));
    };
    Type(0, "domestic dog (pet)");
    Type(1, "ho");
    Key(1, Qt::Key_F5);
    save("window-question.png");
    // Ready straight from the open list.
    Key(1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(Box(1).ListShown());
    EXPECT_EQ(Window->Drill.Right, 2u);
    save("window-right.png");
    Key(0, Qt::Key_Return);
    Key(0, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Window->Drill.Total, 4u);
    save("window-refused.png");
}

// After a right answer and after Refuse, with the sample table and with a
// table of short translations, whose window is as narrow as the status bar
// allows.
TEST_F(Screenshots, OfTheSampleAndANarrowTableAfterRightAndRefuse)
{
    const std::filesystem::path shots = std::filesystem::path(VERBILO_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    const struct {
        const char* name;
        const char* fields;
        std::vector<std::string> values;
    } cases[] = {
        {"sample", nullptr, {}},
        {"narrow",
         "WORD C(20); T1 C(4); T2 C(4); LASTCHANGE D; COUNT N(2,0)",
         {"Katze", "cat", "puss", "", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window.reset();
        if (c.fields) {
            MakeFiles(c.fields, {{c.values}});
        } else {
            std::filesystem::copy_file(std::string(VERBILO_SOURCE_DIR) + "/resources/sample.dbf", Table,
                                       std::filesystem::copy_options::overwrite_existing);
            testsupport::WriteTextFile(Ini, "[Database]\nFile Name=" + Table + "\n");
        }
        Open();
        const auto save = [&](const std::string& state) {
            QCoreApplication::processEvents();
            const std::string file = "window-" + std::string(c.name) + "-" + state + ".png";
            EXPECT_TRUE(Window->grab().save(QString::fromStdString((shots / file).string())));
        };
        for (unsigned k = 0; k < Window->RowCount; ++k)
            if (Box(k).Active)
                Type(k,
                     QString::fromStdString(Window->CodePage().ToUtf8(Window->Database->Translations()[k])));
        Click(Window->ReadyButton);
        EXPECT_EQ(Window->Answering, 0);
        EXPECT_EQ(Window->Drill.AnswerRight, 1);
        save("right");
        Click(Window->ContinueButton);
        Click(Window->RefuseButton);
        EXPECT_EQ(Window->Answering, 0);
        save("refused");
    }
}

}  // namespace

namespace {

class StartUp : public TDrillTest {};

TEST_F(StartUp, ATableThatDoesNotOpenIsReportedAndNoWindowIsBuilt)
{
    testsupport::WriteTextFile(Ini, "[Database]\nFile Name=" + Dir.File("missing.dbf") + "\n");
    TMessageWatcher watcher;
    TOptionsCanceller canceller;
    EXPECT_ANY_THROW(TVerbiloDlg window(IniFile));
    EXPECT_EQ(canceller.Seen, 1) << "the Options dialog follows the message";
    ASSERT_EQ(watcher.Seen.size(), 1u);
    EXPECT_EQ(watcher.Seen[0].Caption, "Database Problem");
    EXPECT_EQ(watcher.Seen[0].Text, "Cannot open database file.\nPlease specify the correct path.");
    EXPECT_EQ(watcher.Seen[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(CurrentDlg, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(StartUp, TheCodePageSettingWinsOverTheTableHeader)
{
    // The table says Windows-1251; the setting says 1252, so the stored
    // bytes show as Latin letters.
    MakeFiles(OneField, {{{"\xE4\xEE\xEC", "\xE4\xEE\xEC"}}}, "Code Page=1252\n");
    Open();
    EXPECT_EQ(Window->CodePage().Number(), 1252u);
    EXPECT_EQ(Window->Display->Text(), "Translate \xE4\xEE\xEC");
    Click(Window->RefuseButton);
    EXPECT_EQ(Shown(0), "äîì");
}

}  // namespace
