// The help as the drill window reaches it, and pictures of the window over
// the sample table and of its About box for the documentation (written to
// the build folder's screenshots/).

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBrowser>
#include <fstream>
#include <sstream>
#include <filesystem>

#include "app/help/helpwindow.h"
#include "app/look/zoom.h"
#include "tests/ui/uitest.h"

namespace {

class DrillHelp : public TDrillTest {
protected:
    void TearDown() override
    {
        while (THelpWindow* window = THelpWindow::Find()) delete window;
    }

    // The drill window over a copy of the sample table, as the first run
    // sets it up.
    TVerbiloDlg& OpenSample()
    {
        std::filesystem::copy_file(VERBILO_SOURCE_DIR "/resources/sample.dbf", Table);
        testsupport::WriteTextFile(Ini, "[Database]\nFile Name=" + Table + "\nTopLeft Point=(40,50)\n");
        return Open();
    }

    static std::filesystem::path Shots()
    {
        const std::filesystem::path shots = std::filesystem::path(VERBILO_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        return shots;
    }
};

TEST_F(DrillHelp, F1OpensTheHelpAtItsContentsBesideTheWindow)
{
    OpenSample();
    Key(0, Qt::Key_F1);
    THelpWindow* help = THelpWindow::Find();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser()->source(), THelpWindow::ContentsPage);
    EXPECT_EQ(help->parentWidget(), Window.get());

    // The menu item goes to the same window, back at the contents.
    help->Browser()->setSource(QUrl("qrc:/help/answerbox.html"));
    for (QAction* action : Window->SystemMenu()->actions())
        if (action->text() == "&Help") action->trigger();
    EXPECT_EQ(THelpWindow::Find(), help);
    EXPECT_EQ(help->Browser()->source(), THelpWindow::ContentsPage);
}

TEST_F(DrillHelp, HelpFromTheOptionsDialogIsUsableThereAndStaysAfterIt)
{
    OpenSample();
    QWidget* dialog = nullptr;
    THelpWindow* help = nullptr;
    bool underDialog = false;
    QTimer::singleShot(50, [&] {
        dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* button = dialog->findChild<QPushButton*>("108");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "&Help");
        button->click();
        help = THelpWindow::Find();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->Browser()->source(), THelpWindow::ContentsPage);
        // A running modal dialog lets only its own windows take input.
        underDialog = help->parentWidget() == dialog;
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QPushButton*>("2")->click();
    });
    Window->CmOptions();
    EXPECT_TRUE(underDialog);
    ASSERT_EQ(THelpWindow::Find(), help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), Window.get());
}

TEST_F(DrillHelp, HelpFromTheFunctionKeysDialogFollowsTheDialogsAsTheyClose)
{
    OpenSample();
    QWidget* options = nullptr;
    QWidget* keys = nullptr;
    QWidget* ownerInKeys = nullptr;
    QWidget* ownerAfterKeys = nullptr;
    QTimer::singleShot(50, [&] {
        options = QApplication::activeModalWidget();
        ASSERT_NE(options, nullptr);
        QTimer::singleShot(50, [&] {
            keys = QApplication::activeModalWidget();
            ASSERT_NE(keys, nullptr);
            keys->findChild<QPushButton*>("108")->click();
            ASSERT_NE(THelpWindow::Find(), nullptr);
            ownerInKeys = THelpWindow::Find()->parentWidget();
            keys->findChild<QPushButton*>("2")->click();
        });
        options->findChild<QPushButton*>("131")->click();  // F&uncs...
        ASSERT_NE(THelpWindow::Find(), nullptr);
        ownerAfterKeys = THelpWindow::Find()->parentWidget();
        options->findChild<QPushButton*>("2")->click();
    });
    Window->CmOptions();
    ASSERT_NE(keys, nullptr);
    EXPECT_NE(keys, options);
    EXPECT_EQ(ownerInKeys, keys);
    EXPECT_EQ(ownerAfterKeys, options);
    ASSERT_NE(THelpWindow::Find(), nullptr);
    EXPECT_EQ(THelpWindow::Find()->parentWidget(), Window.get());
    EXPECT_TRUE(THelpWindow::Find()->isVisible());
}

// The rows of the drill window's key table in the help: command, keys,
// Russian layout, each cell as plain text.
std::vector<QStringList> KeyTableRows()
{
    std::ifstream file(VERBILO_SOURCE_DIR "/resources/help/keyboard.html");
    std::stringstream text;
    text << file.rdbuf();
    const QString page = QString::fromStdString(text.str());
    const qsizetype start = page.indexOf("<h2>The drill window</h2>");
    const qsizetype end = page.indexOf("</table>", start);
    EXPECT_GT(start, 0);
    const QString table = page.mid(start, end - start);
    std::vector<QStringList> rows;
    static const QRegularExpression row("<tr><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td></tr>");
    static const QRegularExpression tag("<[^>]*>");
    for (auto it = row.globalMatch(table); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QStringList cells;
        for (int i = 1; i <= 3; ++i) cells << match.captured(i).remove(tag).replace("&amp;", "&").trimmed();
        rows.push_back(cells);
    }
    return rows;
}

// The help's key table and the program agree: every key it lists is taken
// by the window, and every shortcut of the menu is in the row of its command.
TEST_F(DrillHelp, TheKeyTableIsTheProgramsOwn)
{
    OpenSample();
    const std::vector<QStringList> rows = KeyTableRows();
    ASSERT_GE(rows.size(), 10u);
    for (const QStringList& cells : rows) {
        if (cells[1].startsWith("Tab")) continue;
        // Undo Answer is the window's only after a verdict: in an open
        // question its key belongs to the edit field.
        if (cells[0].startsWith("Undo Answer") && Window->Answering) Click(Window->RefuseButton);
        QStringList keys = cells[1].split(", ", Qt::SkipEmptyParts);
        if (!cells[2].isEmpty()) keys << cells[2].split(", ", Qt::SkipEmptyParts);
        for (const QString& text : keys) {
            SCOPED_TRACE(text.toStdString());
            // "Alt+к": the modifiers, then the letter of the Russian layout.
            const qsizetype plus = text.lastIndexOf('+', text.size() - 2);
            const QKeySequence modifiers = QKeySequence::fromString(text.left(plus + 1) + "A");
            const QString last = text.mid(plus + 1);
            int key = QKeySequence::fromString(last)[0].key();
            if (last.size() == 1 && last[0].unicode() >= 0x400) key = last[0].toUpper().unicode();
            ASSERT_NE(key, 0);
            const Qt::KeyboardModifiers mods = plus < 0 ? Qt::NoModifier : modifiers[0].keyboardModifiers();
            QKeyEvent probe(QEvent::ShortcutOverride, key, mods, last);
            QApplication::sendEvent(&Edit(0), &probe);
            EXPECT_TRUE(probe.isAccepted())
                << "the window does not take " << text.toStdString() << " (" << cells[0].toStdString() << ")";
        }
    }
    for (QAction* action : Window->SystemMenu()->actions()) {
        if (action->shortcut().isEmpty()) continue;
        const QString name = QString(action->text()).remove('&').remove("...");
        const QString key = action->shortcut().toString(QKeySequence::PortableText);
        SCOPED_TRACE(name.toStdString());
        bool listed = false;
        for (const QStringList& cells : rows)
            if (cells[0].startsWith(name) && cells[1].split(", ").contains(key)) listed = true;
        EXPECT_TRUE(listed) << key.toStdString() << " is not in the help's row of " << name.toStdString();
    }
    ApplyZoom(ZoomDefault);
}

TEST_F(DrillHelp, ScreenshotOfTheSampleTable)
{
    OpenSample();
    EXPECT_EQ(Window->Database->RecordCount(), 437u);
    EXPECT_EQ(Window->Database->TranslationCount(), 3u);
    EXPECT_EQ(Window->Options.PartOfSpeech, 1);
    EXPECT_EQ(Window->Options.Transcription, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Window->grab().save(QString::fromStdString((Shots() / "window-sample.png").string())));
}

TEST_F(DrillHelp, ScreenshotOfTheAboutBox)
{
    OpenSample();
    QString caption, text;
    QTimer::singleShot(50, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible()) continue;
            caption = box->windowTitle();
            text = box->text();
            EXPECT_TRUE(box->grab().save(QString::fromStdString((Shots() / "about-box.png").string())));
            box->accept();
        }
    });
    Window->CmAbout();
    EXPECT_EQ(caption, "About Verbilo");
    EXPECT_TRUE(text.startsWith("Verbilo")) << text.toStdString();
    EXPECT_TRUE(text.contains("Version 1.0")) << text.toStdString();
}

}  // namespace
