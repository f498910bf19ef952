#include "app/drillwindow/verbilodlg.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <stdexcept>

#include "app/drillwindow/answerboxaccessible.h"
#include "app/look/fonts.h"
#include "app/look/themecolours.h"
#include "app/help/help.h"
#include "app/runoptions.h"
#include "app/singledrill/singledrill.h"
#include "app/statistics/statisticswindow.h"
#include "app/drillwindow/firstpaint.h"
#include "app/editor/wordeditor.h"
#include "app/drillwindow/verbilostatic.h"
#include "app/look/zoom.h"
#include "database/dbfile.h"
#include "matching/verbilocombobox.h"
#include "resources/controlids.h"

TVerbiloDlg* CurrentDlg = nullptr;

namespace {

// Pixel layout of the window's client area.
constexpr int Margin = 20;
constexpr int RowPitch = 30;
constexpr int BoxRightGap = 130;
constexpr int RowButtonGap = 6;
constexpr int RowButtonWidth = 18;
constexpr int RowButtonHeight = 20;
constexpr int ButtonHeight = 22;
constexpr int BoxHeightLimit = 26;

// The Russian layout puts these letters on the keys of R, E, C, O, A, L, T
// and Z, so the window's keys work in both layouts.
constexpr int CyrillicKa = 0x041A;
constexpr int CyrillicU = 0x0423;
constexpr int CyrillicEs = 0x0421;
constexpr int CyrillicShcha = 0x0429;
constexpr int CyrillicEf = 0x0424;
constexpr int CyrillicDe = 0x0414;
constexpr int CyrillicIe = 0x0415;
constexpr int CyrillicYa = 0x042F;
constexpr int CyrillicEl = 0x041B;

// The widest digit of the font: counters are measured with it.
QChar widestDigit(const QFontMetrics& metrics)
{
    QChar widest = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest)) widest = QChar(d);
    return widest;
}

// What a status field shows beside its label.
enum class TFieldValue { Counter, Rate, Mark };

// The longest values each kind of field can show: a counter of five
// digits, the full rate, the widest of the three marks.
QStringList longestValues(const QFontMetrics& metrics, TFieldValue value)
{
    switch (value) {
    case TFieldValue::Rate: return {QStringLiteral("100")};
    case TFieldValue::Mark: return {QString(QChar(0x2714)), QString(QChar(0x2713)), QString(QChar(0x2718))};
    case TFieldValue::Counter: break;
    }
    return {QString(5, widestDigit(metrics))};
}

// A status field as wide as its longest possible text (`format` with its
// value) needs in the font in use, whatever face stands in for the program
// font.
QLabel* makeField(QWidget* fields, const QString& format, TFieldValue value)
{
    auto* field = new QLabel(fields);
    field->setFont(NormalFont());
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    int width = 0;
    for (const QString& text : longestValues(field->fontMetrics(), value)) {
        field->setText(format.arg(text));
        width = std::max(width, field->sizeHint().width());
    }
    field->clear();
    field->setMinimumWidth(width);
    fields->layout()->addWidget(field);
    return field;
}

}  // namespace

TVerbiloDlg::TVerbiloDlg(const TIniFile& iniFile, const std::string& table)
    : QMainWindow(nullptr), Options(iniFile), Host(Options)
{
    // For this run only: the settings file keeps its own until the Options
    // dialog, which shows this table, is accepted.
    if (!table.empty()) Options.DatabaseFile.Text = table;
    setWindowTitle(tr("Verbilo"));
    setFont(NormalFont());
    // The display, the status bar and the background behind the controls
    // in the program's colours: grey on a light desktop, the desktop's own
    // on a dark one.
    setPalette(ProgramColours().Window);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    Database = std::make_unique<TDBFile>(Options, Host);
    // Each answer box is read out by its row.
    QAccessible::installFactory(AnswerBoxAccessible);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    ReadyButton = new QPushButton(tr("&Ready"), client);
    RefuseButton = new QPushButton(tr("R&efuse"), client);
    ContinueButton = new QPushButton(tr("&Continue"), client);
    ReadyButton->setObjectName(QStringLiteral("ready"));
    RefuseButton->setObjectName(QStringLiteral("refuse"));
    ContinueButton->setObjectName(QStringLiteral("continue"));
    ContinueButton->setDefault(true);
    connect(ReadyButton, &QPushButton::clicked, this, [this] { EvCommand(Ids::Ready); });
    connect(RefuseButton, &QPushButton::clicked, this, [this] { EvCommand(Ids::Refuse); });
    connect(ContinueButton, &QPushButton::clicked, this, [this] { EvCommand(Ids::Continue); });

    Display = new TVerbiloStatic(client, Ids::Display, &Options);
    Display->SetCodePage(&Host.CodePage());
    Drill.SetTextForm(&Host.TextForm());

    QStatusBar* bar = statusBar();
    bar->setAccessibleName(tr("Status"));
    bar->setFont(NormalFont());
    bar->setSizeGripEnabled(false);
    // The six fields sit close together: the window is only as wide as its
    // widest translation needs.
    auto* fields = new QWidget(bar);
    auto* fieldsLayout = new QHBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->setSpacing(1);
    RightField = makeField(fields, tr("Right:%1"), TFieldValue::Counter);
    TotalField = makeField(fields, tr("Total:%1"), TFieldValue::Counter);
    RateField = makeField(fields, tr("Rate:%1%"), TFieldValue::Rate);
    CountField = makeField(fields, tr("Count:%1"), TFieldValue::Counter);
    AnswerField = makeField(fields, tr("Answer:%1"), TFieldValue::Mark);
    OrderField = makeField(fields, tr("Order:%1"), TFieldValue::Mark);
    fieldsLayout->addStretch(1);
    bar->addWidget(fields, 1);

    BuildMenu();
    BuildSpeech();

    RunClock.start();
    connect(&IdleTimer, &QTimer::timeout, this, [this] { Idle(); });
    IdleTimer.setInterval(0);
    // The idle work, and whatever else attaches to FirstPainted, waits until
    // the first question is on the screen.
    connect(this, &TVerbiloDlg::FirstPainted, this, [this] {
        if (!DedupDone) IdleTimer.start();
    });
    AfterFirstPaint(this, [this] {
        Painted = true;
        emit FirstPainted();
    });

    CurrentDlg = this;
    try {
        BuildRows();
    } catch (...) {
        CurrentDlg = nullptr;
        throw;
    }
    qApp->installEventFilter(this);
}

TVerbiloDlg::~TVerbiloDlg()
{
    qApp->removeEventFilter(this);
    IdleTimer.stop();
    DestroyRows();
    if (CurrentDlg == this) CurrentDlg = nullptr;
}

void TVerbiloDlg::BuildMenu()
{
    menuBar()->setAccessibleName(tr("Menu"));
    Menu = menuBar()->addMenu(tr("&Verbilo"));
    QAction* about = Menu->addAction(tr("&About..."), this, [this] { CmAbout(); });
    QAction* options = Menu->addAction(tr("&Options..."), this, [this] { CmOptions(); });
    LockItem = Menu->addAction(tr("&Lock"), this, [this] { CmLock(); });
    QAction* help = Menu->addAction(tr("&Help"), this, [this] { CmHelp(); });
    QAction* statistics = Menu->addAction(tr("S&tatistics..."), this, [this] { CmStatistics(); });
    UndoItem = Menu->addAction(tr("&Undo Answer"), this, [this] { EvCommand(Ids::UndoAnswer); });
    UndoItem->setEnabled(false);
    SpeakItem = Menu->addAction(tr("S&peak"), this, [this] { CmSpeak(); });
    // The Speak item's tooltip says why it cannot be chosen.
    Menu->setToolTipsVisible(true);
    QAction* editor = Menu->addAction(tr("Word &Editor..."), this, [this] { RunCommand(Ids::WordEditor); });
    EditThisWordItem =
        Menu->addAction(tr("Edit This &Word..."), this, [this] { RunCommand(Ids::EditThisWord); });
    EditThisWordItem->setEnabled(false);
    Menu->addAction(tr("&New Table..."), this, [this] { RunCommand(Ids::NewTable); });
    Menu->addSeparator();
    QAction* zoomIn = Menu->addAction(tr("Zoom &In"), this, [this] { RunCommand(CmZoomIn); });
    QAction* zoomOut = Menu->addAction(tr("Zoom &Out"), this, [this] { RunCommand(CmZoomOut); });
    QAction* actualSize = Menu->addAction(tr("&Actual Size"), this, [this] { RunCommand(CmActualSize); });
    Menu->addSeparator();
    Menu->addAction(tr("&Close"), this, [this] { close(); });

    // These commands belong to the menu, not to the drill, so a locked
    // window still obeys them (and can be unlocked); Undo Answer is the
    // drill's and goes through EvCommand. Their keys are taken with the
    // drill's (TakeWindowKey); the menu shows the first of each.
    const struct {
        QAction* action;
        QKeySequence key;
    } shown[] = {{about, QKeySequence(Qt::CTRL | Qt::Key_A)},
                 {options, QKeySequence(Qt::CTRL | Qt::Key_O)},
                 {LockItem, QKeySequence(Qt::CTRL | Qt::Key_L)},
                 {help, QKeySequence(Qt::Key_F1)},
                 {statistics, QKeySequence(Qt::CTRL | Qt::Key_T)},
                 {UndoItem, QKeySequence(Qt::CTRL | Qt::Key_Z)},
                 {SpeakItem, QKeySequence(Qt::CTRL | Qt::Key_K)},

                 {editor, QKeySequence(Qt::Key_F12)},
                 {EditThisWordItem, QKeySequence(Qt::SHIFT | Qt::Key_F12)},
                 {zoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
                 {zoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                 {actualSize, QKeySequence(Qt::CTRL | Qt::Key_0)}};
    for (const auto& item : shown) {
        item.action->setShortcut(item.key);
        item.action->setShortcutVisibleInContextMenu(true);
        item.action->setShortcutContext(Qt::WindowShortcut);
    }
}

unsigned TVerbiloDlg::KeyCommand(const QKeyEvent* key, bool inList)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const int pressed = key->key();
    const bool enter = pressed == Qt::Key_Return || pressed == Qt::Key_Enter;
    if (modifiers == Qt::NoModifier) {
        if (pressed == Qt::Key_F1) return Ids::Help;
        if (pressed == Qt::Key_F12) return Ids::WordEditor;
        // Enter in an open list picks the highlighted item.
        return enter && !inList ? Ids::Continue : 0;
    }
    if (const unsigned zoom = ZoomKeyCommand(key)) return zoom;
    if (modifiers == Qt::ShiftModifier) return pressed == Qt::Key_F12 ? Ids::EditThisWord : 0;
    const bool ctrl = modifiers == Qt::ControlModifier;
    if (!ctrl && modifiers != Qt::AltModifier) return 0;
    if (enter) return Ids::Ready;
    if (pressed == Qt::Key_Slash) return Ids::CheckFocusedRow;
    // Each command has one Latin letter and the Cyrillic letter of the same
    // key; both mean the command once, whichever layout is active.
    const struct {
        int latin;
        int cyrillic;
        unsigned command;
        bool withCtrl;
    } letters[] = {
        {Qt::Key_R, CyrillicKa, Ids::Ready, true},      {Qt::Key_E, CyrillicU, Ids::Refuse, true},
        {Qt::Key_C, CyrillicEs, Ids::Continue, false},  {Qt::Key_O, CyrillicShcha, Ids::Options, true},
        {Qt::Key_A, CyrillicEf, Ids::About, true},      {Qt::Key_L, CyrillicDe, Ids::Lock, true},
        {Qt::Key_T, CyrillicIe, Ids::Statistics, true}, {Qt::Key_Z, CyrillicYa, Ids::UndoAnswer, true},
        {Qt::Key_K, CyrillicEl, Ids::Speak, true},
    };
    for (const auto& letter : letters)
        if ((pressed == letter.latin || pressed == letter.cyrillic) && (!ctrl || letter.withCtrl))
            return letter.command;
    return 0;
}

void TVerbiloDlg::RunCommand(unsigned command)
{
    switch (command) {
    case Ids::About: CmAbout(); break;
    case Ids::Options: CmOptions(); break;
    case Ids::Lock: CmLock(); break;
    case Ids::Help: CmHelp(); break;
    case Ids::Statistics: CmStatistics(); break;
    case Ids::WordEditor: CmWordEditor(); break;
    case Ids::EditThisWord: CmEditThisWord(); break;
    case Ids::NewTable: CmNewTable(); break;
    case Ids::Speak: CmSpeak(); break;
    case CmZoomIn: StepZoom(Options.IniFile, +1); break;
    case CmZoomOut: StepZoom(Options.IniFile, -1); break;
    case CmActualSize: StepZoom(Options.IniFile, 0); break;
    default: EvCommand(command); break;
    }
}

bool TVerbiloDlg::TakeWindowKey(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    // The window's own widgets, and the open list of one of its boxes;
    // never a dialog or a menu it owns.
    QWidget* top = widget->window();
    TVerbiloComboBox* listOwner = nullptr;
    if (top != this) {
        if (top->windowType() != Qt::Popup || qobject_cast<QMenu*>(top)) return false;
        for (TVerbiloComboBox* box : Boxes)
            if (top->parentWidget() == box) listOwner = box;
        if (!listOwner) return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const unsigned command = KeyCommand(key, listOwner != nullptr);
    if (command == 0) return false;
    // While a question is open, Ctrl+Z is the edit field's own undo.
    if (command == Ids::UndoAnswer && Answering) return false;
    // Taken here, the key never reaches the shortcut map, where a Cyrillic
    // letter also matches its Latin one (and a button's mnemonic) and so
    // would be ambiguous.
    if (event->type() == QEvent::ShortcutOverride) {
        key->accept();
        return true;
    }
    if (listOwner) listOwner->hidePopup();
    RunCommand(command);
    return true;
}

void TVerbiloDlg::BuildRows()
{
    if (!Database || !Database->IsOpen()) throw std::runtime_error("");
    RowCount = Database->TranslationCount();
    Drill.StartRows(RowCount);
    BoxesCreated = 0;
    Display->ComputeHeight();
    QWidget* client = centralWidget();
    for (unsigned k = 0; k < RowCount; ++k) {
        auto* box = new TVerbiloComboBox(client, Ids::Box + static_cast<int>(k), *this);
        auto* button = new QPushButton(QStringLiteral("?"), client);
        button->setObjectName(QStringLiteral("row%1").arg(k));
        // Not a tab stop: Tab goes from box to box.
        button->setFocusPolicy(Qt::ClickFocus);
        button->setFont(NormalFont());
        connect(button, &QPushButton::clicked, this, [this, k] { EvCommand(Ids::RowButton + k); });
        // A screen reader names each row; the "?" alone says nothing.
        const QString answer = tr("Answer %1 of %2").arg(k + 1).arg(RowCount);
        box->setAccessibleName(answer);
        if (box->lineEdit()) box->lineEdit()->setAccessibleName(answer);
        button->setAccessibleName(tr("Judge answer %1").arg(k + 1));
        Boxes.push_back(box);
        RowButtons.push_back(button);
    }
    Typed.Build(client, RowCount, Options.ShowTypedAnswer != 0);
    // Tab goes through the boxes in row order after the three buttons.
    for (unsigned k = 1; k < RowCount; ++k) setTabOrder(Boxes[k - 1], Boxes[k]);
    LayOut();
    for (unsigned k = 0; k < RowCount; ++k) {
        Boxes[k]->SetupWindow();
        Boxes[k]->show();
        RowButtons[k]->show();
    }
}

void TVerbiloDlg::DestroyRows()
{
    for (TVerbiloComboBox* box : Boxes) delete box;
    for (QPushButton* button : RowButtons) delete button;
    Typed.Destroy();
    Boxes.clear();
    RowButtons.clear();
    Drill.StartRows(0);
    RowCount = 0;
    Database.reset();
}

int TVerbiloDlg::ButtonTextOverflow() const
{
    const int place = BoxRightGap - RowButtonGap - RowButtonWidth - 2 * Margin;
    int overflow = 0;
    for (const QPushButton* button : {ReadyButton, RefuseButton, ContinueButton}) {
        const QStyle* style = button->style();
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const int text = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&'));
        overflow = std::max(overflow, text + 2 * (frame + margin) - place);
    }
    return overflow;
}

void TVerbiloDlg::LayOut()
{
    // The widest translation sets the width, unless the status fields need
    // more with the font in use. The buttons' column grows by what their
    // texts lack, beside boxes as wide as ever.
    const int buttonsExtra = ButtonTextOverflow();
    const int width =
        std::max(static_cast<int>(Database ? Database->WidestTranslation() : 0) + 181 + buttonsExtra,
                 statusBar()->minimumSizeHint().width());
    const int displayHeight = Display->ComputeHeight();
    Display->setGeometry(Margin, Margin, width - 2 * Margin, displayHeight);
    const int rowsTop = Margin + displayHeight;
    for (unsigned k = 0; k < RowCount; ++k) {
        TVerbiloComboBox* box = Boxes[k];
        const int top = rowsTop + 5 + RowPitch * static_cast<int>(box->Row);
        const int boxRight = width - BoxRightGap - buttonsExtra;
        box->setGeometry(Margin, top, boxRight - Margin, std::min(box->sizeHint().height(), BoxHeightLimit));
        RowButtons[k]->setGeometry(boxRight + RowButtonGap, top, RowButtonWidth, RowButtonHeight);
    }
    const int buttonsLeft = width - BoxRightGap - buttonsExtra + RowButtonGap + RowButtonWidth + Margin;
    const int buttonsWidth = width - Margin - buttonsLeft;
    ReadyButton->setGeometry(buttonsLeft, rowsTop + 4, buttonsWidth, ButtonHeight);
    RefuseButton->setGeometry(buttonsLeft, rowsTop + 4 + RowPitch, buttonsWidth, ButtonHeight);
    ContinueButton->setGeometry(buttonsLeft, rowsTop + 4 + 2 * RowPitch, buttonsWidth, ButtonHeight);

    // The typed answers: one line per row under the last row, as wide as
    // the boxes beside the buttons and as the window below them, so that
    // they cover neither a translation nor a button.
    const int typedTop = rowsTop + RowPitch * static_cast<int>(RowCount) + 2;
    Typed.Place(Margin, typedTop, width - BoxRightGap - buttonsExtra - Margin,
                ContinueButton->geometry().bottom() + 2, width - 2 * Margin);

    // The client area: the rows (room for three at least), the display, the
    // status bar and 35 pixels of margins, and the typed answers' lines
    // where they reach below. The menu bar stands for the system menu,
    // which lies outside the client area.
    const int statusHeight = statusBar()->sizeHint().height();
    const int clientHeight =
        std::max({std::max<int>(static_cast<int>(RowCount), 3) * RowPitch + displayHeight + 35,
                  Typed.ReservedHeight() > 0 ? typedTop + Typed.ReservedHeight() + 6 : 0});
    centralWidget()->setFixedSize(width, clientHeight - 0);
    statusBar()->setFixedHeight(statusHeight);
    setFixedSize(width, menuBar()->sizeHint().height() + clientHeight + statusHeight);
}

void TVerbiloDlg::SetupWindow()
{
    for (QPushButton* button : {ReadyButton, RefuseButton, ContinueButton}) button->setFont(NormalFont());
    PlaceWindow();
    // The idle work begins once the question has been painted; a timer of
    // no delay started now would run before the window is even exposed.
    if (!DedupDone && Painted) IdleTimer.start();
}

bool TVerbiloDlg::ClaimTable()
{
    if (!SingleDrill) SingleDrill = std::make_unique<TSingleDrill>(this);
    return !Database || SingleDrill->Claim(Database->File());
}

void TVerbiloDlg::PlaceWindow()
{
    for (QPushButton* button : RowButtons) button->setFont(NormalFont());
    LayOut();
    // The saved place is used as it is, also off the screen. It is the
    // frame's top-left corner: the window system is asked to put the frame
    // there, so that a window manager's title bar does not shift the window
    // at every start.
    const QPoint place(Options.TopLeft.x, Options.TopLeft.y);
    if (windowHandle())
        windowHandle()->setFramePosition(place);
    else
        move(place);
    // When nothing is due the game is over before it begins: the message
    // then stands alone, not over a window without a question.
    if (!isVisible() && Database->DueCount() > 0) show();
    NextQuestion();
}

void TVerbiloDlg::SaveTopLeft()
{
    const QPoint frame = frameGeometry().topLeft();
    Options.TopLeft = TPoint{frame.x(), frame.y()};
    Options.TopLeftEntry.Write();
}

void TVerbiloDlg::changeEvent(QEvent* event)
{
    // The desktop's new colours reach the window as a change of the colours
    // it inherits; setting its own is a change too, and then a no-op.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) {
        const QPalette wanted = ProgramColours().Window;
        if (palette() != wanted) setPalette(wanted);
    }
    QMainWindow::changeEvent(event);
}

void TVerbiloDlg::closeEvent(QCloseEvent* event)
{
    SaveTopLeft();
    IdleTimer.stop();
    // The statistics belong to the drill and go with it.
    if (Statistics) Statistics->close();
    if (Editor) Editor->close();
    event->accept();
}

void TVerbiloDlg::contextMenuEvent(QContextMenuEvent* event) { Menu->exec(event->globalPos()); }

void TVerbiloDlg::CmAbout()
{
    QMessageBox box(QMessageBox::NoIcon, tr("About Verbilo"),
                    tr("Verbilo\n"
                       "A vocabulary drill\n"
                       "Version 1.0\n"
                       "The Verbilo developers\n"
                       "Problems and ideas: see \"Reporting problems\"\n"
                       "in the README of the project"),
                    QMessageBox::Ok, this);
    box.exec();
}

void TVerbiloDlg::CmOptions()
{
    if (RunOptions(this, Options) != 1) return;
    Reopened.reset();
    RebuildWindow();
}

void TVerbiloDlg::RebuildWindow()
{
    setUpdatesEnabled(false);
    SaveTopLeft();
    Undo.Forget();
    std::unique_ptr<TDBFile> reopened = std::move(Reopened);
    DestroyRows();
    Database = reopened ? std::move(reopened) : std::make_unique<TDBFile>(Options, Host);
    try {
        BuildRows();
    } catch (...) {
        // No table opened: the program ends as it does at start.
        setUpdatesEnabled(true);
        hide();
        QCoreApplication::exit(1);
        return;
    }
    // The table moved over to is drilled elsewhere on this machine: that
    // drill has come to the front, and this one ends.
    if (SingleDrill && !SingleDrill->Claim(Database->File())) {
        setUpdatesEnabled(true);
        hide();
        QCoreApplication::exit(0);
        return;
    }
    Answering = 0;
    DedupDone = 0;
    // The counters start again with the new rows.
    ShowCounters();
    PlaceWindow();
    setUpdatesEnabled(true);
    IdleCount = 0;
    IdleTimer.start();
}

void TVerbiloDlg::CmLock()
{
    Locked = !Locked;
    UpdateUndoItem();
    LockItem->setText(Locked ? tr("Un&lock") : tr("&Lock"));
}

void TVerbiloDlg::CmHelp() { ShowHelp(this); }

bool TVerbiloDlg::IdleAction(unsigned idleCount)
{
    if (DedupDone) return false;
    // The first idle moment after the window shows collects the answers.
    if (Database) Database->CollectAnswerList();
    if (idleCount > 5000 && Database) DedupDone = Database->RemoveDuplicatesStep();
    return !DedupDone;
}

void TVerbiloDlg::Idle()
{
    if (!IdleAction(++IdleCount)) IdleTimer.stop();
}

bool TVerbiloDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (TakeWindowKey(watched, event)) {
        IdleCount = 0;
        return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // Idle time counts from the last thing the user did.
        IdleCount = 0;
        break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

const TAnswerList& TVerbiloDlg::Answers()
{
    Database->CollectAnswerList();
    return Database->AnswerList();
}

const QFont& TVerbiloDlg::BoxFont(bool bold) const { return bold ? BoldFont() : NormalFont(); }

std::vector<QLineEdit*> TVerbiloDlg::Edits() const
{
    std::vector<QLineEdit*> edits;
    for (TVerbiloComboBox* box : Boxes) edits.push_back(box->lineEdit());
    return edits;
}

std::vector<QString> TVerbiloDlg::ShownTexts() const
{
    std::vector<QString> texts;
    for (TVerbiloComboBox* box : Boxes) texts.push_back(box->currentText());
    return texts;
}

void TVerbiloDlg::NoteJudged(const std::vector<unsigned>& rows, const std::vector<QString>& typed)
{
    for (const unsigned k : rows) {
        if (k >= RowCount || k >= typed.size() || k >= Drill.Boxes().size()) continue;
        const bool wrong = Drill.Boxes()[k].Look == TBoxLook::Wrong;
        const std::string& translation = Drill.Translations()[k];
        Typed.Judged(k, Boxes[k]->lineEdit(), typed[k],
                     QString::fromStdString(Host.CodePage().ToUtf8(translation)), wrong);
    }
}

const TKeys& TVerbiloDlg::EntryKeys() const { return Options.KeyLookup(Database ? Database->Count() : 0); }
