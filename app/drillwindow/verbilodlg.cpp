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
#include "app/drillwindow/keyboardstate.h"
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

// The longest a claimed table goes without its socket (milliseconds).
constexpr int SocketDelayLimit = 1000;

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
enum class TFieldValue { Counter, Rate, Mark, Fixed };

// The longest values each kind of field can show: a counter of five
// digits, the full rate, the widest of the three marks.
QStringList longestValues(const QFontMetrics& metrics, TFieldValue value)
{
    switch (value) {
    case TFieldValue::Rate: return {QStringLiteral("100")};
    case TFieldValue::Mark: return {QString(QChar(0x2714)), QString(QChar(0x2713)), QString(QChar(0x2718))};
    case TFieldValue::Fixed: return {QString()};
    case TFieldValue::Counter: break;
    }
    return {QString(5, widestDigit(metrics))};
}

// A status field as wide as its longest possible text (its format with its
// value) needs in the font in use, whatever face stands in for the program
// font; measured anew at every zoom.
void sizeField(QLabel* field)
{
    field->setFont(NormalFont());
    const QString shown = field->text();
    // A label's size hint is never below its minimum size.
    field->setMinimumWidth(0);
    int width = 0;
    const QString format = field->property("format").toString();
    const auto value = static_cast<TFieldValue>(field->property("value").toInt());
    for (const QString& text : longestValues(field->fontMetrics(), value)) {
        field->setText(value == TFieldValue::Fixed ? format : format.arg(text));
        width = std::max(width, field->sizeHint().width());
    }
    field->setText(shown);
    field->setMinimumWidth(width);
}

QLabel* makeField(QWidget* fields, const QString& format, TFieldValue value)
{
    auto* field = new QLabel(fields);
    field->setProperty("format", format);
    field->setProperty("value", static_cast<int>(value));
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sizeField(field);
    fields->layout()->addWidget(field);
    return field;
}

}  // namespace

TVerbiloDlg::TVerbiloDlg(const TIniFile& iniFile, const std::string& table, TDBClock clock)
    : QMainWindow(nullptr), Options(iniFile), Host(Options), Clock(std::move(clock))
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

    Database = std::make_unique<TDBFile>(Options, Host, Clock);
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
    // The Caps Lock indicator at the right end: answers are compared with
    // their letter case, so a learner must see when every letter comes out
    // as a capital. Its room is kept, so that the window keeps its width.
    CapsField = makeField(fields, tr("CAPS"), TFieldValue::Fixed);
    CapsField->setObjectName(QStringLiteral("caps"));
    bar->addWidget(fields, 1);
    // What the bar needs beside its fields: its frame and margins, which
    // stay as the style has them at any zoom.
    StatusFrame = 0;
    StatusFrame = bar->minimumSizeHint().width() - StatusWidth();
    StatusFrameHeight = bar->sizeHint().height() - RightField->sizeHint().height();
    SlashKey = SlashKeyCode();
    // The lock may change in another window, so the state is looked at
    // again and again, besides after each Caps Lock key here.
    connect(&CapsClock, &QTimer::timeout, this, [this] { ShowCapsLock(); });
    if (CapsLockState() >= 0) {
        CapsClock.setInterval(250);
        CapsClock.start();
    }
    ShowCapsLock();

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
    CapsClock.stop();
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
    QAction* zoomOut = Menu->addAction(tr("&Zoom Out"), this, [this] { RunCommand(CmZoomOut); });
    QAction* actualSize = Menu->addAction(tr("Actual &Size"), this, [this] { RunCommand(CmActualSize); });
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

unsigned TVerbiloDlg::KeyCommand(const QKeyEvent* key, bool inList, unsigned slashKey)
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
    // Judging the focused box: Ctrl with the key of "/" and "?" wherever
    // the layout puts those characters (the Russian one puts a full stop
    // there), Alt with the character "/" whatever Shift it took (Shift and
    // the backslash key on the Russian layout) or with that same key.
    if ((modifiers & ~Qt::ShiftModifier) == Qt::AltModifier &&
        (pressed == Qt::Key_Slash || key->text() == u"/" ||
         (modifiers == Qt::AltModifier && slashKey != 0 && key->nativeScanCode() == slashKey)))
        return Ids::CheckFocusedRow;
    if (modifiers == Qt::ShiftModifier) return pressed == Qt::Key_F12 ? Ids::EditThisWord : 0;
    const bool ctrl = modifiers == Qt::ControlModifier;
    if (!ctrl && modifiers != Qt::AltModifier) return 0;
    if (enter) return Ids::Ready;
    if (ctrl && (pressed == Qt::Key_Slash || (slashKey != 0 && key->nativeScanCode() == slashKey)))
        return Ids::CheckFocusedRow;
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
    case CmZoomIn: StepZoom(Options.IniFile, +1, this); break;
    case CmZoomOut: StepZoom(Options.IniFile, -1, this); break;
    case CmActualSize: StepZoom(Options.IniFile, 0, this); break;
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
    const unsigned command = KeyCommand(key, listOwner != nullptr, SlashKey);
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
    const int place = Zoomed(BoxRightGap - RowButtonGap - RowButtonWidth - 2 * Margin);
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
    // The layout's pixels are those of the actual size, zoomed with the
    // fonts. The widest translation sets the width, unless the status
    // fields need more with the font in use. The buttons' column grows by
    // what their texts lack, beside boxes as wide as ever.
    const int buttonsExtra = ButtonTextOverflow();
    const int width =
        std::max(Zoomed(static_cast<int>(Database ? Database->WidestTranslation() : 0) + 181) + buttonsExtra,
                 StatusWidth());
    const int margin = Zoomed(Margin);
    const int rowPitch = Zoomed(RowPitch);
    const int boxRightGap = Zoomed(BoxRightGap) + buttonsExtra;
    const int rowButtonGap = Zoomed(RowButtonGap);
    const int rowButtonWidth = Zoomed(RowButtonWidth);
    const int displayHeight = Display->ComputeHeight();
    Display->setGeometry(margin, margin, width - 2 * margin, displayHeight);
    const int rowsTop = margin + displayHeight;
    for (unsigned k = 0; k < RowCount; ++k) {
        TVerbiloComboBox* box = Boxes[k];
        const int top = rowsTop + Zoomed(5) + rowPitch * static_cast<int>(box->Row);
        const int boxRight = width - boxRightGap;
        box->setGeometry(margin, top, boxRight - margin,
                         std::min(box->sizeHint().height(), Zoomed(BoxHeightLimit)));
        RowButtons[k]->setGeometry(boxRight + rowButtonGap, top, rowButtonWidth, Zoomed(RowButtonHeight));
    }
    const int buttonsLeft = width - boxRightGap + rowButtonGap + rowButtonWidth + margin;
    const int buttonsWidth = width - margin - buttonsLeft;
    const int buttonsTop = rowsTop + Zoomed(4);
    ReadyButton->setGeometry(buttonsLeft, buttonsTop, buttonsWidth, Zoomed(ButtonHeight));
    RefuseButton->setGeometry(buttonsLeft, buttonsTop + rowPitch, buttonsWidth, Zoomed(ButtonHeight));
    ContinueButton->setGeometry(buttonsLeft, buttonsTop + 2 * rowPitch, buttonsWidth, Zoomed(ButtonHeight));

    // The typed answers: one line per row under the last row, as wide as
    // the boxes beside the buttons and as the window below them, so that
    // they cover neither a translation nor a button.
    const int typedTop = rowsTop + rowPitch * static_cast<int>(RowCount) + Zoomed(2);
    Typed.Place(margin, typedTop, width - boxRightGap - margin,
                ContinueButton->geometry().bottom() + Zoomed(2), width - 2 * margin);
    Typed.Refit();

    // The client area: the rows (room for three at least), the display, the
    // status bar and 35 pixels of margins, and the typed answers' lines
    // where they reach below. The menu bar stands for the system menu,
    // which lies outside the client area.
    const int statusHeight = RightField->sizeHint().height() + StatusFrameHeight;
    const int clientHeight =
        std::max({std::max<int>(static_cast<int>(RowCount), 3) * rowPitch + displayHeight + Zoomed(35),
                  Typed.ReservedHeight() > 0 ? typedTop + Typed.ReservedHeight() + Zoomed(6) : 0});
    centralWidget()->setFixedSize(width, clientHeight - 0);
    statusBar()->setFixedHeight(statusHeight);
    setFixedSize(width, menuBar()->sizeHint().height() + clientHeight + statusHeight);
}

int TVerbiloDlg::StatusWidth() const
{
    // Summed here rather than asked of the status bar, whose size follows
    // its fields' only at the next layout pass.
    const QList<QLabel*> fields{RightField,  TotalField, RateField, CountField,
                                AnswerField, OrderField, CapsField};
    int width = StatusFrame;
    for (const QLabel* field : fields) width += field->minimumWidth();
    return width + CapsField->parentWidget()->layout()->spacing() * static_cast<int>(fields.size() - 1);
}

void TVerbiloDlg::ZoomChanged()
{
    // The window's font is that of its menu bar and of every child that
    // has none of its own.
    setFont(NormalFont());
    // Every widget holds its own copy of the font it was given.
    for (QLabel* field : {RightField, TotalField, RateField, CountField, AnswerField, OrderField, CapsField})
        sizeField(field);
    statusBar()->setFont(NormalFont());
    for (QPushButton* button : {ReadyButton, RefuseButton, ContinueButton}) button->setFont(NormalFont());
    for (QPushButton* button : RowButtons) button->setFont(NormalFont());
    for (TVerbiloComboBox* box : Boxes) {
        const QFont& font = box->font().bold() ? BoldFont() : NormalFont();
        box->setFont(font);
        box->lineEdit()->setFont(font);
    }
    Typed.ZoomChanged();
    statusBar()->setMinimumHeight(0);
    statusBar()->setMaximumHeight(QWIDGETSIZE_MAX);
    LayOut();
    for (TVerbiloComboBox* box : Boxes) box->PlaceChanged();
    Display->update();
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
    if (!Database) return true;
    // The table is this drill's from now on; a second start, which waits
    // for the drill's socket, is answered once the first question is on
    // the screen.
    const bool later = !Painted;
    if (!SingleDrill->Claim(Database->File(), later)) return false;
    if (later) {
        connect(this, &TVerbiloDlg::FirstPainted, SingleDrill.get(), &TSingleDrill::Listen);
        // A window the desktop keeps off the screen (on another workspace)
        // is not painted: the second start, which waits five seconds at
        // most, is answered all the same.
        QTimer::singleShot(SocketDelayLimit, SingleDrill.get(), &TSingleDrill::Listen);
    }
    return true;
}

void TVerbiloDlg::PlaceWindow()
{
    for (QPushButton* button : RowButtons) button->setFont(NormalFont());
    LayOut();
    // A table with wider translations than before may not fit the screen
    // at the zoom chosen: the zoom comes down until it does.
    FitZoomTo(this);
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

void TVerbiloDlg::ShowCapsLock()
{
    const QString text = CapsLockState() == 1 ? tr("CAPS") : QString();
    if (CapsField->text() != text) CapsField->setText(text);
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
    Database = reopened ? std::move(reopened) : std::make_unique<TDBFile>(Options, Host, Clock);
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
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_CapsLock)
        ShowCapsLock();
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
        const int matched = Drill.Boxes()[k].Matched;
        Typed.Judged(k, Boxes[k]->lineEdit(), typed[k],
                     QString::fromStdString(Host.CodePage().ToUtf8(translation)), wrong,
                     matched > 0 && matched - 1 != static_cast<int>(k) ? matched - 1 : -1);
    }
}

const TKeys& TVerbiloDlg::EntryKeys() const { return Options.KeyLookup(Database ? Database->Count() : 0); }
