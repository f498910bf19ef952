#include "app/runoptions.h"
#include "dialogs/verbilooptions.h"

#include "dialogtest.h"

namespace {

// The Options dialog's age rules, edited with the edit field, the list and
// the three age buttons.
class AgeCombo : public DialogTest {
protected:
    void Open(const std::string& ages)
    {
        Load(ages);
        Dialog = std::make_unique<TVerbiloOptions>(nullptr, *Options, DialogServices());
        ShowDialog(Dialog.get());
        Edit = Dialog->AgeCombo.EditField;
        List = Dialog->AgeCombo.ListBox;
    }

    void Type(const QString& text)
    {
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClicks(Edit, text);
    }

    static std::string AgesOf(std::initializer_list<const char*> rules)
    {
        std::string text = "[Ages]\nAges=" + std::to_string(rules.size()) + "\n";
        unsigned k = 0;
        for (const char* rule : rules) text += "Age" + std::to_string(k++) + "=" + rule + "\n";
        return text;
    }

    std::unique_ptr<TVerbiloOptions> Dialog;
    QLineEdit* Edit = nullptr;
    QListWidget* List = nullptr;
};

constexpr int Plus = 128;
constexpr int Equals = 129;
constexpr int Minus = 130;

TEST_F(AgeCombo, ListsTheRulesWithNothingSelected)
{
    Open(AgesOf({"1:3", "5:10"}));
    EXPECT_EQ(Lines(List), (QStringList{"1:3", "5:10"}));
    EXPECT_EQ(SelectedLine(List), -1);
    EXPECT_EQ(Edit->text(), "");
}

TEST_F(AgeCombo, PlusRefusesACountThatBeginsAnotherLineEqualsReplacesIt)
{
    Open(AgesOf({"1:3", "5:10"}));
    Type("5:20");
    Click(Dialog.get(), Plus);
    EXPECT_EQ(Lines(List), (QStringList{"1:3", "5:10"}));
    EXPECT_EQ(Edit->text(), "5:20") << "a refused text stays in the edit field";

    ClickLine(List, 1);
    EXPECT_EQ(Edit->text(), "5:10");
    Type("5:20");
    Click(Dialog.get(), Equals);
    EXPECT_EQ(Lines(List), (QStringList{"1:3", "5:20"}));
    EXPECT_EQ(SelectedLine(List), 1);
    EXPECT_EQ(Dialog->AgesOption, (std::vector<TAge>{{1, 3}, {5, 20}}));

    Click(Dialog.get(), IDOK);
    EXPECT_EQ(Dialog->result(), IDOK);
    Dialog.reset();
    EXPECT_EQ(Options->Ages, (std::vector<TAge>{{1, 3}, {5, 20}}));
    EXPECT_NE(FileText().find("[Ages]\nAges=2\nAge0=1:3\nAge1=5:20\n"), std::string::npos) << FileText();
}

TEST_F(AgeCombo, TheCountTestComparesText)
{
    Open(AgesOf({"3:7"}));
    Type("03:4");
    Click(Dialog.get(), Plus);
    EXPECT_EQ(Lines(List), (QStringList{"03:4", "3:7"})) << "nothing selected: inserted at the top";
    EXPECT_EQ(Dialog->AgesOption, (std::vector<TAge>{{3, 4}, {3, 7}}));
}

TEST_F(AgeCombo, RefusedTexts)
{
    Open(AgesOf({"1:3"}));
    for (const char* text : {"", "5", "5:", ":5", "5:5:5", "5 :5", "a:1", "4294967296:1", "1:4294967296"}) {
        Type(text);
        Click(Dialog.get(), Plus);
        EXPECT_EQ(Lines(List), (QStringList{"1:3"})) << text;
    }
    EXPECT_EQ(Dialog->AgesOption, (std::vector<TAge>{{1, 3}}));
}

TEST_F(AgeCombo, TypingThenClickingAnotherLineReplacesTheSelectedOne)
{
    Open(AgesOf({"1:3", "5:10"}));
    ClickLine(List, 0);
    Type("2:6");
    ClickLine(List, 1);
    EXPECT_EQ(Lines(List), (QStringList{"2:6", "5:10"}));
    EXPECT_EQ(SelectedLine(List), 1);
    EXPECT_EQ(Dialog->AgeCombo.Selection, 1);
    EXPECT_EQ(Edit->text(), "5:10");
    EXPECT_EQ(Dialog->AgesOption, (std::vector<TAge>{{2, 6}, {5, 10}}));
}

TEST_F(AgeCombo, TypingWithNothingSelectedThenClickingAppends)
{
    Open(AgesOf({"1:1", "2:2", "3:3", "5:5"}));
    Type("4:4");
    ClickLine(List, 2);
    EXPECT_EQ(Lines(List), (QStringList{"1:1", "2:2", "3:3", "5:5", "4:4"}));
    EXPECT_EQ(SelectedLine(List), 2);
    EXPECT_EQ(Dialog->AgesOption.back(), (TAge{4, 4}));
}

TEST_F(AgeCombo, PlusInsertsAfterTheSelectionOrAtTheTop)
{
    Open(AgesOf({"1:1", "2:2"}));
    Type("7:7");
    Click(Dialog.get(), Plus);
    EXPECT_EQ(Lines(List), (QStringList{"7:7", "1:1", "2:2"}));
    EXPECT_EQ(SelectedLine(List), 0);

    ClickLine(List, 1);
    Type("8:8");
    Click(Dialog.get(), Plus);
    EXPECT_EQ(Lines(List), (QStringList{"7:7", "1:1", "8:8", "2:2"}));
    EXPECT_EQ(SelectedLine(List), 2);

    Click(Dialog.get(), Minus);
    EXPECT_EQ(Lines(List), (QStringList{"7:7", "1:1", "2:2"}));
    EXPECT_EQ(SelectedLine(List), -1);
    EXPECT_EQ(Dialog->AgeCombo.CurrentElement, nullptr);

    Type("9:9");
    Click(Dialog.get(), Plus);
    EXPECT_EQ(Lines(List), (QStringList{"9:9", "7:7", "1:1", "2:2"})) << "after a delete: at the top again";
    EXPECT_EQ(Dialog->AgesOption, (std::vector<TAge>{{9, 9}, {7, 7}, {1, 1}, {2, 2}}));
}

// The age keys: Alt with "+" typed with Shift inserts, never replaces as
// "=" on the same key does; the keypad's plus and minus do the same, with
// Alt anywhere in the dialog and alone in the age list or its edit field.
TEST_F(AgeCombo, TheAgeKeysInsertAndDeleteWhateverShiftTheyTook)
{
    const auto key = [](QWidget* target, Qt::Key k, Qt::KeyboardModifiers modifiers, const QString& text) {
        QTest::sendKeyEvent(QTest::Click, target, k, text, modifiers);
    };
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool inAges;
    } pluses[] = {
        {"Alt+Shift+=", Qt::Key_Plus, Qt::AltModifier | Qt::ShiftModifier, "+", false},
        {"Alt+keypad +", Qt::Key_Plus, Qt::AltModifier | Qt::KeypadModifier, "+", false},
        {"keypad + in the edit", Qt::Key_Plus, Qt::KeypadModifier, "+", true},
    };
    for (const auto& c : pluses) {
        SCOPED_TRACE(c.name);
        Open(AgesOf({"1:1", "2:2"}));
        Type("7:90");
        EXPECT_EQ(Lines(List), (QStringList{"1:1", "2:2"}));
        key(c.inAges ? static_cast<QWidget*>(Edit) : Dialog->findChild<QWidget*>(QStringLiteral("127")),
            c.key, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(Lines(List), (QStringList{"7:90", "1:1", "2:2"}));
        EXPECT_EQ(Edit->text(), "7:90") << "the key typed itself";
        ClickLine(List, 0);
        key(Edit, Qt::Key_Minus, c.modifiers, QStringLiteral("-"));
        EXPECT_EQ(Lines(List), (QStringList{"1:1", "2:2"}));
    }
    // Alt+Shift+= with a line selected inserts after it.
    Open(AgesOf({"1:1", "2:2"}));
    ClickLine(List, 0);
    Type("7:90");
    key(Edit, Qt::Key_Plus, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("+"));
    EXPECT_EQ(Lines(List), (QStringList{"1:1", "7:90", "2:2"}));
}

TEST_F(AgeCombo, MinusWithNothingSelectedDoesNothing)
{
    Open(AgesOf({"1:1"}));
    Click(Dialog.get(), Minus);
    EXPECT_EQ(Lines(List), (QStringList{"1:1"}));
}

TEST_F(AgeCombo, EqualsWithoutTypingChangesNothing)
{
    Open(AgesOf({"1:1", "2:2"}));
    ClickLine(List, 1);
    Click(Dialog.get(), Equals);
    EXPECT_EQ(Lines(List), (QStringList{"1:1", "2:2"}));
    EXPECT_EQ(SelectedLine(List), 1);
}

TEST_F(AgeCombo, EnterInTheEditFieldClosesWithOkAndAppendsTheRule)
{
    Load(AgesOf({"1:1"}));
    int result = 0;
    {
        TVerbiloOptions dialog(nullptr, *Options, DialogServices());
        WhenModal([](QWidget* modal) {
            auto* options = dynamic_cast<TVerbiloOptions*>(modal);
            ASSERT_NE(options, nullptr);
            QLineEdit* edit = options->AgeCombo.EditField;
            edit->setFocus();
            QTest::keyClicks(edit, "3:7");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        result = dialog.Execute();
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Options->Ages, (std::vector<TAge>{{1, 1}, {3, 7}}));
    EXPECT_NE(FileText().find("Ages=2\nAge0=1:1\nAge1=3:7\n"), std::string::npos) << FileText();
}

TEST_F(AgeCombo, CancelDropsEveryAgeEdit)
{
    const std::string stored = AgesOf({"1:1"});
    Open(stored);
    Type("3:7");
    Click(Dialog.get(), Plus);
    QTest::keyClick(Edit, Qt::Key_Escape);
    EXPECT_EQ(Dialog->result(), IDCANCEL);
    EXPECT_EQ(Dialog->AgesOption, (std::vector<TAge>{{1, 1}}));
    Dialog.reset();
    EXPECT_EQ(Options->Ages, (std::vector<TAge>{{1, 1}}));
    EXPECT_EQ(FileText(), stored);
}

TEST_F(AgeCombo, ArrowKeysInTheEditFieldSelect)
{
    Open(AgesOf({"1:1", "2:2"}));
    Edit->setFocus();
    QTest::keyClick(Edit, Qt::Key_Down);
    EXPECT_EQ(SelectedLine(List), 0);
    EXPECT_EQ(Edit->text(), "1:1");
    QTest::keyClick(Edit, Qt::Key_Down);
    EXPECT_EQ(SelectedLine(List), 1);
    EXPECT_EQ(Dialog->AgeCombo.Selection, 1);
    EXPECT_EQ(Edit->text(), "2:2");
}

}  // namespace
