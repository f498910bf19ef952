/*
 * Presents the core's rows to a Qt view and passes edits back to it, turning text into the table's
 * code page and back on the way. Each request maps the view's row to a record and reads that
 * record from the core. A request for a cell's edit text also keeps the whole record, which
 * setData hands back with the new text so the write can be checked against what was shown. Apply
 * is for changes that have an outcome to report, Reset for those that only rearrange the rows.
 */
#include "app/editor/wordtablemodel.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

#include "platform/codepage.h"

// Both are kept as references, so the core and the code page must outlive the model.
TWordTableModel::TWordTableModel(TRecordEditor& editor, const TCodePage& page, QObject* parent)
    : QAbstractTableModel(parent), Editor(editor), Page(page)
{
}

int TWordTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(Editor.RowCount());
}

int TWordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Editor.Columns().size());
}

std::string TWordTableModel::Bytes(const QString& text) const { return Page.FromUtf8(text.toStdString()); }

QString TWordTableModel::Shown(const std::string& bytes) const
{
    return QString::fromStdString(Page.ToUtf8(bytes));
}

QString TWordTableModel::StateName(TRecordEditor::TState state)
{
    switch (state) {
    case TRecordEditor::TState::New: return tr("new");
    case TRecordEditor::TState::Due: return tr("due");
    case TRecordEditor::TState::Resting: return tr("resting");
    case TRecordEditor::TState::Learned: return tr("learned");
    case TRecordEditor::TState::Deleted: return tr("deleted");
    }
    // Reached only by a value outside the listed states.
    return {};
}

QVariant TWordTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const std::uint32_t record = Editor.RecordOfRow(static_cast<std::uint32_t>(index.row()));
    const std::vector<char>& bytes = Editor.Record(record);
    const auto column = static_cast<std::size_t>(index.column());
    const bool deleted = !bytes.empty() && bytes[0] != ' ';
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The bytes are kept as they stand when the edit text is asked for. A later request for
        // another cell replaces them, so one record is remembered at a time.
        if (role == Qt::EditRole) {
            EditedRecord = record;
            EditedBytes = bytes;
        }
        if (Editor.Columns()[column].Kind == TRecordEditor::TColumnKind::State)
            return StateName(Editor.State(bytes));
        return Shown(Editor.Text(bytes, column));
    case Qt::ForegroundRole:
        if (deleted) return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
        return {};
    case Qt::FontRole:
        if (deleted) {
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (Editor.Columns()[column].Kind == TRecordEditor::TColumnKind::Count)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

QVariant TWordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= rowCount()) return {};
        // The entry's number in the file, not its place in the view, so it moves along when the
        // rows are sorted: record 41 shows 42 in whichever row it lands.
        return QString::number(Editor.RecordOfRow(static_cast<std::uint32_t>(section)) + 1);
    }
    if (section < 0 || section >= columnCount()) return {};
    const TRecordEditor::TColumn& column = Editor.Columns()[static_cast<std::size_t>(section)];
    return column.Kind == TRecordEditor::TColumnKind::State ? tr("State")
                                                            : QString::fromStdString(column.Name);
}

Qt::ItemFlags TWordTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The state is worked out from the record and has no text of its own to type over.
    if (index.isValid() &&
        Editor.Columns()[static_cast<std::size_t>(index.column())].Kind != TRecordEditor::TColumnKind::State)
        flags |= Qt::ItemIsEditable;
    return flags;
}

TRecordEditor::TOutcome TWordTableModel::Apply(const std::function<TRecordEditor::TOutcome()>& change,
                                               int row, const QString& refusal)
{
    const std::uint32_t rowsBefore = Editor.RowCount();
    const TRecordEditor::TOutcome outcome = change();
    // A count that went from 10 to 9 means the rows after the entry have shifted, so drawing one
    // row would not do.
    if (outcome.Reopened || Editor.RowCount() != rowsBefore) {
        // The rows have moved: the view reads them all again.
        beginResetModel();
        endResetModel();
    } else if (row >= 0 && row < rowCount()) {
        // Sent after a refused or failed change as well, so the row shows what the core holds
        // rather than what was typed.
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, row, row);
    }
    switch (outcome.Result) {
    case TRecordEditor::TResult::Done: break;
    case TRecordEditor::TResult::Refused:
        emit Problem(refusal.isEmpty() ? tr("The text does not fit in its field.") : refusal);
        break;
    case TRecordEditor::TResult::Changed:
        emit Problem(tr("Another program has changed this entry in the database file.\n"
                        "The change was not saved."));
        break;
    case TRecordEditor::TResult::Failed:
        emit Problem(
            tr("Cannot save the change in the database file.\nPlease check that the file can be written."));
        break;
    }
    return outcome;
}

bool TWordTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid()) return false;
    const std::uint32_t record = Editor.RecordOfRow(static_cast<std::uint32_t>(index.row()));
    // The kept bytes count only if they are of this very record; for another one the core gets an
    // empty vector.
    const std::vector<char> shown = EditedRecord == record ? EditedBytes : std::vector<char>();
    const std::string bytes = Bytes(value.toString());
    // One character the code page lacks refuses the whole text before the core sees it. No Problem
    // is sent from here.
    if (bytes.find(char(TCodePage::Unmappable)) != std::string::npos) return false;
    const auto column = static_cast<std::size_t>(index.column());
    const TRecordEditor::TColumnKind kind = Editor.Columns()[column].Kind;
    // These two columns have rules of their own for what may be typed, so a refusal explains those
    // instead of the length of the field.
    const bool bookkeeping =
        kind == TRecordEditor::TColumnKind::LastChange || kind == TRecordEditor::TColumnKind::Count;
    const TRecordEditor::TOutcome outcome = Apply(
        [&] { return Editor.SetText(record, column, bytes, shown); }, index.row(),
        bookkeeping ? tr("LASTCHANGE takes a date as YYYYMMDD and COUNT a number up to 99; either may be "
                         "blank.")
                    : QString());
    // The kept record serves one write only; the next edit has to ask for its text afresh.
    EditedRecord = UINT32_MAX;
    return outcome.Result == TRecordEditor::TResult::Done;
}

void TWordTableModel::sort(int column, Qt::SortOrder order)
{
    // The view passes -1 when no column is marked for sorting; the order then stays as it is.
    if (column < 0 || column >= columnCount()) return;
    Reset([&] { Editor.Sort(static_cast<std::size_t>(column), order == Qt::DescendingOrder); });
}

void TWordTableModel::Reset(const std::function<void()>& change)
{
    beginResetModel();
    // Must run between the two calls: the view lets go of its old rows before the core changes and
    // asks for the new ones after.
    change();
    endResetModel();
}

void TWordTableModel::RecordChanged(std::uint32_t record)
{
    Editor.Forget();
    const std::int64_t row = Editor.RowOfRecord(record);
    // A record that the filter or the deleted switch keeps out of sight has no row, and nothing is
    // drawn.
    if (row >= 0) emit dataChanged(index(int(row), 0), index(int(row), columnCount() - 1));
}
