#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "database/recordeditor.h"

class TCodePage;

// The rows of the word editor as a table model: each cell read from the
// table when the view shows it, through the record editor of the core, and
// each change handed to it. The model holds no record of its own.
class TWordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TWordTableModel(TRecordEditor& editor, const TCodePage& page, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void sort(int column, Qt::SortOrder order) override;

    // The table's bytes of a typed text.
    std::string Bytes(const QString& text) const;
    QString Shown(const std::string& bytes) const;
    static QString StateName(TRecordEditor::TState state);

    // Runs a change of the core and shows its outcome: the rows again when
    // they may have moved, one row when only it changed. Tells of a change
    // that was not written; `refusal` says why a text was refused, where
    // the general reason does not.
    TRecordEditor::TOutcome Apply(const std::function<TRecordEditor::TOutcome()>& change, int row,
                                  const QString& refusal = {});
    // The rows again from the core (filter, deleted entries shown).
    void Reset(const std::function<void()>& change);
    // One record may have changed under the view (an answer).
    void RecordChanged(std::uint32_t record);

signals:
    void Problem(const QString& text);

private:
    TRecordEditor& Editor;
    const TCodePage& Page;
    // The record as the cell editor showed it, for the check of its write.
    mutable std::uint32_t EditedRecord = UINT32_MAX;
    mutable std::vector<char> EditedBytes;
};
