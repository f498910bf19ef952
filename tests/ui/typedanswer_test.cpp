// What the learner typed, shown under the rows after the verdict: the marked
// differences, empty boxes, the colours of right and wrong boxes, the
// reserved room, and the setting that turns it off.

#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>

#include "app/look/themecolours.h"
#include "tests/ui/uitest.h"

namespace {

class TypedAnswer : public TDrillTest {
protected:
    void MakeDog(const std::string& extra = "")
    {
        MakeFiles(TwoFields, {{{"Hund", "dog", "hound", "", ""}}}, "", extra);
    }
    QLabel* Line(unsigned k) { return Window->Typed.Label(k); }
    // The line as read, and its marked letters (underlined, in the negative
    // colour), one string per marked stretch.
    QString Read(unsigned k)
    {
        QTextDocument document;
        document.setHtml(Line(k)->text());
        return document.toPlainText();
    }
    QStringList Marked(unsigned k)
    {
        QTextDocument document;
        document.setHtml(Line(k)->text());
        QStringList marked;
        const QColor negative = NegativeColour(Line(k)->palette(), QPalette::Window);
        for (QTextBlock::iterator it = document.begin().begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.fontUnderline() && format.foreground().color() == negative)
                marked << it.fragment().text();
        }
        return marked;
    }
    QColor TextColour(unsigned k) { return Edit(k).palette().color(QPalette::Text); }
    void ExpectClearOfTheRows(unsigned k)
    {
        const QRect line = Line(k)->geometry();
        for (unsigned r = 0; r < Window->RowCount; ++r) {
            EXPECT_FALSE(line.intersects(Box(r).geometry())) << "box " << r;
            EXPECT_FALSE(line.intersects(Window->RowButtons[r]->geometry())) << "? " << r;
        }
        for (QPushButton* button : {Window->ReadyButton, Window->RefuseButton, Window->ContinueButton})
            EXPECT_FALSE(line.intersects(button->geometry()));
        EXPECT_TRUE(Window->centralWidget()->rect().contains(line));
    }
};

TEST_F(TypedAnswer, ReadyShowsTheWrongBoxsTextWithItsDifferencesMarked)
{
    MakeDog();
    Open();
    const QSize size = Window->size();
    Type(0, "dog");
    Type(1, "hot");
    Key(1, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(Window->Answering, 0);
    // The translations are shown as always; the right box says no more.
    EXPECT_EQ(Shown(0), "dog");
    EXPECT_EQ(Shown(1), "hound");
    EXPECT_EQ(Read(0), "");
    EXPECT_EQ(Read(1), QStringLiteral("Box 2, you typed: hot\u2038"));
    EXPECT_EQ(Marked(1), (QStringList{"t"}));
    // The marks in words, for a screen reader.
    EXPECT_EQ(Line(1)->accessibleDescription(), "Marked: t; places where letters are missing: 1");
    EXPECT_TRUE(Line(1)->isVisible());
    ExpectClearOfTheRows(1);
    // Right and wrong told apart by colour as well as by weight.
    EXPECT_EQ(TextColour(0), PositiveColour(Edit(0).palette()));
    EXPECT_EQ(TextColour(1), NegativeColour(Edit(1).palette()));
    EXPECT_NE(TextColour(0), TextColour(1));
    EXPECT_EQ(Window->size(), size);

    // Continue: the next question starts clean, in a window of the same size.
    Key(0, Qt::Key_Return);
    ASSERT_EQ(Window->Answering, 1);
    EXPECT_EQ(Read(1), "");
    EXPECT_EQ(Line(1)->accessibleDescription(), "");
    EXPECT_NE(TextColour(1), NegativeColour(Edit(1).palette()));
    EXPECT_EQ(Window->size(), size);
}

TEST_F(TypedAnswer, LettersTypedInPlaceOfOthersAreMarked)
{
    MakeFiles(OneField, {{{"Igel", testsupport::Encode("ёжик"), "", ""}}});
    Open();
    Type(0, QStringLiteral("ежек"));
    Key(0, Qt::Key_Return, Qt::ControlModifier);
    // Each wrong letter marked, and where a letter is missing a mark.
    EXPECT_EQ(Read(0), QStringLiteral("You typed: е\u2038же\u2038к"));
    EXPECT_EQ(Marked(0), (QStringList{QStringLiteral("е"), QStringLiteral("е")}));
    ExpectClearOfTheRows(0);
}

TEST_F(TypedAnswer, ANearlyRightAnswerGivenUpShowsWhatWasTyped)
{
    MakeDog();
    Open();
    Type(1, "hund");
    Key(1, Qt::Key_Return, Qt::ControlModifier);
    // Nearly right: the question stays open, and nothing shows yet.
    ASSERT_EQ(Window->Answering, 1);
    EXPECT_EQ(Read(1), "");
    Key(1, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(Window->Answering, 0);
    EXPECT_EQ(Read(0), "Box 1: nothing typed");
    EXPECT_EQ(Read(1), QStringLiteral("Box 2, you typed: h\u2038und"));
}

TEST_F(TypedAnswer, RefuseWithEmptyBoxesSaysNothingWasTyped)
{
    MakeDog();
    Open();
    Key(0, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(Window->Answering, 0);
    EXPECT_EQ(Read(0), "Box 1: nothing typed");
    EXPECT_EQ(Read(1), "Box 2: nothing typed");
    EXPECT_EQ(TextColour(0), NegativeColour(Edit(0).palette()));
}

TEST_F(TypedAnswer, TheLastQuestionMarkShowsTheRowsJudgedBefore)
{
    MakeDog();
    Open();
    Type(0, "cat");
    Window->EvCommand(300);  // box 1's "?": wrong, the question goes on
    ASSERT_EQ(Window->Answering, 1);
    EXPECT_EQ(Read(0), "");
    Type(1, "hound");
    Window->EvCommand(301);
    ASSERT_EQ(Window->Answering, 0);
    EXPECT_TRUE(Read(0).startsWith("Box 1, you typed: "));
    EXPECT_EQ(Marked(0), (QStringList{"cat"}));
    EXPECT_EQ(Read(1), "");
}

TEST_F(TypedAnswer, TheSettingTurnsItOffAndKeepsTheRowsLayout)
{
    MakeDog("[Drill]\nShow Typed Answer=0\n");
    Open();
    EXPECT_EQ(Line(0), nullptr);
    EXPECT_EQ(Window->findChildren<QLabel*>(QStringLiteral("typed0")).size(), 0);
    const int height = Window->height();
    Type(1, "cat");
    Key(1, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(Window->Answering, 0);
    EXPECT_EQ(Window->height(), height);
    EXPECT_TRUE(Box(1).font().bold());
}

TEST_F(TypedAnswer, ManyRowsReserveTheirLinesOnceForEveryQuestion)
{
    MakeFiles("WORD C(20); T1 C(9); T2 C(9); T3 C(9); T4 C(9); LASTCHANGE D; COUNT N(2,0)",
              {{{"Hund", "dog", "hound", "cur", "mutt", "", ""}}, {{"Katze", "cat", "", "", "", "", ""}}});
    Open();
    const QSize size = Window->size();
    Key(0, Qt::Key_E, Qt::ControlModifier);
    for (unsigned k = 0; k < Window->RowCount; ++k)
        if (Box(k).Active) ExpectClearOfTheRows(k);
    EXPECT_EQ(Window->size(), size);
    Key(0, Qt::Key_Return);
    EXPECT_EQ(Window->size(), size);
}

}  // namespace

namespace {

// The picture for the documentation: a judged question, one box right and
// one typed with a wrong letter, written to the build folder's screenshots/.
TEST_F(TypedAnswer, Screenshot)
{
    using testsupport::Encode;
    MakeFiles("WORD C(20); PART C(10); TRANSCRIPT C(20); T1 C(20); T2 C(20); LASTCHANGE D; COUNT N(2,0)",
              {{{"hedgehog", "noun", "['hedZhOg]", Encode("ёж"), Encode("ёжик"), "", "2"}}});
    Open();
    Type(0, QStringLiteral("ёж"));
    Type(1, QStringLiteral("ежек"));
    Key(1, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(Window->Answering, 0);
    const std::filesystem::path shots = std::filesystem::path(VERBILO_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Window->grab().save(QString::fromStdString((shots / "window-typed-answer.png").string())));
}

}  // namespace
