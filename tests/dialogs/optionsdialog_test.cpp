#include "app/runoptions.h"
#include "dialogs/verbilooptions.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QTimer>

#include <QTextBrowser>

#include "app/help/helpwindow.h"
#include "dialogtest.h"

namespace {

std::string DefaultKeys(unsigned count)
{
    std::string text = "[Keys]\nKeys=" + std::to_string(count) + "\n";
    for (unsigned k = 0; k < count; ++k) text += "Key" + std::to_string(k) + "=1,0,1,1,1,1,1,1,1\n";
    return text;
}

class OptionsDialog : public DialogTest {
protected:
    void Open(const std::string& settings = "")
    {
        Load(settings);
        Dialog = std::make_unique<TVerbiloOptions>(nullptr, *Options, DialogServices());
        ShowDialog(Dialog.get());
    }

    // Replaces a field's text by typing, as the user does.
    void Retype(int id, const QString& text)
    {
        QLineEdit* edit = Control<QLineEdit>(Dialog.get(), id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // OK, then the dialog object goes, which commits.
    void OkAndClose()
    {
        Click(Dialog.get(), IDOK);
        EXPECT_EQ(Dialog->result(), IDOK);
        Dialog.reset();
    }

    std::unique_ptr<TVerbiloOptions> Dialog;
};

TEST_F(OptionsDialog, FirstStartOkWritesEveryKeyInCommitOrder)
{
    Open();
    OkAndClose();
    std::string expected;
    for (unsigned k = 0; k < 10; ++k) expected += "Key" + std::to_string(k) + "=1,0,1,1,1,1,1,1,1\n";
    EXPECT_EQ(FileText(), "[Keys]\n" + expected +
                              "Keys=10\n"
                              "\n[Ages]\nAges=0\n"
                              "\n[Database]\nThird Language=1\nTranscription=1\nPart of Speech=1\n"
                              "Maximum Count=10\nFile Name=\n");
}

TEST_F(OptionsDialog, ShowsTheStoredSettings)
{
    Open("[Database]\nTranscription=0\nPart of Speech=1\nThird Language=0\nMaximum Count=12\n"
         "File Name=Lex/Words.DBF\n[Ages]\nAges=1\nAge0=3:7\n");
    EXPECT_EQ(Control<QLineEdit>(Dialog.get(), 121)->text(), "Lex/Words.DBF");
    EXPECT_EQ(Control<QLineEdit>(Dialog.get(), 127)->text(), "12");
    const struct {
        int id;
        bool checked;
    } boxes[] = {{123, true}, {124, false}, {125, false}};
    for (const auto& b : boxes) {
        QCheckBox* box = Control<QCheckBox>(Dialog.get(), b.id);
        EXPECT_EQ(box->isChecked(), b.checked) << b.id;
        EXPECT_FALSE(box->isEnabled()) << b.id << ": the flags follow the database";
    }
    EXPECT_EQ(Lines(Dialog->AgeCombo.ListBox), QStringList{"3:7"});
}

TEST_F(OptionsDialog, FlagsAreWrittenBackUnchanged)
{
    Open("[Database]\nTranscription=0\nPart of Speech=1\nThird Language=0\n");
    QTest::mouseClick(Control<QCheckBox>(Dialog.get(), 124), Qt::LeftButton);
    OkAndClose();
    EXPECT_EQ(Options->Transcription, 0);
    EXPECT_NE(FileText().find("Third Language=0\n"), std::string::npos);
    EXPECT_NE(FileText().find("Transcription=0\n"), std::string::npos);
}

TEST_F(OptionsDialog, FileNameKeepsItsLetterCase)
{
    Open();
    Retype(121, "Lex/My Words.DBF");
    EXPECT_EQ(Control<QLineEdit>(Dialog.get(), 121)->text(), "Lex/My Words.DBF");
    OkAndClose();
    EXPECT_EQ(Options->DatabaseFile.Text, "Lex/My Words.DBF");
    EXPECT_NE(FileText().find("File Name=Lex/My Words.DBF\n"), std::string::npos);
}

TEST_F(OptionsDialog, MaximumCountTextAndTheKeyList)
{
    const struct {
        const char* name;
        const char* typed;
        unsigned count;
        unsigned keys;
    } cases[] = {
        {"more records", "12", 12, 12},           {"fewer records", "7", 7, 7},
        {"letters only", "abc", 10, 10},          {"a number then letters", "12x", 12, 12},
        {"letters then a number", "x12", 10, 10}, {"above what COUNT can hold", "150", 99, 99},
        {"far above", "99999999999", 99, 99},     {"blanks first", "  8", 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(IniPath);
        std::string stored = "[Database]\nMaximum Count=10\n" + DefaultKeys(10);
        stored.replace(stored.find("Key3=1,0"), 8, "Key3=0,1");
        Open(stored);
        Retype(127, c.typed);
        OkAndClose();
        EXPECT_EQ(Options->MaximumCount, c.count);
        ASSERT_EQ(Options->Keys.size(), c.keys);
        EXPECT_EQ(Options->Keys[3].TestAnswersOrder, 1) << "records below the count stay as they were";
        for (unsigned k = 10; k < c.keys; ++k) EXPECT_EQ(Options->Keys[k], TKeys{});
        const std::string text = FileText();
        EXPECT_NE(text.find("Keys=" + std::to_string(c.keys) + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Maximum Count=" + std::to_string(c.count) + "\n"), std::string::npos) << text;
        if (c.keys > 10) {
            EXPECT_NE(text.find("Key11=1,0,1,1,1,1,1,1,1\n"), std::string::npos) << text;
        }
    }
}

TEST_F(OptionsDialog, EscapeIsCancelAndWritesNothing)
{
    const std::string stored = "[Database]\nMaximum Count=10\nFile Name=old.dbf\n";
    Open(stored);
    Retype(121, "new.dbf");
    Retype(127, "20");
    QTest::keyClick(Control<QLineEdit>(Dialog.get(), 127), Qt::Key_Escape);
    EXPECT_EQ(Dialog->result(), IDCANCEL);
    EXPECT_FALSE(Dialog->isVisible());
    Dialog.reset();
    EXPECT_EQ(Options->DatabaseFile.Text, "old.dbf");
    EXPECT_EQ(Options->MaximumCount, 10u);
    EXPECT_EQ(FileText(), stored);
}

TEST_F(OptionsDialog, EnterIsOk)
{
    Open();
    Retype(127, "5");
    QTest::keyClick(Control<QLineEdit>(Dialog.get(), 127), Qt::Key_Return);
    EXPECT_EQ(Dialog->result(), IDOK);
    Dialog.reset();
    EXPECT_EQ(Options->MaximumCount, 5u);
}

// Browse, with the settings file in drill/data and the files of a test
// folder; the program runs in another folder, which plays no part.
class Browse : public OptionsDialog {
protected:
    void SetUp() override
    {
        Before = std::filesystem::current_path();
        if (const char* home = std::getenv("HOME")) Home = home;
        Root = std::filesystem::canonical(Dir.Path());
        for (const char* folder : {"drill/data/old", "drill/lex"})
            std::filesystem::create_directories(Root / folder);
        for (const char* file : {"drill/data/WORDS.DBF", "drill/data/old/w.dbf", "drill/lex/W.DBF"})
            WriteAll((Root / file).string(), "");
        IniPath = (Root / "drill/data/verbilo.ini").string();
        std::filesystem::current_path(Root / "drill/lex");
    }
    void TearDown() override
    {
        std::filesystem::current_path(Before);
        if (Home)
            setenv("HOME", Home->c_str(), 1);
        else
            unsetenv("HOME");
    }

    // Runs Browse and chooses the file in the file dialog (or cancels it).
    void Choose(const std::string& file)
    {
        WhenModal([this, file](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(files, nullptr);
            Filters = files->nameFilters();
            if (file.empty()) {
                files->reject();
                return;
            }
            // The name typed into the file dialog's own name field.
            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString((Root / file).string()));
            static_cast<QDialog*>(files)->accept();
        });
        Click(Dialog.get(), 122);
    }

    QString FileField() { return Control<QLineEdit>(Dialog.get(), 121)->text(); }

    std::filesystem::path Before, Root;
    std::optional<std::string> Home;
    QStringList Filters;
};

TEST_F(Browse, GivesTheShorterOfTheRelativeAndTheFullPath)
{
    Open();
    const struct {
        const char* file;
        QString text;
    } cases[] = {
        {"drill/data/WORDS.DBF", "WORDS.DBF"},
        {"drill/data/old/w.dbf", "old/w.dbf"},
        {"drill/lex/W.DBF", "../lex/W.DBF"},
    };
    for (const auto& c : cases) {
        Choose(c.file);
        EXPECT_EQ(FileField(), c.text) << c.file;
    }
    EXPECT_EQ(Filters, QStringList{"Database Files (*.dbf)"});
    EXPECT_EQ(Dialog->FileData.FileName, QString::fromStdString((Root / "drill/lex/W.DBF").string()));
}

TEST_F(Browse, GivesTheHomeFormWhenShorter)
{
    setenv("HOME", (Root / "drill").c_str(), 1);
    Open();
    Choose("drill/lex/W.DBF");
    EXPECT_EQ(FileField(), "~/lex/W.DBF");
    Choose("drill/data/old/w.dbf");
    EXPECT_EQ(FileField(), "old/w.dbf");
}

TEST_F(Browse, CancelledFileDialogKeepsTheText)
{
    Open("[Database]\nFile Name=mine.dbf\n");
    Choose("");
    EXPECT_EQ(FileField(), "mine.dbf");
}

TEST_F(Browse, ThenCancelChangesNothing)
{
    const std::string stored = "[Database]\nFile Name=mine.dbf\n";
    Open(stored);
    Choose("drill/lex/W.DBF");
    EXPECT_EQ(FileField(), "../lex/W.DBF");
    EXPECT_EQ(Options->DatabaseFile.Text, "mine.dbf") << "the setting changes only with OK";
    Click(Dialog.get(), IDCANCEL);
    Dialog.reset();
    EXPECT_EQ(Options->DatabaseFile.Text, "mine.dbf");
    EXPECT_EQ(FileText(), stored);
}

TEST_F(Browse, ThenOkStoresTheText)
{
    Open();
    Choose("drill/data/old/w.dbf");
    OkAndClose();
    EXPECT_EQ(Options->DatabaseFile.Text, "old/w.dbf");
}

// The resource: texts, ids, places in dialog units and the tab order.
TEST_F(OptionsDialog, ControlsFollowTheResource)
{
    Open();
    EXPECT_EQ(Dialog->windowTitle(), "Verbilo Options");
    EXPECT_EQ(Dialog->size(), QSize(Dialog->Units.X(200), Dialog->Units.Y(128)));
    const struct {
        int id;
        const char* text;
        QRect units;
    } controls[] = {
        {121, "", {17, 47, 66, 12}},
        {122, "&Browse...", {43, 24, 40, 14}},
        {123, " Part of Speech", {17, 67, 60, 12}},
        {124, " Transcription", {17, 83, 60, 12}},
        {125, " Third Language", {17, 99, 63, 12}},
        {126, "", {102, 38, 37, 73}},
        {128, "&+  +  +", {102, 22, 11, 12}},
        {130, "&-  \u2013  -", {115, 22, 11, 12}},
        {129, "&=  =  =", {128, 22, 11, 12}},
        {127, "", {154, 105, 35, 12}},
        {1, "OK", {154, 10, 35, 14}},
        {2, "Cancel", {154, 28, 35, 14}},
        {131, "F&uncs...", {154, 46, 35, 14}},
        {108, "&Help", {154, 64, 35, 14}},
    };
    for (const auto& c : controls) {
        QWidget* control = Control<QWidget>(Dialog.get(), c.id);
        ASSERT_NE(control, nullptr);
        const QRect& u = c.units;
        EXPECT_EQ(control->geometry(), Dialog->Units.Rect(u.x(), u.y(), u.width(), u.height())) << c.id;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), QString(c.text)) << c.id;
        }
    }
    EXPECT_TRUE(Control<QPushButton>(Dialog.get(), IDOK)->isDefault());

    QStringList groups;
    for (QGroupBox* box : Dialog->findChildren<QGroupBox*>()) groups << box->title();
    EXPECT_EQ(groups, (QStringList{"&Database", "&Age"}));
    QStringList statics;
    for (QLabel* label : Dialog->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) statics << label->text();
    EXPECT_EQ(statics, (QStringList{"&File:", "&Maximum Count:"}));

    // Tab order over the controls that take the focus (the check boxes are
    // disabled).
    const int tabOrder[] = {121, 122, 126, 128, 130, 129, 127, 1, 2, 131, 108};
    QWidget* focus = Control<QWidget>(Dialog.get(), 121);
    focus->setFocus();
    for (int id : tabOrder) {
        QWidget* expected = Control<QWidget>(Dialog.get(), id);
        QWidget* shown = expected->focusProxy() ? expected->focusProxy() : expected;
        EXPECT_EQ(QApplication::focusWidget(), shown) << "expected " << id;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>(Dialog.get(), 121)) << "round to the start";

    EXPECT_EQ(Dialog->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(Control<QWidget>(Dialog.get(), 122)->font().family(), "Verbilo Font");
}

TEST_F(OptionsDialog, MnemonicsMoveTheFocus)
{
    Open();
    const struct {
        Qt::Key key;
        int id;
    } cases[] = {{Qt::Key_F, 121}, {Qt::Key_A, 126}, {Qt::Key_M, 127}, {Qt::Key_D, 121}};
    for (const auto& c : cases) {
        Control<QWidget>(Dialog.get(), IDOK)->setFocus();
        QTest::keyClick(Dialog.get(), c.key, Qt::AltModifier);
        QWidget* expected = Control<QWidget>(Dialog.get(), c.id);
        EXPECT_EQ(QApplication::focusWidget(), expected->focusProxy() ? expected->focusProxy() : expected)
            << char(c.key);
    }
}

}  // namespace

namespace {

// F1 anywhere in the dialog does what its Help button does.
TEST_F(OptionsDialog, F1OpensTheHelpAtItsContents)
{
    Open();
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

TEST_F(OptionsDialog, HelpLeavesTheDialogOpen)
{
    Open();
    Click(Dialog.get(), 108);
    EXPECT_TRUE(Dialog->isVisible());
    Click(Dialog.get(), IDCANCEL);
    EXPECT_EQ(Dialog->result(), IDCANCEL);
}

}  // namespace

namespace {

TEST_F(Browse, ListsDatabaseFilesOfEitherLetterCase)
{
    WriteAll((Root / "drill/data/lower.dbf").string(), "");
    WriteAll((Root / "drill/data/notes.txt").string(), "");
    // The file dialog starts in the current folder.
    std::filesystem::current_path(Root / "drill/data");
    Open();
    QStringList listed;
    WhenModal([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr);
        auto* view = files->findChild<QListView*>("listView");
        ASSERT_NE(view, nullptr);
        // The folder is read in the background.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 3; }, 5000));
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        files->reject();
    });
    Click(Dialog.get(), 122);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"WORDS.DBF", "lower.dbf", "old"})) << "no notes.txt";
}

}  // namespace

namespace {

// A read-only table could never keep the answers: the file dialog refuses
// it with a message and stays open, as the platform's open dialog does.
TEST_F(Browse, RefusesAReadOnlyFileAndStaysOpen)
{
    const std::filesystem::path locked = Root / "drill/data/locked.dbf";
    WriteAll(locked.string(), "");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    Open("[Database]\nFile Name=mine.dbf\n");
    QString message;
    bool stayedOpen = false;
    WhenModal([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr);
        auto* name = files->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(locked.string()));
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            message = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        static_cast<QDialog*>(files)->accept();
        stayedOpen = files->isVisible();
        files->reject();
    });
    Click(Dialog.get(), 122);
    EXPECT_TRUE(message.startsWith("locked.dbf\n")) << message.toStdString();
    EXPECT_TRUE(message.contains("read-only"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(FileField(), "mine.dbf");
}

}  // namespace
