// The Russian interface: every text the drill window, both dialogs, the
// statistics and help windows and the message boxes show is translated.
// The windows are built once in English and once with the Russian
// translation installed, as the program installs it; a text shown alike in
// both (a text never marked for translation, or one the translation lacks)
// is reported. Names and symbols are the same in every language.

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include "app/drillwindow/nearlyrighthint.h"
#include "app/drillwindow/verbilohost.h"
#include "app/drillwindow/verbilostatic.h"
#include "app/help/help.h"
#include "app/help/helpwindow.h"
#include "app/language/interfacelanguage.h"
#include "app/runoptions.h"
#include "app/statistics/statisticswindow.h"
#include "dialogs/keysdialog.h"
#include "dialogs/verbilooptions.h"
#include "tests/ui/uitest.h"

namespace {

// Every text a person reads on the window and its children: titles, labels,
// buttons, group boxes, menus and their items. (The nearly-right hint, a
// tooltip shown only over a nearly right answer, is added where the window's
// texts are collected, from the function the window shows it by.)
QStringList TextsOf(const QWidget& top)
{
    QStringList texts{top.windowTitle()};
    for (const QWidget* widget : top.findChildren<QWidget*>()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
        if (const auto* group = qobject_cast<const QGroupBox*>(widget)) texts << group->title();
        if (const auto* menu = qobject_cast<const QMenu*>(widget)) texts << menu->title();
    }
    for (const QAction* action : top.findChildren<QAction*>()) texts << action->text();
    return texts;
}

// The words a text holds in Latin letters; a text of figures and symbols
// alone has none.
bool HasWords(const QString& text) { return text.contains(QRegularExpression("[A-Za-z]{2,}")); }

class RussianWindows : public TDrillTest {
protected:
    // The texts of every window, the drill window after a wrong answer (its
    // status fields and the typed-answer line filled in).
    QStringList AllTexts()
    {
        MakeFiles("WORD C(20); PART C(10); T1 C(20); T2 C(20); LASTCHANGE D; COUNT N(2,0)",
                  {{{"Hund", "noun", "dog", "hound", "", " 0"}}});
        TVerbiloDlg& window = Open();
        Type(0, "dgo");
        Key(0, Qt::Key_Return, Qt::ControlModifier);
        QStringList texts = TextsOf(window);
        texts << NearlyRightHint();
        LeadIns << window.Display->LeadIn();

        TOptions options(IniFile);
        {
            TVerbiloOptions dialog(nullptr, options, DialogServices());
            texts << TextsOf(dialog);
            TKeysDialog keys(nullptr, &dialog.KeysOption, DialogServices());
            texts << TextsOf(keys);
        }
        TStatisticsWindow statistics(nullptr);
        texts << TextsOf(statistics);
        THelpWindow help;
        texts << TextsOf(help);

        // The message boxes: the table's own messages and the end of the game.
        TMessageWatcher messages;
        TVerbiloHost(options).ShowProblem(CannotOpenMessage);
        Window.reset();
        MakeFiles(OneField, {{{"Katze", "cat", "", " 1"}}}, "Maximum Count=1\n");
        Open();
        for (const auto& seen : messages.Seen) texts << seen.Caption << seen.Text;
        Window.reset();
        return texts;
    }

    QStringList LeadIns;
};

TEST_F(RussianWindows, ShowNoTextOfTheEnglishInterface)
{
    const QStringList english = AllTexts();
    ASSERT_TRUE(english.contains("Verbilo Options"));
    ASSERT_TRUE(english.contains("You won!\nCongratulations!"));
    ASSERT_TRUE(InstallTranslators(*qApp, TInterfaceLanguage::Russian));
    const QStringList russian = AllTexts();

    // The program's name, its menu, and Qt's names of keys.
    const QSet<QString> same{"Verbilo", "&Verbilo"};
    const QSet<QString> englishTexts(english.begin(), english.end());
    for (const QString& text : russian)
        if (HasWords(text) && englishTexts.contains(text) && !same.contains(text))
            ADD_FAILURE() << "not translated: " << text.toStdString();
    EXPECT_TRUE(russian.contains("Настройки Verbilo"));
    EXPECT_TRUE(russian.contains("Вы победили!\nПоздравляем!"));
    EXPECT_TRUE(russian.contains("Не удаётся открыть файл базы данных.\nУкажите правильный путь."));
    // The question's lead-in keeps the table's part of speech.
    EXPECT_EQ(LeadIns, QStringList({"Translate the noun ", "Переведите noun "}));
}

// The help in Russian: its own contents page, every English page there in
// Russian, each reached from the contents and leading back to them, no link
// into the English pages or nowhere.
TEST(RussianHelp, EveryPageIsTranslatedReachedAndLeadsBack)
{
    ASSERT_TRUE(InstallTranslators(*qApp, TInterfaceLanguage::Russian));
    const QUrl contents = THelpWindow::Contents();
    ASSERT_EQ(contents, QUrl("qrc:/help/ru/index.html"));
    ShowHelp(nullptr);
    THelpWindow* window = THelpWindow::Find();
    ASSERT_NE(window, nullptr);
    QTextBrowser* browser = window->Browser();
    EXPECT_EQ(browser->source(), contents);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Справка Verbilo: Содержание"));

    const auto links = [browser] {
        QList<QUrl> found;
        for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isAnchor() && !format.anchorHref().isEmpty())
                    found.append(browser->source().resolved(QUrl(format.anchorHref())));
            }
        return found;
    };
    QSet<QUrl> seen{contents};
    QList<QUrl> queue{contents};
    while (!queue.isEmpty()) {
        const QUrl page = queue.takeFirst();
        browser->setSource(page);
        const std::string name = page.toString().toStdString();
        // Every page is in Russian and names its title.
        EXPECT_TRUE(browser->toPlainText().contains(QRegularExpression("[а-яё]{4,}"))) << name;
        EXPECT_FALSE(browser->documentTitle().isEmpty()) << name;
        if (page != contents) {
            EXPECT_TRUE(links().contains(contents)) << name;
        }
        for (const QUrl& link : links()) {
            const QUrl target = link.adjusted(QUrl::RemoveFragment);
            ASSERT_TRUE(target.path().startsWith("/help/ru/"))
                << name << " -> " << link.toString().toStdString();
            ASSERT_TRUE(QFile::exists(":" + target.path()))
                << name << " -> " << link.toString().toStdString();
            if (!seen.contains(target)) {
                seen.insert(target);
                queue.append(target);
            }
        }
    }
    const QStringList english = QDir(":/help").entryList({"*.html"});
    EXPECT_EQ(QDir(":/help/ru").entryList({"*.html"}), english);
    for (const QString& page : english)
        EXPECT_TRUE(seen.contains(QUrl("qrc:/help/ru/" + page))) << page.toStdString();
    delete window;
}

}  // namespace
