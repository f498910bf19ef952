#pragma once

#include <QListWidget>

// A single-selection list that behaves like the platform's list box: a line
// once selected stays selected until another line is chosen; a click below
// the lines or a Ctrl+click on the selected line leaves the selection alone.
class TListBox : public QListWidget {
public:
    explicit TListBox(QWidget* parent) : QListWidget(parent)
    {
        setSelectionMode(QAbstractItemView::SingleSelection);
    }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override
    {
        if (!index.isValid()) return QItemSelectionModel::NoUpdate;
        return QListWidget::selectionCommand(index, event) == QItemSelectionModel::NoUpdate
                   ? QItemSelectionModel::NoUpdate
                   : QItemSelectionModel::ClearAndSelect;
    }
};
