#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include "app/help/help.h"
#include "app/help/helpwindow.h"

namespace {

// The widget tests' main makes the application, on its stack: one made as a
// static here would be destroyed after some of Qt's own statics, in an
// order that depends on which Qt libraries the program loads.
QApplication& App() { return *qApp; }

int OpenHelpWindows()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<THelpWindow*>(widget)) ++count;
    return count;
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override { App(); }
    void TearDown() override
    {
        // Each test starts without a help window.
        while (THelpWindow* window = THelpWindow::Find()) delete window;
    }
};

// Every link target that the browser sees in the page it shows now.
QList<QUrl> LinksOf(QTextBrowser* browser)
{
    QList<QUrl> links;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                links.append(browser->source().resolved(QUrl(format.anchorHref())));
        }
    return links;
}

}  // namespace

TEST_F(HelpTest, OpensAtTheContentsPage)
{
    ShowHelp(nullptr);
    THelpWindow* window = THelpWindow::Find();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Browser()->source(), QUrl("qrc:/help/index.html"));
    EXPECT_EQ(window->Browser()->documentTitle(), "Verbilo Help: Contents");
    EXPECT_FALSE(window->Browser()->toPlainText().isEmpty());
}

TEST_F(HelpTest, TheWindowTitleNamesTheHelpOnce)
{
    ShowHelp(nullptr);
    THelpWindow* window = THelpWindow::Find();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Verbilo Help: Contents");
    window->Browser()->setSource(QUrl("qrc:/help/drilling.html"));
    EXPECT_EQ(window->windowTitle(), "Verbilo Help: Drilling");
}

TEST_F(HelpTest, AskingAgainReusesTheWindowAtItsContents)
{
    ShowHelp(nullptr);
    THelpWindow* first = THelpWindow::Find();
    ASSERT_NE(first, nullptr);
    first->Browser()->setSource(QUrl("qrc:/help/keyboard.html"));
    ASSERT_EQ(first->Browser()->source(), QUrl("qrc:/help/keyboard.html"));

    ShowHelp(nullptr);
    EXPECT_EQ(THelpWindow::Find(), first);
    EXPECT_EQ(OpenHelpWindows(), 1);
    EXPECT_EQ(first->Browser()->source(), QUrl("qrc:/help/index.html"));
}

// F1 in the help asks for help with the help: the contents, as Alt+Home.
TEST_F(HelpTest, F1AndAltHomeGoToTheContents)
{
    ShowHelp(nullptr);
    THelpWindow* window = THelpWindow::Find();
    ASSERT_NE(window, nullptr);
    QAction* contents = nullptr;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == "Contents") contents = action;
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_Home), QKeySequence(Qt::Key_F1)}));
    EXPECT_EQ(contents->shortcutContext(), Qt::WindowShortcut);
    window->Browser()->setSource(QUrl("qrc:/help/keyboard.html"));
    contents->trigger();
    EXPECT_EQ(window->Browser()->source(), THelpWindow::ContentsPage);
}

TEST_F(HelpTest, EveryPageIsReachableFromTheContentsAndNoLinkIsBroken)
{
    ShowHelp(nullptr);
    QTextBrowser* browser = THelpWindow::Find()->Browser();

    QSet<QUrl> seen{THelpWindow::ContentsPage};
    QList<QUrl> queue{THelpWindow::ContentsPage};
    while (!queue.isEmpty()) {
        const QUrl page = queue.takeFirst();
        browser->setSource(page);
        ASSERT_EQ(browser->source(), page);
        EXPECT_FALSE(browser->documentTitle().isEmpty()) << page.toString().toStdString();
        for (const QUrl& link : LinksOf(browser)) {
            const std::string where = page.toString().toStdString() + " -> " + link.toString().toStdString();
            ASSERT_EQ(link.scheme(), "qrc") << where;
            const QUrl target = link.adjusted(QUrl::RemoveFragment);
            ASSERT_TRUE(QFile::exists(":" + target.path())) << where;
            if (!seen.contains(target)) {
                seen.insert(target);
                queue.append(target);
            }
        }
    }

    const QStringList pages = QDir(":/help").entryList({"*.html"});
    EXPECT_GE(pages.size(), 10);
    for (const QString& name : pages)
        EXPECT_TRUE(seen.contains(QUrl("qrc:/help/" + name))) << name.toStdString();
}

TEST_F(HelpTest, EveryPageLeadsBackToTheContents)
{
    ShowHelp(nullptr);
    QTextBrowser* browser = THelpWindow::Find()->Browser();
    for (const QString& name : QDir(":/help").entryList({"*.html"})) {
        if (name == "index.html") continue;
        browser->setSource(QUrl("qrc:/help/" + name));
        EXPECT_TRUE(LinksOf(browser).contains(THelpWindow::ContentsPage)) << name.toStdString();
    }
}

TEST_F(HelpTest, HelpFromADialogStaysUsableAndOutlivesTheDialog)
{
    QWidget owner;
    owner.show();
    auto* dialog = new QDialog(&owner);
    dialog->show();

    ShowHelp(dialog);
    THelpWindow* window = THelpWindow::Find();
    ASSERT_NE(window, nullptr);
    // Under a running modal dialog only the dialog's own windows take input.
    EXPECT_EQ(window->parentWidget(), dialog);
    EXPECT_TRUE(window->isWindow());

    dialog->hide();
    delete dialog;
    ASSERT_EQ(THelpWindow::Find(), window);
    EXPECT_EQ(window->parentWidget(), &owner);
    EXPECT_TRUE(window->isVisible());

    ShowHelp(nullptr);
    EXPECT_EQ(THelpWindow::Find(), window);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(OpenHelpWindows(), 1);
}

TEST_F(HelpTest, ClosingTheHelpWindowDoesNotEndTheProgram)
{
    ShowHelp(nullptr);
    THelpWindow* window = THelpWindow::Find();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(HelpTest, ScreenshotOfTheContentsPage)
{
    ShowHelp(nullptr);
    THelpWindow* window = THelpWindow::Find();
    ASSERT_NE(window, nullptr);
    const QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(VERBILO_BINARY_DIR "/screenshots");
    EXPECT_TRUE(shot.save(VERBILO_BINARY_DIR "/screenshots/help-window.png"));

    window->Browser()->setSource(QUrl("qrc:/help/drilling.html"));
    window->Browser()->verticalScrollBar()->setValue(window->Browser()->verticalScrollBar()->maximum() / 2);
    EXPECT_TRUE(window->grab().save(VERBILO_BINARY_DIR "/screenshots/help-drilling.png"));
}
