#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/drillwindow/verbilohost.h"
#include "database/recordeditor.h"
#include "options/options.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TWordTableModel;
struct TIniFile;

// The word editor: a window beside the drill over the same table, with
// every entry in a table (sortable, filtered as the learner types), a row
// of fields to add an entry, and the buttons that delete, undelete, reset
// and undo. Every change is written at once through the core's checks.
class TWordEditor : public QWidget {
    Q_OBJECT
public:
    // Opens the table `fileName` (a "File Name" setting's text) with the
    // settings of `iniFile`; IsOpen() tells whether it opened.
    TWordEditor(const TIniFile& iniFile, const std::string& fileName, QWidget* parent);
    ~TWordEditor() override;

    bool IsOpen() const { return Core && Core->IsOpen(); }
    const std::string& FileName() const { return TableName; }
    TRecordEditor& Records() { return *Core; }
    const TCodePage& CodePage() const { return Host.CodePage(); }

    // Shows the entry's row, the filter cleared where it hid it, with its
    // word ready to edit.
    void ShowRecord(std::uint32_t record);
    // An answer has changed the record's bookkeeping.
    void RecordAnswered(std::uint32_t record);

    // Told of every record the editor writes, with its new bytes.
    std::function<void(std::uint32_t record, const std::vector<char>& bytes)> Written;

    QTableView* View() const { return Table; }
    QLineEdit* FilterField() const { return Filter; }
    QLabel* MessageField() const { return Message; }
    const std::vector<QLineEdit*>& AddFields() const { return NewFields; }

    // The commands of the buttons and keys.
    void AddEntry();
    void DeleteEntry();
    void UndeleteEntry();
    void ResetEntry();
    void UndoEdit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyFilter();
    void ShowMessage(const QString& text);
    void UpdateButtons();
    // The record of the current row; UINT32_MAX with none.
    std::uint32_t CurrentRecord() const;
    // Applies `change` to the current row's record and, once it is done,
    // says so with `done` (its %1 the entry's number).
    void ChangeCurrentEntry(const std::function<TRecordEditor::TOutcome(std::uint32_t record)>& change,
                            const QString& done);
    // Byte by byte, the lower-case form of each byte of the code page.
    std::array<unsigned char, 256> CaseFold() const;

    std::string TableName;
    TOptions Options;
    TVerbiloHost Host;
    std::unique_ptr<TRecordEditor> Core;
    TWordTableModel* Model = nullptr;
    QLineEdit* Filter = nullptr;
    QCheckBox* ShowDeleted = nullptr;
    QTableView* Table = nullptr;
    std::vector<QLineEdit*> NewFields;
    QPushButton* AddButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* UndeleteButton = nullptr;
    QPushButton* ResetButton = nullptr;
    QPushButton* UndoButton = nullptr;
    QLabel* Message = nullptr;
};
