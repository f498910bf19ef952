#pragma once

// Every window of the program open at once, for the tests that look at all
// of them: the drill window over a table of two answer rows with its part of
// speech and transcription, one question judged (a right and a wrong row,
// the typed-answer line) on show, the statistics beside it,
// and the Options dialog with the Function Keys dialog over it.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "resources/controlids.h"
#include "tests/ui/uitest.h"

class TEveryWindowTest : public TDrillTest {
protected:
    // The question asked when the windows are open.
    static constexpr const char* Question = "Translate the noun party ['pa:ti]";

    void OpenDrill()
    {
        MakeFiles("WORD C(20); PART C(10); TRANSCRIPT C(20); T1 C(20); T2 C(20); LASTCHANGE D; COUNT N(2,0)",
                  {{{"party", "noun", "['pa:ti]", testsupport::Encode("вечеринка"),
                     testsupport::Encode("партия"), "", ""}}},
                  "", "[Ages]\nAges=2\nAge0=1:1\nAge1=3:7\n");
        Open();
        // A verdict on show: the first row right, the second wrong.
        Type(0, QStringLiteral("вечеринка"));
        Type(1, QStringLiteral("порт"));
        Key(1, Qt::Key_Return, Qt::ControlModifier);
        Window->CmStatistics();
        QCoreApplication::processEvents();
    }

    // Runs `visit` while the Options dialog and the Function Keys dialog
    // over it are open, then closes both with Cancel.
    void WithBothDialogs(const std::function<void()>& visit)
    {
        bool visited = false;
        bool funcsClicked = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QDialog* options = nullptr;
            QDialog* keys = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                if (dialog->windowTitle() == "Verbilo Options") options = dialog;
                if (dialog->windowTitle() == "Function Keys") keys = dialog;
            }
            if (!options) return;
            if (visited) {
                if (keys)
                    keys->reject();
                else
                    options->reject();
                return;
            }
            if (!keys) {
                // Clicked later, from the loop: the click runs a dialog of
                // its own, which must not wait inside this timer.
                if (!funcsClicked)
                    QMetaObject::invokeMethod(options->findChild<QPushButton*>(QString::number(Ids::Funcs)),
                                              "click", Qt::QueuedConnection);
                funcsClicked = true;
                return;
            }
            QCoreApplication::processEvents();
            visit();
            visited = true;
        });
        poll.start();
        Window->CmOptions();
        EXPECT_TRUE(visited);
    }

    // The program's windows on the screen now.
    static QList<QWidget*> ShownWindows()
    {
        QList<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) shown << w;
        return shown;
    }
};
