#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QUrl>

class QTextBrowser;

// The program's help viewer: the bundled HTML pages in a text browser with
// Contents, Back and Forward. There is at most one; asking for help again
// brings the open one forward at its contents page.
class THelpWindow : public QMainWindow {
    Q_OBJECT
public:
    // The contents page of the English help.
    static const QUrl ContentsPage;
    // The contents page in the interface's language: its translation names
    // the folder of the translated pages.
    static QUrl Contents();

    THelpWindow();

    // The help window that is open now, if any.
    static THelpWindow* Find();

    // Keeps the window usable beside the window that asked for help: while a
    // modal dialog runs, only that dialog and its own windows take input, so
    // the help window moves under the dialog, and back to the dialog's owner
    // once the dialog is gone.
    void AttachTo(QWidget* requester);

    // Shows the contents page and brings the window forward.
    void ShowContents();

    QTextBrowser* Browser() const { return View; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveUnder(QWidget* owner);

    QTextBrowser* View;
    QPointer<QWidget> Owner;
};
