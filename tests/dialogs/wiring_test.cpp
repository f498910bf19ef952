#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "app/editor/newtabledialog.h"
#include "app/editor/wordeditor.h"
#include "dialogs/verbilooptions.h"
#include "uitest.h"

namespace {

// The Options dialog where the program runs it: from the window's
// "&Options..." and from the loop that opens the table.
class OptionsWiring : public TDrillTest {
protected:
    // Runs the action in the Options dialog as soon as it is shown (a
    // message box may come first).
    void InOptions(std::function<void(TVerbiloOptions&)> action)
    {
        Poll.setInterval(10);
        Poll.disconnect();
        QObject::connect(&Poll, &QTimer::timeout, [this, action] {
            auto* dialog = dynamic_cast<TVerbiloOptions*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            Poll.stop();
            action(*dialog);
        });
        Poll.start();
    }

    static void SetFileName(TVerbiloOptions& dialog, const std::string& path)
    {
        QLineEdit& edit = dialog.DatabaseFileEdit;
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, QString::fromStdString(path));
    }

    std::string SettingsText() const
    {
        const auto bytes = testsupport::ReadBytes(Ini);
        return {bytes.begin(), bytes.end()};
    }

    // Answers the first start's question of the installed program, the
    // sample or a new table, with the button named `button`.
    void AtWelcome(const QString& button)
    {
        WelcomePoll.setInterval(10);
        WelcomePoll.disconnect();
        QObject::connect(&WelcomePoll, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button) {
                    WelcomePoll.stop();
                    ++Welcomes;
                    b->click();
                }
        });
        WelcomePoll.start();
    }

    std::string Other = Dir.File("other.dbf");
    QTimer Poll;
    QTimer WelcomePoll;
    int Welcomes = 0;
};

TEST_F(OptionsWiring, OkFromTheWindowRebuildsItOverTheNewTable)
{
    MakeFiles(OneField, {{{"Hund", "dog", "", "0"}}});
    testsupport::MakeTable(Other, TwoFields, {{{"Katze", "cat", "puss", "", "0"}}});
    Open();
    ASSERT_EQ(Window->Boxes.size(), 1u);
    QWidget* parent = nullptr;
    InOptions([&](TVerbiloOptions& dialog) {
        parent = dialog.parentWidget();
        SetFileName(dialog, Other);
        QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    Key(0, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(parent, Window.get());
    EXPECT_EQ(Window->Boxes.size(), 2u) << "rebuilt with one row per translation field";
    EXPECT_EQ(Window->Options.DatabaseFile.Text, Other);
    const std::string text = SettingsText();
    EXPECT_NE(text.find("File Name=" + Other + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Keys=10\n"), std::string::npos) << text;
}

TEST_F(OptionsWiring, CancelFromTheWindowKeepsEverything)
{
    MakeFiles(OneField, {{{"Hund", "dog", "", "0"}}});
    testsupport::MakeTable(Other, TwoFields, {{{"Katze", "cat", "puss", "", "0"}}});
    Open();
    const std::string before = SettingsText();
    InOptions([&](TVerbiloOptions& dialog) {
        SetFileName(dialog, Other);
        QTest::keyClick(&dialog.DatabaseFileEdit, Qt::Key_Escape);
    });
    Key(0, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Window->Boxes.size(), 1u);
    EXPECT_EQ(SettingsText(), before);
}

TEST_F(OptionsWiring, TheOpeningLoopAsksWithoutParentUntilTheTableOpens)
{
    testsupport::MakeTable(Other, TwoFields, {{{"Katze", "cat", "puss", "", "0"}}});
    testsupport::WriteTextFile(Ini, "[Database]\nFile Name=" + Dir.File("missing.dbf") + "\n");
    TMessageWatcher watcher;
    bool hadParent = true;
    InOptions([&](TVerbiloOptions& dialog) {
        hadParent = dialog.parentWidget() != nullptr;
        SetFileName(dialog, Other);
        QTest::keyClick(&dialog.DatabaseFileEdit, Qt::Key_Return);
    });
    Open();
    EXPECT_FALSE(hadParent);
    EXPECT_EQ(watcher.Seen.size(), 1u);
    EXPECT_EQ(Window->Boxes.size(), 2u);
    EXPECT_NE(SettingsText().find("File Name=" + Other + "\n"), std::string::npos);
}

// The learner's data folder and the system's data folders, in the test's
// own folder, for as long as it lives.
class TDataFolders {
public:
    explicit TDataFolders(const std::string& root)
        : Home(root + "/data-home"), System(root + "/data-system"), Copy(Home + "/verbilo/sample.dbf"),
          Bundled(System + "/verbilo/sample.dbf")
    {
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            const char* value = std::getenv(name);
            Saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        std::filesystem::create_directories(System + "/verbilo");
        setenv("XDG_DATA_HOME", Home.c_str(), 1);
        setenv("XDG_DATA_DIRS", System.c_str(), 1);
    }
    ~TDataFolders()
    {
        for (const auto& [name, value] : Saved) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

    const std::string Home, System, Copy, Bundled;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> Saved;
};

TEST_F(OptionsWiring, FirstStartShowsOnlyTheOptionsDialogAndOkOpensTheDrill)
{
    // No settings file and no table named: the first start, here of a
    // program without a bundled sample.
    const TDataFolders folders(Dir.File("folders"));
    testsupport::MakeTable(Other, TwoFields, {{{"Katze", "cat", "puss", "", "0"}}});
    ASSERT_FALSE(std::filesystem::exists(Ini));
    TMessageWatcher watcher;
    int dialogs = 0;
    InOptions([&](TVerbiloOptions& dialog) {
        ++dialogs;
        EXPECT_EQ(dialog.DatabaseFileEdit.text(), "") << "no sample to offer";
        SetFileName(dialog, Other);
        QTest::keyClick(&dialog.DatabaseFileEdit, Qt::Key_Return);
    });
    Open();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(watcher.Seen.empty()) << "no message before the dialog";
    ASSERT_TRUE(Window->Database && Window->Database->IsOpen());
    EXPECT_EQ(Window->Boxes.size(), 2u);
    EXPECT_EQ(Window->Answering, 1) << "the drill asks its first question";
    EXPECT_NE(SettingsText().find("File Name=" + Other + "\n"), std::string::npos);
}

// The first start offers a copy of the bundled sample and the example
// schedule; OK copies the sample and drills it at once.
TEST_F(OptionsWiring, FirstStartOffersTheSampleAndTheExampleSchedule)
{
    const TDataFolders folders(Dir.File("folders"));
    testsupport::MakeTable(folders.Bundled, TwoFields, {{{"Katze", "cat", "puss", "", ""}}});
    std::filesystem::permissions(folders.Bundled, std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
    AtWelcome("&Sample Table");
    InOptions([&](TVerbiloOptions& dialog) {
        EXPECT_EQ(dialog.DatabaseFileEdit.text().toStdString(), folders.Copy);
        EXPECT_EQ(dialog.MaximumCountEdit.text(), "6");
        QStringList ages;
        for (int i = 0; i < dialog.AgeCombo.ListBox->count(); ++i)
            ages << dialog.AgeCombo.ListBox->item(i)->text();
        EXPECT_EQ(ages, (QStringList{"1:1", "2:3", "3:7", "4:14", "5:30"}));
        EXPECT_FALSE(std::filesystem::exists(folders.Copy)) << "nothing copied before OK";
        QTest::keyClick(&dialog.DatabaseFileEdit, Qt::Key_Return);
    });
    EXPECT_EQ(Welcomes, 0) << "asked when the program starts";
    Open();
    EXPECT_EQ(Welcomes, 1);
    ASSERT_TRUE(Window->Database && Window->Database->IsOpen());
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_EQ(testsupport::ReadBytes(folders.Copy), testsupport::ReadBytes(folders.Bundled));
    EXPECT_NE(std::filesystem::status(folders.Copy).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none)
        << "the copy takes the answers";
    const std::string text = SettingsText();
    for (const char* line : {"Maximum Count=6\n", "Ages=5\n", "Age0=1:1\n", "Age1=2:3\n", "Age2=3:7\n",
                             "Age3=4:14\n", "Age4=5:30\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_NE(text.find("File Name=" + folders.Copy + "\n"), std::string::npos) << text;
}

TEST_F(OptionsWiring, FirstStartCancelWritesAndCopiesNothing)
{
    const TDataFolders folders(Dir.File("folders"));
    testsupport::MakeTable(folders.Bundled, TwoFields, {{{"Katze", "cat", "puss", "", ""}}});
    AtWelcome("&Sample Table");
    InOptions([&](TVerbiloOptions& dialog) { QTest::keyClick(&dialog.DatabaseFileEdit, Qt::Key_Escape); });
    try {
        Open();
    } catch (...) {
    }
    EXPECT_FALSE(Window && Window->isVisible());
    EXPECT_FALSE(std::filesystem::exists(Ini));
    EXPECT_FALSE(std::filesystem::exists(folders.Copy));
    EXPECT_FALSE(std::filesystem::exists(folders.Home));
}

// Beside the sample, the installed first start offers a new table: made,
// filled in the word editor, then named in the Options dialog and drilled.
TEST_F(OptionsWiring, FirstStartOffersANewTableBesideTheSample)
{
    const TDataFolders folders(Dir.File("folders"));
    testsupport::MakeTable(folders.Bundled, TwoFields, {{{"Katze", "cat", "puss", "", ""}}});
    const std::string mine = Dir.File("mine.dbf");
    AtWelcome("&New Table...");
    bool made = false, filled = false;
    QTimer steps;
    steps.setInterval(10);
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<TNewTableDialog*>(QApplication::activeModalWidget());
            dialog && dialog->isVisible() && !made) {
            made = true;
            dialog->PathField()->setText(QString::fromStdString(mine));
            dialog->accept();
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<TWordEditor*>(w); editor && editor->isVisible() && !filled) {
                filled = true;
                editor->AddFields()[0]->setText("Hund");
                editor->AddFields()[1]->setText("dog");
                editor->AddEntry();
                editor->close();
            }
    });
    steps.start();
    InOptions([&](TVerbiloOptions& dialog) {
        EXPECT_EQ(dialog.DatabaseFileEdit.text().toStdString(), mine);
        QTest::keyClick(&dialog.DatabaseFileEdit, Qt::Key_Return);
    });
    Open();
    EXPECT_TRUE(made);
    EXPECT_TRUE(filled);
    ASSERT_TRUE(Window->Database && Window->Database->IsOpen());
    EXPECT_EQ(Window->Database->Word(), "Hund");
    EXPECT_FALSE(std::filesystem::exists(folders.Copy)) << "no sample copied for a table of one's own";
    EXPECT_NE(SettingsText().find("File Name=" + mine + "\n"), std::string::npos);
}

// Closing the first start's question is Cancel: no Options dialog, nothing
// written or copied, no table.
TEST_F(OptionsWiring, FirstStartQuestionClosedIsCancel)
{
    const TDataFolders folders(Dir.File("folders"));
    testsupport::MakeTable(folders.Bundled, TwoFields, {{{"Katze", "cat", "puss", "", ""}}});
    TMessageWatcher watcher;
    int dialogs = 0;
    InOptions([&](TVerbiloOptions& dialog) {
        ++dialogs;
        QTest::keyClick(&dialog.DatabaseFileEdit, Qt::Key_Escape);
    });
    try {
        Open();
    } catch (...) {
    }
    ASSERT_EQ(watcher.Seen.size(), 1u);
    EXPECT_TRUE(watcher.Seen[0].Text.startsWith("Welcome to Verbilo."));
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(Window && Window->isVisible());
    EXPECT_FALSE(std::filesystem::exists(Ini));
    EXPECT_FALSE(std::filesystem::exists(folders.Copy));
}

// A file of the copy's name is the learner's: it is drilled as it is, and a
// name typed over the offer copies nothing.
TEST_F(OptionsWiring, FirstStartNeverCopiesOverAFileOrForAnotherName)
{
    const TDataFolders folders(Dir.File("folders"));
    testsupport::MakeTable(folders.Bundled, TwoFields, {{{"Katze", "cat", "puss", "", ""}}});
    std::filesystem::create_directories(folders.Home + "/verbilo");
    testsupport::MakeTable(folders.Copy, OneField, {{{"Hund", "dog", "", "3"}}});
    const auto before = testsupport::ReadBytes(folders.Copy);
    AtWelcome("&Sample Table");
    InOptions([&](TVerbiloOptions& dialog) {
        EXPECT_EQ(dialog.DatabaseFileEdit.text().toStdString(), folders.Copy);
        QTest::keyClick(&dialog.DatabaseFileEdit, Qt::Key_Return);
    });
    Open();
    ASSERT_TRUE(Window->Database && Window->Database->IsOpen());
    EXPECT_EQ(Window->Boxes.size(), 1u) << "the learner's own table";
    EXPECT_EQ(testsupport::ReadBytes(folders.Copy), before);
    Window.reset();

    std::filesystem::remove(Ini);
    std::filesystem::remove(folders.Copy);
    testsupport::MakeTable(Other, TwoFields, {{{"Katze", "cat", "puss", "", "0"}}});
    AtWelcome("&Sample Table");
    InOptions([&](TVerbiloOptions& dialog) {
        SetFileName(dialog, Other);
        QTest::keyClick(&dialog.DatabaseFileEdit, Qt::Key_Return);
    });
    Open();
    ASSERT_TRUE(Window->Database && Window->Database->IsOpen());
    EXPECT_FALSE(std::filesystem::exists(folders.Copy));
}

TEST_F(OptionsWiring, ATableTypedWithTildeIsInTheHomeFolder)
{
    testsupport::MakeTable(Other, TwoFields, {{{"Katze", "cat", "puss", "", "0"}}});
    testsupport::WriteTextFile(Ini, "[Database]\nFile Name=" + Dir.File("missing.dbf") + "\n");
    const char* home = std::getenv("HOME");
    const std::string oldHome = home ? home : "";
    setenv("HOME", Dir.File("").c_str(), 1);
    TMessageWatcher watcher;
    InOptions([&](TVerbiloOptions& dialog) {
        SetFileName(dialog, "~/other.dbf");
        QTest::keyClick(&dialog.DatabaseFileEdit, Qt::Key_Return);
    });
    Open();
    if (home)
        setenv("HOME", oldHome.c_str(), 1);
    else
        unsetenv("HOME");
    ASSERT_TRUE(Window->Database && Window->Database->IsOpen());
    EXPECT_EQ(Window->Boxes.size(), 2u);
    EXPECT_NE(SettingsText().find("File Name=~/other.dbf\n"), std::string::npos) << "kept as typed";
}

TEST_F(OptionsWiring, AFailedSaveIsToldOnceAndTheNewSettingsHold)
{
    MakeFiles(OneField, {{{"Hund", "dog", "", "0"}}});
    testsupport::MakeTable(Other, TwoFields, {{{"Katze", "cat", "puss", "", "0"}}});
    Open();
    // A folder where the settings file was: no key can be saved, not even
    // by root.
    std::filesystem::remove(Ini);
    std::filesystem::create_directory(Ini);
    TMessageWatcher watcher;
    InOptions([&](TVerbiloOptions& dialog) {
        SetFileName(dialog, Other);
        QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    Key(0, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(watcher.Seen.size(), 1u) << "one message for every key of the save";
    EXPECT_EQ(watcher.Seen[0].Text, QString::fromStdString("Cannot save the settings in " + Ini));
    EXPECT_EQ(watcher.Seen[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(Window->Options.DatabaseFile.Text, Other);
    EXPECT_EQ(Window->Boxes.size(), 2u) << "the drill goes on over the new table";
    EXPECT_TRUE(std::filesystem::is_directory(Ini));
}

}  // namespace
