#include "app/runoptions.h"
#include "dialogs/keysdialog.h"
#include "dialogs/verbilooptions.h"

#include <QTextBrowser>

#include "app/help/helpwindow.h"
#include "dialogtest.h"

namespace {

// The check box ids in field order of the key record.
constexpr int FieldBoxes[TKeys::FieldCount] = {509, 510, 502, 503, 504, 505, 506, 507, 508};
constexpr int F9 = 508;
constexpr int FuncsId = 131;

std::string StoredKeys(unsigned count)
{
    std::string text = "[Keys]\nKeys=" + std::to_string(count) + "\n";
    for (unsigned k = 0; k < count; ++k) {
        // Record k has its own pattern, so a record shown for another can be told apart.
        std::string record;
        for (unsigned f = 0; f < TKeys::FieldCount; ++f)
            record += std::string(f ? "," : "") + ((k + f) % 3 ? "1" : "0");
        text += "Key" + std::to_string(k) + "=" + record + "\n";
    }
    return text;
}

// The Function Keys dialog over a working key list, as the Options dialog
// passes it.
class KeysDialog : public DialogTest {
protected:
    void Open(const std::string& settings)
    {
        Load(settings);
        Keys = std::make_unique<TOptionList<TKeys>>(Chain, Options->KeyEntries);
        Dialog = std::make_unique<TKeysDialog>(nullptr, Keys.get(), DialogServices());
        ShowDialog(Dialog.get());
        List = Dialog->KeysList.ListBox;
    }

    QCheckBox* Box(int id) { return Control<QCheckBox>(Dialog.get(), id); }

    std::vector<int> Shown()
    {
        std::vector<int> states;
        for (int id : FieldBoxes) states.push_back(Box(id)->isChecked() ? 1 : 0);
        return states;
    }

    static std::vector<int> Fields(const TKeys& keys)
    {
        std::vector<int> fields;
        for (unsigned f = 0; f < TKeys::FieldCount; ++f) fields.push_back(keys.Field(f));
        return fields;
    }

    TOptionBase* Chain = nullptr;
    std::unique_ptr<TOptionList<TKeys>> Keys;
    std::unique_ptr<TKeysDialog> Dialog;
    QListWidget* List = nullptr;
};

TEST_F(KeysDialog, ListsTheRecordNumbersWithNothingSelected)
{
    Open("[Database]\nMaximum Count=10\n" + StoredKeys(10));
    EXPECT_EQ(Lines(List), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(SelectedLine(List), -1);
    EXPECT_EQ(Shown(), std::vector<int>(9, 0)) << "all check boxes start clear";

    // Reaching the list with the keyboard selects nothing yet.
    Control<QWidget>(Dialog.get(), 108)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), List);
    EXPECT_EQ(SelectedLine(List), -1);
    EXPECT_EQ(Dialog->KeysList.CurrentElement, nullptr);
    QTest::keyClick(List, Qt::Key_Down);
    EXPECT_NE(SelectedLine(List), -1);
    EXPECT_EQ(Dialog->KeysList.CurrentElement, &(*Keys)[static_cast<std::size_t>(SelectedLine(List))]);
}

TEST_F(KeysDialog, SelectingADefaultRecordShowsIt)
{
    Open("[Keys]\nKeys=1\nKey0=1,0,1,1,1,1,1,1,1\n");
    ClickLine(List, 0);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(Box(510)->isChecked());
}

TEST_F(KeysDialog, ClicksWithNothingSelectedStoreNothing)
{
    Open(StoredKeys(10));
    const std::vector<TKeys> before = *Keys;
    for (int id : FieldBoxes) QTest::mouseClick(Box(id), Qt::LeftButton);
    EXPECT_EQ(Shown(), std::vector<int>(9, 1));
    Click(Dialog.get(), IDOK);
    EXPECT_EQ(Dialog->result(), IDOK);
    EXPECT_EQ(Keys->Accepted, 1);
    EXPECT_EQ(*Keys, before);
}

TEST_F(KeysDialog, EachRecordKeepsItsOwnStateAcrossSelections)
{
    Open(StoredKeys(10));
    ClickLine(List, 3);
    ASSERT_TRUE(Box(F9)->isChecked());
    QTest::mouseClick(Box(F9), Qt::LeftButton);
    EXPECT_EQ((*Keys)[3].WildcardMatches, 1) << "a click reaches the record only when the selection moves on";
    ClickLine(List, 4);
    EXPECT_EQ((*Keys)[3].WildcardMatches, 0);
    EXPECT_EQ(Shown(), Fields((*Keys)[4]));
    EXPECT_EQ(Box(F9)->isChecked(), (*Keys)[4].WildcardMatches == 1);
    ClickLine(List, 3);
    EXPECT_FALSE(Box(F9)->isChecked());
    EXPECT_EQ(Shown(), Fields((*Keys)[3]));
}

TEST_F(KeysDialog, OkStoresTheCurrentRecord)
{
    Open(StoredKeys(10));
    ClickLine(List, 3);
    QTest::mouseClick(Box(F9), Qt::LeftButton);
    QTest::keyClick(List, Qt::Key_Return);
    EXPECT_EQ(Dialog->result(), IDOK);
    EXPECT_EQ((*Keys)[3].WildcardMatches, 0);
    EXPECT_EQ(Chain, Keys.get());
}

TEST_F(KeysDialog, CancelResetsTheListToTheStoredRecords)
{
    Open(StoredKeys(10));
    const std::vector<TKeys> stored = Options->Keys;
    Keys->resize(12);
    ClickLine(List, 3);
    QTest::mouseClick(Box(F9), Qt::LeftButton);
    ClickLine(List, 4);
    ASSERT_NE(*Keys, stored);
    QTest::keyClick(List, Qt::Key_Escape);
    EXPECT_EQ(Dialog->result(), IDCANCEL);
    EXPECT_EQ(Keys->Accepted, 0);
    EXPECT_EQ(*Keys, stored) << "the record and the count are the stored ones again";
}

// The same dialog reached from the Options dialog's "F&uncs..." button.
class FuncsButton : public DialogTest {
protected:
    void Open(const std::string& settings)
    {
        Load(settings);
        Dialog = std::make_unique<TVerbiloOptions>(nullptr, *Options, DialogServices());
        ShowDialog(Dialog.get());
    }

    // Opens the Function Keys dialog and runs the action in it.
    void Funcs(std::function<void(TKeysDialog&)> action)
    {
        WhenModal([action](QWidget* modal) {
            auto* keys = dynamic_cast<TKeysDialog*>(modal);
            ASSERT_NE(keys, nullptr);
            action(*keys);
            if (keys->isVisible()) keys->reject();
        });
        Click(Dialog.get(), FuncsId);
    }

    static void ClearF9Of(TKeysDialog& keys, int record)
    {
        ClickLine(keys.KeysList.ListBox, record);
        QTest::mouseClick(Control<QCheckBox>(&keys, F9), Qt::LeftButton);
    }

    std::unique_ptr<TVerbiloOptions> Dialog;
};

TEST_F(FuncsButton, OkThereThenOkHereWritesTheRecord)
{
    Open("[Database]\nMaximum Count=10\n" + StoredKeys(10));
    QStringList lines;
    Funcs([&](TKeysDialog& keys) {
        lines = Lines(keys.KeysList.ListBox);
        ClearF9Of(keys, 3);
        Click(&keys, IDOK);
    });
    EXPECT_EQ(lines.size(), 10);
    Click(Dialog.get(), IDOK);
    Dialog.reset();
    EXPECT_EQ(Options->Keys[3].WildcardMatches, 0);
    const std::string text = FileText();
    const std::size_t key3 = text.find("Key3=");
    ASSERT_NE(key3, std::string::npos);
    EXPECT_EQ(text.substr(key3, text.find('\n', key3) - key3).back(), '0') << text;
}

TEST_F(FuncsButton, OkThereThenCancelHereWritesNoKey)
{
    const std::string stored = "[Database]\nMaximum Count=10\n" + StoredKeys(10);
    Open(stored);
    Funcs([](TKeysDialog& keys) {
        ClearF9Of(keys, 3);
        Click(&keys, IDOK);
    });
    Click(Dialog.get(), IDCANCEL);
    EXPECT_EQ(Dialog->result(), IDCANCEL);
    Dialog.reset();
    EXPECT_EQ(Options->Keys[3].WildcardMatches, 1);
    EXPECT_EQ(FileText(), stored);
}

TEST_F(FuncsButton, CancelThereDropsEarlierVisitsAndOkStillFitsTheList)
{
    Open("[Database]\nMaximum Count=10\n" + StoredKeys(10));
    const TKeys record5 = Options->Keys[5];
    Funcs([](TKeysDialog& keys) {
        ClearF9Of(keys, 3);
        Click(&keys, IDOK);
    });
    EXPECT_EQ(Dialog->KeysOption[3].WildcardMatches, 0);

    QLineEdit* count = Control<QLineEdit>(Dialog.get(), 127);
    count->selectAll();
    QTest::keyClicks(count, "12");
    QStringList lines;
    Funcs([&](TKeysDialog& keys) {
        lines = Lines(keys.KeysList.ListBox);
        ClearF9Of(keys, 5);
        Click(&keys, IDCANCEL);
    });
    EXPECT_EQ(lines.size(), 12) << "the list was fitted to the typed maximum count";
    EXPECT_EQ(Dialog->KeysOption.size(), 10u) << "Cancel went back to the stored records";
    EXPECT_EQ(Dialog->KeysOption[3].WildcardMatches, 1);

    Click(Dialog.get(), IDOK);
    Dialog.reset();
    ASSERT_EQ(Options->Keys.size(), 12u);
    EXPECT_EQ(Options->Keys[3].WildcardMatches, 1);
    EXPECT_EQ(Options->Keys[5], record5);
    EXPECT_EQ(Options->Keys[11], TKeys{});
    EXPECT_NE(FileText().find("Keys=12\n"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(KeysDialog, ControlsFollowTheResource)
{
    Open(StoredKeys(2));
    EXPECT_EQ(Dialog->windowTitle(), "Function Keys");
    // A substitute font may need a wider check box column; everything right
    // of it moves over by the same amount.
    const int room = Dialog->TextRoom;
    EXPECT_GE(room, 0);
    EXPECT_EQ(Dialog->size(), QSize(Dialog->Units.X(134) + room, Dialog->Units.Y(141)));
    const struct {
        int id;
        const char* text;
        QRect units;
    } controls[] = {
        {501, "", {92, 24, 30, 48}},
        {509, " &Test Interlace", {10, 10, 75, 12}},
        {510, " Test Answers &Order", {10, 24, 75, 12}},
        {502, " F2 - Starting &Word", {10, 38, 75, 12}},
        {503, " F3 - Contiguous Wo&rd", {10, 52, 75, 12}},
        {504, " F5 - &Starting Chars", {10, 66, 75, 12}},
        {505, " F6 - Conti&guous Chars", {10, 80, 75, 12}},
        {506, " F7 - &Interlacing Chars", {10, 94, 75, 12}},
        {507, " F8 - Interlacing &Phrases", {10, 108, 75, 12}},
        {508, " F9 - Wildcard &Matches", {10, 122, 75, 12}},
        {1, "OK", {91, 83, 32, 14}},
        {2, "Cancel", {91, 101, 32, 14}},
        {108, "&Help", {91, 119, 32, 14}},
    };
    for (const auto& c : controls) {
        QWidget* control = Control<QWidget>(Dialog.get(), c.id);
        ASSERT_NE(control, nullptr);
        const QRect& u = c.units;
        QRect expected = Dialog->Units.Rect(u.x(), u.y(), u.width(), u.height());
        if (u.x() == 10)
            expected.setWidth(expected.width() + room);
        else
            expected.translate(room, 0);
        EXPECT_EQ(control->geometry(), expected) << c.id;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), QString(c.text)) << c.id;
            if (u.x() == 10) {
                EXPECT_LE(button->sizeHint().width(), button->width()) << c.id << " text cut off";
            }
        }
    }
    EXPECT_TRUE(Control<QPushButton>(Dialog.get(), IDOK)->isDefault());

    // Tab order is the resource order, round to the start.
    List->setFocus();
    for (int id : {501, 509, 510, 502, 503, 504, 505, 506, 507, 508, 1, 2, 108, 501}) {
        QWidget* expected = Control<QWidget>(Dialog.get(), id);
        EXPECT_EQ(QApplication::focusWidget(), expected->focusProxy() ? expected->focusProxy() : expected)
            << "expected " << id;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    // "&Count:" leads to the list.
    Control<QWidget>(Dialog.get(), IDOK)->setFocus();
    QTest::keyClick(Dialog.get(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), List);
}

TEST_F(KeysDialog, StandsAtItsPlaceOverTheOwner)
{
    Load();
    TOptionBase* chain = nullptr;
    TOptionList<TKeys> keys(chain, Options->KeyEntries);
    QWidget owner;
    owner.setGeometry(200, 150, 400, 300);
    owner.show();
    TKeysDialog dialog(&owner, &keys, DialogServices());
    EXPECT_EQ(dialog.pos(),
              owner.mapToGlobal(QPoint(0, 0)) + QPoint(dialog.Units.X(161), dialog.Units.Y(132)));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint) << "no close box";
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
}

}  // namespace

namespace {

TEST_F(KeysDialog, ClickBelowTheLinesKeepsTheSelection)
{
    Open(StoredKeys(2));
    ClickLine(List, 1);
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, QPoint(5, List->viewport()->height() - 3));
    EXPECT_EQ(SelectedLine(List), 1);
    QTest::mouseClick(List->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      List->visualItemRect(List->item(1)).center());
    EXPECT_EQ(SelectedLine(List), 1) << "Ctrl+click does not clear it either";
    EXPECT_EQ(Dialog->KeysList.CurrentElement, &(*Keys)[1]);
}

}  // namespace

namespace {

// F1 anywhere in the dialog does what its Help button does.
TEST_F(KeysDialog, F1OpensTheHelpAtItsContents)
{
    Open(StoredKeys(1));
    Dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog.get()));
    delete THelpWindow::Find();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : Dialog.get(), Qt::Key_F1);
    THelpWindow* help = THelpWindow::Find();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Browser()->source(), THelpWindow::ContentsPage);
    EXPECT_TRUE(Dialog->isVisible());
    delete help;
}

TEST_F(KeysDialog, HelpLeavesTheDialogOpen)
{
    Open(StoredKeys(1));
    Click(Dialog.get(), 108);
    EXPECT_TRUE(Dialog->isVisible());
}

}  // namespace
