#include "app/help/helpwindow.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QTextBrowser>
#include <QToolBar>

// The pages are compiled into a static library, whose resource initialiser
// the linker would drop unless something refers to it.
static void RegisterHelpPages()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)registered;
}

const QUrl THelpWindow::ContentsPage{QStringLiteral("qrc:/help/index.html")};

QUrl THelpWindow::Contents()
{
    return QUrl(tr("qrc:/help/index.html", "the help's contents page in this language"));
}

THelpWindow::THelpWindow() : QMainWindow(nullptr, Qt::Window)
{
    RegisterHelpPages();
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the drill window ends the program even while help is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("VerbiloHelp"));
    setWindowTitle(tr("Verbilo Help"));

    View = new QTextBrowser(this);
    View->setOpenExternalLinks(false);
    setCentralWidget(View);

    QToolBar* bar = addToolBar(tr("Navigation"));
    bar->setMovable(false);
    QAction* contents = bar->addAction(tr("Contents"), this, [this] { View->setSource(Contents()); });
    // F1 here asks for help with the help: its contents page.
    contents->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Home), QKeySequence(Qt::Key_F1)});
    QAction* back = bar->addAction(tr("Back"), View, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    QAction* forward = bar->addAction(tr("Forward"), View, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(View, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(View, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    QAction* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    connect(View, &QTextBrowser::sourceChanged, this, [this] {
        // A page whose own title already names the help keeps it as it is.
        // A page not (yet) translated names it in English.
        const QString title = View->documentTitle();
        const QString prefix = tr("Verbilo Help");
        const QString english = QStringLiteral("Verbilo Help");
        if (title.isEmpty() || title == prefix || title == english)
            setWindowTitle(prefix);
        else if (title.startsWith(prefix + u':') || title.startsWith(english + u':'))
            setWindowTitle(title);
        else
            setWindowTitle(tr("Verbilo Help: %1").arg(title));
    });

    resize(640, 560);
}

THelpWindow* THelpWindow::Find()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<THelpWindow*>(widget)) return help;
    return nullptr;
}

void THelpWindow::AttachTo(QWidget* requester) { MoveUnder(requester ? requester->window() : nullptr); }

void THelpWindow::MoveUnder(QWidget* owner)
{
    if (owner == this) return;
    if (Owner) Owner->removeEventFilter(this);
    Owner = owner;
    if (owner) owner->installEventFilter(this);
    if (parentWidget() == owner) return;
    // Reparenting hides a window; keep where the user put it.
    const bool wasVisible = isVisible();
    const QRect place = geometry();
    setParent(owner, Qt::Window);
    if (wasVisible) {
        setGeometry(place);
        show();
    }
}

void THelpWindow::ShowContents()
{
    View->setSource(Contents());
    View->clearHistory();
    show();
    raise();
    activateWindow();
}

bool THelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A dialog that closes is hidden first and destroyed later, and it would
    // take its own windows with it.
    if (watched == Owner && event->type() == QEvent::Hide && !Owner->isVisible()) {
        QWidget* next = Owner->parentWidget() ? Owner->parentWidget()->window() : nullptr;
        MoveUnder(next);
    }
    return QMainWindow::eventFilter(watched, event);
}
