#pragma once

#include <QDialog>

#include "database/newtable.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// "New Table...": the number of translations, the width of each field, the
// optional fields and the code page of an empty word table, and where it
// goes.
class TNewTableDialog : public QDialog {
    Q_OBJECT
public:
    // `folder` is where the file chooser starts.
    TNewTableDialog(const QString& folder, QWidget* parent);

    TNewTable Table() const;
    // The file chosen for it.
    QString Path() const;
    QLineEdit* PathField() const { return PathEdit; }

    void accept() override;

private:
    void Browse();

    QSpinBox* Translations;
    QSpinBox* WordWidth;
    QSpinBox* TranslationWidth;
    QCheckBox* Part;
    QSpinBox* PartWidth;
    QCheckBox* Transcript;
    QSpinBox* TranscriptWidth;
    QCheckBox* Third;
    QSpinBox* ThirdWidth;
    QComboBox* CodePage;
    QLineEdit* PathEdit;
    QString Folder;
};

// Runs the dialog and writes the table; the path of the table made, or ""
// when the learner cancelled (a table that could not be written is
// reported).
QString MakeNewTable(const QString& folder, QWidget* parent);
