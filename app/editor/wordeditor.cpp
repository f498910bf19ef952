/*
 * Builds a window where the entries of one table are searched, edited, added, deleted and
 * restored, and keeps its buttons and message line in step. The constructor opens the record core
 * first and makes widgets only when that succeeds. Commands hand a change to the model's Apply,
 * which runs it on the core, refreshes the view and reports a failure; the filter and the deleted
 * switch go through the model's Reset. A row is a place in the view and a record a number in the
 * core, so commands on the current entry look up its record before changing anything.
 */
#include "app/editor/wordeditor.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <numeric>

#include "app/editor/fieldvalidator.h"
#include "app/editor/wordtablemodel.h"
#include "platform/codepage.h"

// Host is built from Options, so Options must stay declared before it in the class: members are
// initialised in the order of declaration.
TWordEditor::TWordEditor(const TIniFile& iniFile, const std::string& fileName, QWidget* parent)
    : QWidget(parent, Qt::Window), TableName(fileName), Options(iniFile), Host(Options)
{
    setObjectName(QStringLiteral("wordEditor"));
    Options.DatabaseFile.Text = fileName;
    Core = std::make_unique<TRecordEditor>(Options, Host);
    // With no open table the window stays empty: Model, Table and the fields remain null and no
    // signal is connected. Callers must ask IsOpen() before using any command.
    if (!Core->IsOpen()) return;
    // The code page decided when the table opened, as the drill takes it.
    Host.TableChecked(Core->File().CodePage());
    // The window's own Written is looked up at each call, so its owner may set it after the
    // constructor has returned.
    Core->Written = [this](std::uint32_t record, const std::vector<char>& bytes) {
        if (Written) Written(record, bytes);
    };

    setWindowTitle(tr("Word Editor - %1")
                       .arg(QFileInfo(QFile::decodeName(QByteArray::fromStdString(fileName))).fileName()));
    auto* layout = new QVBoxLayout(this);

    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(tr("&Find:"), this);
    Filter = new QLineEdit(this);
    Filter->setObjectName(QStringLiteral("filter"));
    Filter->setClearButtonEnabled(true);
    Filter->setPlaceholderText(tr("a text in any column"));
    filterLabel->setBuddy(Filter);
    ShowDeleted = new QCheckBox(tr("Show &deleted"), this);
    ShowDeleted->setObjectName(QStringLiteral("showDeleted"));
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(Filter, 1);
    filterRow->addWidget(ShowDeleted);
    layout->addLayout(filterRow);

    Model = new TWordTableModel(*Core, Host.CodePage(), this);
    Table = new QTableView(this);
    Table->setObjectName(QStringLiteral("table"));
    Table->setModel(Model);
    // In file order until a column is clicked.
    Table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Table->horizontalHeader()->setSortIndicatorShown(true);
    // Turning sorting on makes the view sort at once by the header's indicator. With the indicator
    // at -1 the model's sort() returns early and the file order stays; a header left at its
    // default would sort by the first column.
    Table->setSortingEnabled(true);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // A million rows: every row as high as the font, never measured one by one.
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    const std::vector<TRecordEditor::TColumn>& columns = Core->Columns();
    // Gives the delegate a column's width in the table, or 0 for a column number out of range.
    const auto widthOf = [this](int column) -> unsigned {
        const auto& all = Core->Columns();
        return column >= 0 && std::size_t(column) < all.size() ? all[std::size_t(column)].Width : 0;
    };
    auto* delegate = new TFieldDelegate(Host.CodePage(), widthOf, this);
    connect(delegate, &TFieldDelegate::Refused, this, &TWordEditor::ShowMessage);
    Table->setItemDelegate(delegate);
    // Each column as wide as its header (with the sort mark) and as its
    // field's text, up to 24 characters of it.
    const QFontMetrics headerMetrics(Table->horizontalHeader()->font());
    int tableWidth = Table->verticalHeader()->sizeHint().width() + 24;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const QString header = Model->headerData(int(c), Qt::Horizontal, Qt::DisplayRole).toString();
        int width = headerMetrics.horizontalAdvance(header) + headerMetrics.height() + 16;
        // A field of width 10 asks for 10 average characters, one of width 200 for only 24. The
        // header's width is kept where it is greater.
        if (columns[c].IsText())
            width = std::max(
                width,
                fontMetrics().averageCharWidth() * int(std::min<std::uint32_t>(columns[c].Width, 24)) + 12);
        // The state is a translated word, so each possible name is measured and the widest one
        // counts.
        if (columns[c].Kind == TRecordEditor::TColumnKind::State)
            for (const auto state :
                 {TRecordEditor::TState::New, TRecordEditor::TState::Due, TRecordEditor::TState::Resting,
                  TRecordEditor::TState::Learned, TRecordEditor::TState::Deleted})
                width =
                    std::max(width, fontMetrics().horizontalAdvance(TWordTableModel::StateName(state)) + 16);
        // Eight digits, as many as a YYYYMMDD date has.
        if (columns[c].Kind == TRecordEditor::TColumnKind::LastChange)
            width = std::max(width, fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16);
        Table->setColumnWidth(int(c), width);
        tableWidth += width;
    }
    layout->addWidget(Table, 1);

    // The fields of a new entry, four to a line however many the table
    // has, each wide enough for its field's name.
    constexpr int FieldsPerLine = 4;
    auto* addRow = new QGridLayout;
    auto* addLabel = new QLabel(tr("New &entry:"), this);
    addRow->addWidget(addLabel, 0, 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].IsText()) continue;
        auto* field = new QLineEdit(this);
        // Numbered by the text fields made so far, not by table column: columns of other kinds are
        // skipped and leave no gap in the names.
        field->setObjectName(QStringLiteral("add%1").arg(NewFields.size()));
        const QString name = QString::fromStdString(columns[c].Name);
        field->setPlaceholderText(name);
        field->setAccessibleName(name);
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(name) +
                               field->fontMetrics().height() * 2);
        auto* validator = new TFieldValidator(Host.CodePage(), columns[c].Width, field);
        connect(validator, &TFieldValidator::Refused, this, &TWordEditor::ShowMessage);
        field->setValidator(validator);
        connect(field, &QLineEdit::returnPressed, this, &TWordEditor::AddEntry);
        field->installEventFilter(this);
        // With four to a line, place 5 goes to grid row 1, column 2. Column 0 is kept for the
        // label, hence the 1 added.
        const int place = static_cast<int>(NewFields.size());
        addRow->addWidget(field, place / FieldsPerLine, 1 + place % FieldsPerLine);
        NewFields.push_back(field);
    }
    for (int column = 1; column <= FieldsPerLine; ++column) addRow->setColumnStretch(column, 1);
    if (!NewFields.empty()) addLabel->setBuddy(NewFields.front());
    AddButton = new QPushButton(tr("&Add"), this);
    AddButton->setObjectName(QStringLiteral("addButton"));
    addRow->addWidget(AddButton, 0, FieldsPerLine + 1);
    layout->addLayout(addRow);

    auto* buttons = new QHBoxLayout;
    DeleteButton = new QPushButton(tr("De&lete"), this);
    UndeleteButton = new QPushButton(tr("U&ndelete"), this);
    ResetButton = new QPushButton(tr("&Reset Progress"), this);
    UndoButton = new QPushButton(tr("&Undo"), this);
    auto* closeButton = new QPushButton(tr("&Close"), this);
    DeleteButton->setObjectName(QStringLiteral("deleteButton"));
    UndeleteButton->setObjectName(QStringLiteral("undeleteButton"));
    ResetButton->setObjectName(QStringLiteral("resetButton"));
    UndoButton->setObjectName(QStringLiteral("undoButton"));
    for (QPushButton* button : {DeleteButton, UndeleteButton, ResetButton, UndoButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("message"));
    Message->setWordWrap(true);
    layout->addWidget(Message);

    connect(Filter, &QLineEdit::textChanged, this, &TWordEditor::ApplyFilter);
    connect(ShowDeleted, &QCheckBox::toggled, this, [this](bool show) {
        // The core changes its set of rows inside the model's reset, so the view never reads rows
        // by their old count.
        Model->Reset([&] { Core->SetShowDeleted(show); });
        UpdateButtons();
    });
    connect(AddButton, &QPushButton::clicked, this, &TWordEditor::AddEntry);
    connect(DeleteButton, &QPushButton::clicked, this, &TWordEditor::DeleteEntry);
    connect(UndeleteButton, &QPushButton::clicked, this, &TWordEditor::UndeleteEntry);
    connect(ResetButton, &QPushButton::clicked, this, &TWordEditor::ResetEntry);
    connect(UndoButton, &QPushButton::clicked, this, &TWordEditor::UndoEdit);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(Model, &TWordTableModel::Problem, this, &TWordEditor::ShowMessage);
    // A model reset clears the current cell without a currentChanged signal, so the buttons have
    // to listen for the reset itself. A change within a row matters too, since its entry may have
    // become deleted or live.
    connect(Model, &QAbstractItemModel::modelReset, this, &TWordEditor::UpdateButtons);
    connect(Model, &QAbstractItemModel::dataChanged, this, &TWordEditor::UpdateButtons);
    // The selection model is the one setModel() made for the table, so this connection must come
    // after that call and be made again if the model is ever replaced.
    connect(Table->selectionModel(), &QItemSelectionModel::currentChanged, this, &TWordEditor::UpdateButtons);

    // Ctrl+Z takes back the last change of the table, wherever the focus
    // is in the window, unless a field has typing of its own to undo.
    auto* undo = new QAction(tr("Undo"), this);
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    connect(undo, &QAction::triggered, this, &TWordEditor::UndoEdit);
    // The shortcut works only once the action belongs to a widget of the window.
    addAction(undo);
    Filter->installEventFilter(this);

    // Every column in sight where the screen has room for them.
    int widest = 1200;
    // Nine tenths of the free width, multiplied before the division to keep whole numbers exact
    // enough: 1920 gives 1728. The 1200 stands only when no screen is known.
    if (const QScreen* screen = this->screen(); screen) widest = screen->availableGeometry().width() * 9 / 10;
    // As wide as the table or the other widgets need, whichever is more, but no wider than the
    // limit: a table of 1500 on a screen allowing 1728 gives 1500.
    resize(std::min(widest, std::max(tableWidth, sizeHint().width())), fontMetrics().height() * 30);
    UpdateButtons();
}

TWordEditor::~TWordEditor()
{
    // A field that loses the focus as the window goes asks its validator,
    // which would report to this window half destroyed.
    for (QLineEdit* field : NewFields)
        if (field->validator()) field->validator()->disconnect(this);
    hide();
    // The view and its model read the core until they go: before it.
    delete Table;
    // Left to the window as its child, the model would go only after Core, which is released as
    // soon as this body ends.
    delete Model;
}

// Watches the filter and the fields of a new entry. Qt sends ShortcutOverride to the focused
// widget before it tries the shortcuts, which is the moment to decide whose Ctrl+Z it is.
bool TWordEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* field = qobject_cast<QLineEdit*>(watched);
        // A field with no typing to take back leaves Ctrl+Z to the table.
        if (field && key->matches(QKeySequence::Undo) && !field->isUndoAvailable()) {
            // Accepting the event keeps the window's own Undo shortcut from firing as well, so one
            // key press takes back one change.
            key->accept();
            UndoEdit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Lowers each byte by way of Unicode: byte to text, text to lower case, and back to the code page.
std::array<unsigned char, 256> TWordEditor::CaseFold() const
{
    std::array<unsigned char, 256> fold{};
    // Every byte starts as itself, so those the loop leaves alone match only themselves.
    std::iota(fold.begin(), fold.end(), 0);
    const TCodePage& page = Host.CodePage();
    for (unsigned b = 0; b < 256; ++b) {
        // In UTF-8 only a one-byte character is one byte: the others are
        // found as typed.
        if (page.IsUtf8() && b >= 0x80) break;
        const std::string text =
            page.IsUtf8() ? std::string(1, char(b)) : page.Utf8Of(static_cast<unsigned char>(b));
        const QString lower = QString::fromStdString(text).toLower();
        const std::string bytes = page.FromUtf8(lower.toStdString());
        // Taken only when the lower-case form is a single byte the code page has; otherwise the
        // byte keeps its own value. In UTF-8, 0x41 (A) becomes 0x61 (a).
        if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) != TCodePage::Unmappable)
            fold[b] = static_cast<unsigned char>(bytes[0]);
    }
    return fold;
}

void TWordEditor::ApplyFilter()
{
    // The core searches the table's own bytes, so the typed text is turned into its code page
    // first.
    const std::string bytes = Host.CodePage().FromUtf8(Filter->text().toStdString());
    Model->Reset([&] { Core->SetFilter(bytes, CaseFold()); });
}

void TWordEditor::ShowMessage(const QString& text) { Message->setText(text); }

std::uint32_t TWordEditor::CurrentRecord() const
{
    const QModelIndex current = Table->currentIndex();
    // The row is checked against the core's present count, as the current cell may be older than
    // the last change: with 10 rows, row 10 already counts as none.
    if (!current.isValid() || current.row() >= int(Core->RowCount())) return UINT32_MAX;
    return Core->RecordOfRow(static_cast<std::uint32_t>(current.row()));
}

void TWordEditor::UpdateButtons()
{
    if (!Core) return;
    const std::uint32_t record = CurrentRecord();
    // With no current row an empty vector stands for the record. Both branches yield a temporary
    // copy, which the reference keeps alive to the end of the function.
    const std::vector<char>& bytes = record == UINT32_MAX ? std::vector<char>() : Core->Record(record);
    // The first byte is the deletion mark: a blank means a live entry, anything else a deleted
    // one. Without a record neither Delete nor Undelete is enabled.
    const bool deleted = !bytes.empty() && bytes[0] != ' ';
    DeleteButton->setEnabled(!bytes.empty() && !deleted);
    UndeleteButton->setEnabled(deleted);
    ResetButton->setEnabled(!bytes.empty());
    UndoButton->setEnabled(Core->CanUndo());
}

void TWordEditor::AddEntry()
{
    std::vector<std::string> texts;
    bool any = false;
    for (QLineEdit* field : NewFields) {
        // One text for each text column, in column order, empty ones included, so that each keeps
        // its place. Trimming makes a field of blanks count as empty.
        texts.push_back(Host.CodePage().FromUtf8(field->text().trimmed().toStdString()));
        any |= !texts.back().empty();
    }
    // The first text column is required; the others may stay empty.
    if (texts.empty() || texts[0].empty() || !any) {
        ShowMessage(tr("Type the word first."));
        return;
    }
    // No row is named, for the new entry has none yet; the model reads all rows again if their
    // number has grown.
    const TRecordEditor::TOutcome outcome = Model->Apply([&] { return Core->Add(texts); }, -1);
    // The typed texts stay in their fields after a failure, to be corrected or tried again. Apply
    // has already reported the reason.
    if (outcome.Result != TRecordEditor::TResult::Done) return;
    // setText, not clear: the field's own undo history goes with its text,
    // so the next Ctrl+Z takes back the entry.
    for (QLineEdit* field : NewFields) field->setText(QString());
    NewFields.front()->setFocus();
    const std::int64_t row = Core->RowOfRecord(outcome.Record);
    // The new entry may have no row, for instance when the filter hides it; then the view stays
    // where it is.
    if (row >= 0) Table->scrollTo(Model->index(int(row), 0));
    // Records count from 0 but are shown from 1, as in the table's vertical header: record 0 is
    // entry 1.
    ShowMessage(tr("Entry %1 added.").arg(outcome.Record + 1));
    UpdateButtons();
}

void TWordEditor::DeleteEntry()
{
    const std::uint32_t record = CurrentRecord();
    if (record == UINT32_MAX) return;
    // Kept before the change, since a reset of the model clears the current cell.
    const int row = Table->currentIndex().row();
    if (Model->Apply([&] { return Core->Delete(record); }, row).Result == TRecordEditor::TResult::Done)
        ShowMessage(tr("Entry %1 deleted.").arg(record + 1));
    // The cursor stays at the same height, so Delete can be pressed again for the next entry. If
    // row 9 of 10 rows goes, 9 are left and the cursor moves to row 8.
    if (Model->rowCount() > 0) Table->setCurrentIndex(Model->index(std::min(row, Model->rowCount() - 1), 0));
    UpdateButtons();
}

void TWordEditor::ChangeCurrentEntry(const std::function<TRecordEditor::TOutcome(std::uint32_t)>& change,
                                     const QString& done)
{
    const std::uint32_t record = CurrentRecord();
    if (record == UINT32_MAX) return;
    // The row is passed so that it is drawn anew when the number of rows stays the same. A change
    // that is not done leaves the message Apply has shown.
    if (Model->Apply([&] { return change(record); }, Table->currentIndex().row()).Result ==
        TRecordEditor::TResult::Done)
        ShowMessage(done.arg(record + 1));
    UpdateButtons();
}

void TWordEditor::UndeleteEntry()
{
    // The %1 is left in the translated text for ChangeCurrentEntry, which knows the record.
    ChangeCurrentEntry([this](std::uint32_t record) { return Core->Undelete(record); },
                       tr("Entry %1 undeleted."));
}

void TWordEditor::ResetEntry()
{
    ChangeCurrentEntry([this](std::uint32_t record) { return Core->ResetProgress(record); },
                       tr("The progress of entry %1 was reset."));
}

void TWordEditor::UndoEdit()
{
    // Ctrl+Z arrives here even while the Undo button is disabled, so the check is needed.
    if (!Core->CanUndo()) {
        ShowMessage(tr("Nothing to undo."));
        return;
    }
    const QModelIndex current = Table->currentIndex();
    if (Model->Apply([&] { return Core->Undo(); }, -1).Result == TRecordEditor::TResult::Done) {
        // The change taken back may belong to any row, and Apply was given none to draw, so all
        // rows are read again.
        Model->Reset([] {});
        ShowMessage(tr("The last change was taken back."));
    }
    // The resets cleared the current cell. It is put back by position, if that row still exists.
    if (current.isValid() && current.row() < Model->rowCount()) Table->setCurrentIndex(current);
    UpdateButtons();
}

void TWordEditor::ShowRecord(std::uint32_t record)
{
    // The least change to the view comes first: the filter is emptied, and deleted entries are
    // shown only if the row is still missing. Both signals act at once, so each new lookup already
    // sees their effect.
    if (Core->RowOfRecord(record) < 0) {
        Filter->clear();
        if (Core->RowOfRecord(record) < 0) ShowDeleted->setChecked(true);
    }
    const std::int64_t row = Core->RowOfRecord(record);
    // A record with no row even now leaves the cursor and the focus as they were.
    if (row < 0) return;
    const QModelIndex index = Model->index(int(row), 0);
    Table->setCurrentIndex(index);
    Table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    Table->setFocus();
}

void TWordEditor::RecordAnswered(std::uint32_t record)
{
    Model->RecordChanged(record);
    // Called directly because the model sends no dataChanged when the record has no row in sight.
    UpdateButtons();
}
