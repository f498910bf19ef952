#pragma once

// Helpers of the widget tests: a drill window over a table made by
// python3-dbf, and a watcher that answers message boxes.

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/drillwindow/verbilodlg.h"
#include "database/dbfile.h"
#include "matching/verbilocombobox.h"
#include "options/inifile.h"
#include "tests/support/dbfixture.h"

// Answers every message box that opens while it lives with OK, and keeps
// what each one said.
class TMessageWatcher {
public:
    struct TSeen {
        QString Caption;
        QString Text;
        QMessageBox::Icon Icon;
        // Whether the window that owns the box was on the screen, and its
        // width.
        bool OwnerShown;
        int OwnerWidth;
    };

    TMessageWatcher()
    {
        Timer.setInterval(10);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                const QWidget* owner = box->parentWidget();
                Seen.push_back({box->windowTitle(), box->text(), box->icon(), owner && owner->isVisible(),
                                owner ? owner->width() : 0});
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
            }
        });
        Timer.start();
    }

    std::vector<TSeen> Seen;

private:
    QTimer Timer;
};

// Answers every Options dialog that opens while it lives with Cancel (its
// Escape), or with OK when asked to, and counts them.
class TOptionsCanceller {
public:
    explicit TOptionsCanceller(bool accept = false)
    {
        Timer.setInterval(10);
        QObject::connect(&Timer, &QTimer::timeout, [this, accept] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(w);
                if (!dialog || !dialog->isVisible() || dialog->windowTitle() != "Verbilo Options") continue;
                ++Seen;
                // OK is the button with id 1.
                if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("1")); accept && ok)
                    ok->click();
                else
                    dialog->reject();
            }
        });
        Timer.start();
    }

    int Seen = 0;

private:
    QTimer Timer;
};

// A table, a settings file naming it, and the drill window over both.
class TDrillTest : public ::testing::Test {
protected:
    static constexpr const char* OneField = "WORD C(20); T1 C(20); LASTCHANGE D; COUNT N(2,0)";
    static constexpr const char* TwoFields = "WORD C(20); T1 C(20); T2 C(20); LASTCHANGE D; COUNT N(2,0)";

    // Makes the table and the settings file; extra lines go into the file
    // after the [Database] section (e.g. "[Keys]\nKeys=1\nKey0=...").
    void MakeFiles(const std::string& fields, const std::vector<testsupport::TRow>& rows,
                   const std::string& databaseLines = "", const std::string& extraSections = "",
                   const std::string& codepage = "cp1251")
    {
        testsupport::MakeTable(Table, fields, rows, codepage);
        testsupport::WriteTextFile(Ini, "[Database]\nFile Name=" + Table + "\nTopLeft Point=(40,50)\n" +
                                            databaseLines + extraSections);
    }

    // The window as the program builds it, shown, with its first question.
    TVerbiloDlg& Open()
    {
        Window = std::make_unique<TVerbiloDlg>(IniFile);
        Window->SetupWindow();
        if (Window->isVisible()) {
            Window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        }
        return *Window;
    }

    TVerbiloComboBox& Box(unsigned k) { return *Window->Boxes.at(k); }
    QLineEdit& Edit(unsigned k) { return *Box(k).lineEdit(); }
    // What the box shows, as the user reads it.
    std::string Shown(unsigned k) { return Box(k).currentText().toStdString(); }
    std::vector<std::string> ListItems(unsigned k)
    {
        std::vector<std::string> items;
        for (int i = 0; i < Box(k).count(); ++i) items.push_back(Box(k).itemText(i).toStdString());
        return items;
    }
    // Keys go where the window system sends them: to the box, which holds
    // the focus for its edit field, or to its list while that is open.
    QWidget* Target(unsigned k)
    {
        return Box(k).ListShown() ? static_cast<QWidget*>(Box(k).view()) : &Box(k);
    }
    void Type(unsigned k, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(Target(k), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, Target(k), Qt::Key(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
        }
    }
    void Key(unsigned k, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Target(k), key, modifiers);
    }
    // A letter key of the Russian layout, with modifiers.
    void Letter(unsigned k, QChar letter, Qt::KeyboardModifiers modifiers)
    {
        QTest::sendKeyEvent(QTest::Click, Target(k), Qt::Key(letter.toUpper().unicode()), QString(letter),
                            modifiers);
    }
    bool Focused(unsigned k)
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus == &Box(k) || focus == &Edit(k);
    }
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    testsupport::TTempDir Dir;
    std::string Table = Dir.File("words.dbf");
    std::string Ini = Dir.File("verbilo.ini");
    TIniFile IniFile{Ini};
    std::unique_ptr<TVerbiloDlg> Window;
};
