// The answer box with its search keys, typed into and keyed on a real drill
// window over a python3-dbf table.

#include <QAbstractItemView>
#include <algorithm>
#include <QLineEdit>

#include "matching/wordboundaries.h"
#include "tests/ui/uitest.h"

using testsupport::Encode;
using testsupport::TRow;

namespace {

class AnswerBox : public TDrillTest {
protected:
    // Every entry is due, so the answer list holds exactly these answers.
    void MakeWords(const std::vector<std::string>& answers, const std::string& extraSections = "")
    {
        std::vector<TRow> rows;
        for (const std::string& a : answers) rows.push_back({{"word", a}});
        MakeFiles(OneField, rows, "", extraSections);
    }
    void SetUp() override { MakeWords({"to go", "together", "to", "stone"}); }
};

TEST_F(AnswerBox, StartingWordFindsWholeWordsOnly)
{
    Open();
    Type(0, "to");
    Key(0, Qt::Key_F2);
    EXPECT_EQ(ListItems(0), (std::vector<std::string>{"to", "to go"}));
    EXPECT_EQ(Box(0).ListFilled, 1);
    EXPECT_TRUE(Box(0).ListShown());
    // The first string in the list's order is in the edit field.
    EXPECT_EQ(Shown(0), "to");
}

// The answers are collected at the first idle moment after the window
// shows; a search before it waits for them.
TEST_F(AnswerBox, ASearchBeforeTheFirstIdleMomentFindsEveryAnswer)
{
    Window = std::make_unique<TVerbiloDlg>(IniFile);
    Window->SetupWindow();
    EXPECT_TRUE(Window->Database->AnswerList().empty());
    Box(0).CmStartingChars();
    EXPECT_EQ(ListItems(0), (std::vector<std::string>{"stone", "to", "to go", "together"}));
}

TEST_F(AnswerBox, StartingCharsOnAnEmptyBoxListsEveryAnswer)
{
    Open();
    Key(0, Qt::Key_F5);
    EXPECT_EQ(ListItems(0), (std::vector<std::string>{"stone", "to", "to go", "together"}));
    EXPECT_EQ(Shown(0), "stone");
}

TEST_F(AnswerBox, ASearchThatFindsNothingSelectsTheTypedText)
{
    Open();
    Type(0, "xyz");
    Key(0, Qt::Key_F2);
    EXPECT_EQ(Box(0).count(), 0);
    EXPECT_EQ(Box(0).ListFilled, 0);
    EXPECT_EQ(Shown(0), "xyz");
    EXPECT_EQ(Edit(0).selectedText().toStdString(), "xyz");
}

TEST_F(AnswerBox, TypingAfterASearchDropsTheResultAndKeepsTextAndCaret)
{
    Open();
    const struct {
        const char* name;
        const char* typed;
        Qt::Key caretKey;
        int rights;
        const char* expected;
        int caret;
    } cases[] = {
        {"at the end", "tog", Qt::Key_End, 0, "togethers", 9},
        {"in the middle", "st", Qt::Key_Home, 1, "sstone", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edit(0).clear();
        Type(0, c.typed);
        Key(0, Qt::Key_F5);
        ASSERT_EQ(Box(0).ListFilled, 1);
        Key(0, Qt::Key_Escape);
        Key(0, c.caretKey);
        for (int i = 0; i < c.rights; ++i) Key(0, Qt::Key_Right);
        Type(0, "s");
        EXPECT_EQ(Box(0).count(), 0);
        EXPECT_EQ(Box(0).ListFilled, 0);
        EXPECT_FALSE(Box(0).ListShown());
        EXPECT_EQ(Shown(0), c.expected);
        EXPECT_EQ(Edit(0).cursorPosition(), c.caret);
    }
}

TEST_F(AnswerBox, TypingIntoTheOpenListGoesOnInTheEditField)
{
    Open();
    Type(0, "to");
    Key(0, Qt::Key_F2);
    ASSERT_TRUE(Box(0).ListShown());
    // The found text arrives selected, so the typed letter replaces it.
    Type(0, "s");
    EXPECT_FALSE(Box(0).ListShown());
    EXPECT_EQ(Shown(0), "s");
    EXPECT_EQ(Box(0).count(), 0);
}

TEST_F(AnswerBox, DownWalksTheListAndStopsAtItsLastItem)
{
    Open();
    Type(0, "to");
    Key(0, Qt::Key_F2);
    ASSERT_EQ(Box(0).count(), 2);
    Key(0, Qt::Key_Down);
    EXPECT_EQ(Shown(0), "to go");
    Key(0, Qt::Key_Down);
    EXPECT_EQ(Shown(0), "to go");
    EXPECT_EQ(Box(0).currentIndex(), 1);
}

// A search that finds more answers than a list can usefully hold shows
// the first ListCap of them in order and a last line telling how many more
// fit; that line can never be chosen, by Down or otherwise.
TEST_F(AnswerBox, AVeryLongResultShowsItsFirstAnswersAndHowManyMore)
{
    const int extra = 37;
    std::vector<std::string> answers;
    for (int i = 0; i < TVerbiloComboBox::ListCap + extra; ++i)
        answers.push_back("w" + std::to_string(100000 - i));
    answers.push_back("other");
    MakeWords(answers);
    Open();
    Type(0, "w");
    Key(0, Qt::Key_F5);
    ASSERT_EQ(Box(0).count(), TVerbiloComboBox::ListCap + 1);
    EXPECT_EQ(Box(0).ChoosableCount(), TVerbiloComboBox::ListCap);
    EXPECT_EQ(Box(0).itemText(TVerbiloComboBox::ListCap).toStdString(),
              "and " + std::to_string(extra) + " more");
    // The shown answers are the first ones of the answer list, sorted.
    std::vector<std::string> shown = ListItems(0);
    shown.pop_back();
    std::vector<std::string> first(answers.begin(), answers.begin() + TVerbiloComboBox::ListCap);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(shown, first);
    Box(0).SetTextBytes(first.back());
    Box(0).setCurrentIndex(TVerbiloComboBox::ListCap - 1);
    Key(0, Qt::Key_Down);
    EXPECT_EQ(Box(0).currentIndex(), TVerbiloComboBox::ListCap - 1);
    EXPECT_EQ(Shown(0), first.back());
}

// A result of the size a list holds has no such line.
TEST_F(AnswerBox, AResultThatFitsTheListHasNoLineOfMore)
{
    std::vector<std::string> answers;
    for (int i = 0; i < TVerbiloComboBox::ListCap; ++i) answers.push_back("w" + std::to_string(i));
    MakeWords(answers);
    Open();
    Type(0, "w");
    Key(0, Qt::Key_F5);
    EXPECT_EQ(Box(0).count(), TVerbiloComboBox::ListCap);
    EXPECT_EQ(Box(0).ChoosableCount(), TVerbiloComboBox::ListCap);
}

TEST_F(AnswerBox, DownWithoutASearchSearchesStartingCharsWithTheListClosed)
{
    Open();
    Type(0, "to");
    Key(0, Qt::Key_Down);
    EXPECT_EQ(Box(0).count(), 3);
    EXPECT_FALSE(Box(0).ListShown());
    EXPECT_EQ(Shown(0), "to");
}

TEST_F(AnswerBox, F4OpensTheListSearchingFirstAndClosesItAgain)
{
    Open();
    Type(0, "st");
    Key(0, Qt::Key_F4);
    EXPECT_TRUE(Box(0).ListShown());
    EXPECT_EQ(ListItems(0), (std::vector<std::string>{"stone"}));
    // The open list has the keyboard now; F4 there closes it.
    QTest::keyClick(Box(0).view(), Qt::Key_F4);
    EXPECT_FALSE(Box(0).ListShown());
    EXPECT_EQ(Box(0).count(), 1);
}

TEST_F(AnswerBox, CtrlDeleteEmptiesAndClosesTheList)
{
    Open();
    Type(0, "to");
    Key(0, Qt::Key_F2);
    ASSERT_TRUE(Box(0).ListShown());
    QTest::keyClick(Box(0).view(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Box(0).count(), 0);
    EXPECT_FALSE(Box(0).ListShown());
}

TEST_F(AnswerBox, EachSearchKeyUsesItsMatcher)
{
    Open();
    const struct {
        const char* name;
        const char* typed;
        Qt::Key key;
        std::vector<std::string> found;
    } cases[] = {
        {"F3 contiguous words", "go", Qt::Key_F3, {"to go"}},
        {"F6 contiguous characters", "ethe", Qt::Key_F6, {"together"}},
        {"F9 wildcards", "t*r", Qt::Key_F9, {"together"}},
        {"F9 single-character wildcard", "sto?e", Qt::Key_F9, {"stone"}},
        {"F8 interlacing phrases, one letter wrong", "togethar", Qt::Key_F8, {"together"}},
        {"F8 interlacing phrases, nothing near", "xyz", Qt::Key_F8, {}},
        {"F7 interlacing characters, one letter left out", "stne", Qt::Key_F7, {"stone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edit(0).clear();
        Type(0, c.typed);
        Key(0, c.key);
        EXPECT_EQ(ListItems(0), c.found);
    }
}

class AnswerBoxKeys : public AnswerBox {
protected:
    // Starting words off for COUNT 0 (the entry asked), on for COUNT 1.
    void SetUp() override
    {
        MakeWords({"to go", "to"}, "[Keys]\nKeys=2\nKey0=1,0,0,1,1,1,1,1,1\nKey1=1,0,1,1,1,1,1,1,1\n");
    }
};

TEST_F(AnswerBoxKeys, AKeySwitchedOffForThisCountDoesNothing)
{
    Open();
    ASSERT_EQ(Window->Database->Count(), 0u);
    Type(0, "to");
    Key(0, Qt::Key_F2);
    EXPECT_EQ(Box(0).count(), 0);
    EXPECT_EQ(Box(0).ListFilled, 0);
    EXPECT_FALSE(Box(0).ListShown());
    EXPECT_EQ(Shown(0), "to");
    // Another key of the same row still works.
    Key(0, Qt::Key_F5);
    EXPECT_EQ(Box(0).count(), 2);
}

class AnswerBoxDuplicates : public AnswerBox {
protected:
    void SetUp() override { MakeWords({"to go", "To go", "to go", "to"}); }
};

TEST_F(AnswerBoxDuplicates, ListedOnceWhileTheAnswerListIsNotCleanYet)
{
    Open();
    ASSERT_EQ(Window->DedupDone, 0);
    Type(0, "to");
    Key(0, Qt::Key_F5);
    // The list's own look-up ignores letter case.
    EXPECT_EQ(ListItems(0), (std::vector<std::string>{"to", "to go"}));
}

TEST_F(AnswerBoxDuplicates, ListedAsOftenAsFoundOnceCleanedUp)
{
    Open();
    Window->DedupDone = 1;
    Type(0, "to");
    Key(0, Qt::Key_F5);
    EXPECT_EQ(ListItems(0), (std::vector<std::string>{"to", "to go", "to go"}));
}

class CyrillicBox : public TDrillTest {};

TEST_F(CyrillicBox, TypedCyrillicMatchesTheStoredWindows1251Bytes)
{
    MakeFiles(OneField, {{{Encode("дорога"), Encode("дорога")}},
                         {{Encode("дом"), Encode("дом")}},
                         {{Encode("house"), Encode("house")}}});
    Open();
    ASSERT_EQ(Window->CodePage().Number(), 1251u);
    Type(0, QStringLiteral("до"));
    Key(0, Qt::Key_F5);
    EXPECT_EQ(ListItems(0), (std::vector<std::string>{"дом", "дорога"}));
    EXPECT_EQ(Shown(0), "дом");
    EXPECT_EQ(Box(0).TextBytes(), Encode("дом"));
}

// In Windows-1251 the bytes of ч (0xF7), ё (0xB8), є, ї and Ў are letters,
// although the same bytes are symbols that end a word in Windows-1252.
TEST_F(CyrillicBox, WordSearchesTakeCheAndYoForLetters)
{
    std::vector<TRow> rows;
    for (const char* answer : {"дочь", "до свидания", "мёд", "дом", "ёж"})
        rows.push_back({{Encode("слово"), Encode(answer)}});
    MakeFiles(OneField, rows);
    Open();
    ASSERT_EQ(Window->CodePage().Number(), 1251u);
    const struct {
        const char* name;
        Qt::Key key;
        const char* typed;
        std::vector<std::string> found;
    } cases[] = {
        {"F2 до: not дочь", Qt::Key_F2, "до", {"до свидания"}},
        {"F2 м: not мёд", Qt::Key_F2, "м", {}},
        {"F2 мёд", Qt::Key_F2, "мёд", {"мёд"}},
        {"F2 ё: not ёж", Qt::Key_F2, "ё", {}},
        {"F3 д: not in мёд", Qt::Key_F3, "д", {}},
        {"F3 ь: not in дочь", Qt::Key_F3, "ь", {}},
        {"F3 свидания", Qt::Key_F3, "свидания", {"до свидания"}},
        {"F3 дочь", Qt::Key_F3, "дочь", {"дочь"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edit(0).clear();
        Type(0, QString::fromUtf8(c.typed));
        Key(0, c.key);
        EXPECT_EQ(ListItems(0), c.found);
        Key(0, Qt::Key_Escape);
    }
}

TEST_F(CyrillicBox, InAWindows1252TableTheSameBytesStillEndWords)
{
    // ÷ and ¸ are 0xF7 and 0xB8 of Windows-1252.
    std::vector<TRow> rows;
    for (const char* answer : {"a÷b", "c¸d"}) rows.push_back({{"word", Encode(answer, "cp1252")}});
    MakeFiles(OneField, rows, "", "", "cp1252");
    Open();
    ASSERT_EQ(Window->CodePage().Number(), 1252u);
    for (const unsigned char b : WordBoundaries) EXPECT_FALSE(Window->Host.Letters()[b]) << int(b);
    Type(0, QStringLiteral("a"));
    Key(0, Qt::Key_F2);
    EXPECT_EQ(ListItems(0), std::vector<std::string>{"a÷b"});
    Key(0, Qt::Key_Escape);
    Edit(0).clear();
    Type(0, QStringLiteral("d"));
    Key(0, Qt::Key_F3);
    EXPECT_EQ(ListItems(0), std::vector<std::string>{"c¸d"});
}

TEST_F(CyrillicBox, TheListIsInRussianAlphabeticalOrder)
{
    std::vector<TRow> rows;
    for (const char* answer : {"яма", "ёж", "жук", "Ель", "еда", "Ёлка"})
        rows.push_back({{Encode("слово"), Encode(answer)}});
    MakeFiles(OneField, rows);
    Open();
    Key(0, Qt::Key_F5);
    // ё and Ё sort as е (their next letters decide), letter case aside.
    EXPECT_EQ(ListItems(0), (std::vector<std::string>{"еда", "ёж", "Ёлка", "Ель", "жук", "яма"}));
    EXPECT_EQ(Shown(0), "еда");
}

TEST_F(AnswerBox, TheEditLimitIsTheFieldLength)
{
    Open();
    Type(0, QString(30, QLatin1Char('a')));
    EXPECT_EQ(Edit(0).text().size(), 20);
    EXPECT_EQ(Box(0).TextBytes().size(), 20u);
}

// While the list is open it holds the keyboard; the window's plain keys
// and the edit field's keys must still do what they do with it closed.
TEST_F(AnswerBox, AnOpenListLetsTheEditingKeysReachTheEditField)
{
    const struct {
        const char* name;
        Qt::Key key;
        int caretBefore;
        std::string text;
        int caret;
    } cases[] = {
        {"Backspace", Qt::Key_Backspace, 2, "t", 1},
        {"Delete", Qt::Key_Delete, 0, "o", 0},
        {"Left", Qt::Key_Left, 2, "to", 1},
        {"Right", Qt::Key_Right, 1, "to", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window.reset();
        Open();
        Type(0, "to");
        Key(0, Qt::Key_F2);
        ASSERT_TRUE(Box(0).ListShown());
        ASSERT_EQ(Shown(0), "to");
        Edit(0).setCursorPosition(c.caretBefore);
        Key(0, c.key);
        EXPECT_FALSE(Box(0).ListShown());
        EXPECT_EQ(Shown(0), c.text);
        EXPECT_EQ(Edit(0).cursorPosition(), c.caret);
    }
}

TEST_F(AnswerBox, F1InAnOpenListOpensTheHelp)
{
    Open();
    Key(0, Qt::Key_F5);
    ASSERT_TRUE(Box(0).ListShown());
    Key(0, Qt::Key_F1);
    QWidget* help = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "VerbiloHelp" && w->isVisible()) help = w;
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(Box(0).ListShown());
    help->close();
}

TEST_F(AnswerBox, UpAndDownKeepTheHighlightAndTheEditTextTogether)
{
    Open();
    Key(0, Qt::Key_F5);
    ASSERT_TRUE(Box(0).ListShown());
    const std::vector<std::string> items = ListItems(0);
    ASSERT_EQ(items, (std::vector<std::string>{"stone", "to", "to go", "together"}));
    const auto highlighted = [&] { return Box(0).view()->currentIndex().data().toString().toStdString(); };
    const struct {
        Qt::Key key;
        const char* expected;
    } steps[] = {{Qt::Key_Down, "to"}, {Qt::Key_Down, "to go"}, {Qt::Key_Up, "to"},   {Qt::Key_Down, "to go"},
                 {Qt::Key_Up, "to"},   {Qt::Key_Up, "stone"},   {Qt::Key_Up, "stone"}};
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(step++);
        Key(0, s.key);
        EXPECT_EQ(Shown(0), s.expected);
        EXPECT_EQ(highlighted(), s.expected);
    }
    // Ready judges what the field holds, which is what is highlighted.
    Key(0, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Window->Answering, 0);
}

TEST_F(AnswerBox, LockLeavesTheBoxKeysButDropsTheEditNotification)
{
    Open();
    Type(0, "to");
    Window->LockAction()->trigger();
    ASSERT_EQ(Window->Locked, 1);
    Key(0, Qt::Key_F2);
    EXPECT_EQ(ListItems(0), (std::vector<std::string>{"to", "to go"}));
    Key(0, Qt::Key_Down);
    EXPECT_EQ(Shown(0), "to go");
    Key(0, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Box(0).count(), 0);
    Key(0, Qt::Key_F5);
    ASSERT_EQ(ListItems(0), (std::vector<std::string>{"to go"}));
    // Typing is an edit notification to the window: dropped while locked,
    // so the search result stays.
    Type(0, "x");
    EXPECT_EQ(Box(0).ListFilled, 1);
    EXPECT_EQ(Box(0).count(), 1);
    Window->LockAction()->trigger();
    Type(0, "y");
    EXPECT_EQ(Box(0).ListFilled, 0);
    EXPECT_EQ(Box(0).count(), 0);
}

}  // namespace
