/*
 * Asks for the layout of an empty word table and writes it to disk. MakeNewTable() runs the dialog
 * modally and, once accept() has let a path through, reads Path() and Table() from the widgets,
 * which are still alive, and passes both to WriteNewTable(). The constructor sets the ranges of
 * the number boxes, so Table() converts their values without checking them. In its result a width
 * of 0 marks an optional field left out.
 */
#include "app/editor/newtabledialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <cstring>

#include "platform/clock.h"
#include "platform/codepage.h"

namespace {

// The lower limit of 1 keeps a field that is wanted from getting the width 0, which Table() uses
// for an absent one.
QSpinBox* WidthBox(QWidget* parent, int value)
{
    auto* box = new QSpinBox(parent);
    box->setRange(1, int(TNewTable::WidestField));
    box->setValue(value);
    return box;
}

}  // namespace

TNewTableDialog::TNewTableDialog(const QString& folder, QWidget* parent) : QDialog(parent), Folder(folder)
{
    setWindowTitle(tr("New Table"));
    setObjectName(QStringLiteral("newTable"));
    auto* form = new QFormLayout;
    Translations = new QSpinBox(this);
    Translations->setRange(1, int(TNewTable::MostTranslations));
    Translations->setValue(3);
    Translations->setObjectName(QStringLiteral("translations"));
    form->addRow(tr("&Translations:"), Translations);
    WordWidth = WidthBox(this, 30);
    WordWidth->setObjectName(QStringLiteral("wordWidth"));
    form->addRow(tr("&Word width (bytes):"), WordWidth);
    TranslationWidth = WidthBox(this, 30);
    TranslationWidth->setObjectName(QStringLiteral("translationWidth"));
    form->addRow(tr("Translation w&idth (bytes):"), TranslationWidth);
    // Fills the member pointers through its reference parameters. The width box is disabled by
    // hand because the check box starts unticked and emits toggled only on a change.
    const auto optional = [&](const QString& label, QCheckBox*& check, QSpinBox*& width, int value) {
        auto* row = new QHBoxLayout;
        check = new QCheckBox(label, this);
        width = WidthBox(this, value);
        width->setEnabled(false);
        connect(check, &QCheckBox::toggled, width, &QWidget::setEnabled);
        row->addWidget(check, 1);
        row->addWidget(width);
        form->addRow(row);
    };
    optional(tr("&PART field (part of speech), width:"), Part, PartWidth, 10);
    optional(tr("T&RANSCRIPT field (transcription), width:"), Transcript, TranscriptWidth, 30);
    optional(tr("T&HIRDLANG field (third language), width:"), Third, ThirdWidth, 30);
    // Each item carries its code page number as data, which Table() reads back, so the labels can
    // be translated freely.
    CodePage = new QComboBox(this);
    CodePage->setObjectName(QStringLiteral("codePage"));
    CodePage->addItem(tr("UTF-8 (with a .cpg file)"), Utf8CodePage);
    CodePage->addItem(tr("Windows-1251 (Cyrillic)"), 1251u);
    CodePage->addItem(tr("Windows-1252 (Western)"), 1252u);
    form->addRow(tr("&Code page:"), CodePage);
    auto* pathRow = new QHBoxLayout;
    PathEdit = new QLineEdit(this);
    PathEdit->setObjectName(QStringLiteral("path"));
    // A name no file has yet.
    QString offered = QDir(folder).filePath(QStringLiteral("words.dbf"));
    // With words.dbf and words2.dbf present, this offers words3.dbf. The search gives up after
    // words999.dbf, so the name offered may still be taken; accept() tests it again.
    for (int n = 2; QFileInfo::exists(offered) && n < 1000; ++n)
        offered = QDir(folder).filePath(QStringLiteral("words%1.dbf").arg(n));
    PathEdit->setText(offered);
    PathEdit->setMinimumWidth(PathEdit->fontMetrics().averageCharWidth() * 40);
    auto* browse = new QPushButton(tr("&Browse..."), this);
    connect(browse, &QPushButton::clicked, this, &TNewTableDialog::Browse);
    pathRow->addWidget(PathEdit, 1);
    pathRow->addWidget(browse);
    auto* pathLabel = new QLabel(tr("&File:"), this);
    // The row holds a layout, not a single widget, so the label's shortcut key needs its target
    // named.
    pathLabel->setBuddy(PathEdit);
    form->addRow(pathLabel, pathRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TNewTableDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

TNewTable TNewTableDialog::Table() const
{
    TNewTable table;
    table.Translations = std::uint32_t(Translations->value());
    table.WordWidth = std::uint32_t(WordWidth->value());
    table.TranslationWidth = std::uint32_t(TranslationWidth->value());
    // The check box decides, not the number: an unticked field gives 0 even while its disabled box
    // still shows 10.
    table.PartWidth = Part->isChecked() ? std::uint32_t(PartWidth->value()) : 0;
    table.TranscriptWidth = Transcript->isChecked() ? std::uint32_t(TranscriptWidth->value()) : 0;
    table.ThirdWidth = Third->isChecked() ? std::uint32_t(ThirdWidth->value()) : 0;
    table.CodePage = CodePage->currentData().toUInt();
    return table;
}

// A relative name is resolved against the program's current directory.
QString TNewTableDialog::Path() const { return QFileInfo(PathEdit->text().trimmed()).absoluteFilePath(); }

void TNewTableDialog::Browse()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("New Table"), PathEdit->text(),
                                                      QStringLiteral("Database Files (*.dbf)"));
    // An empty path means the chooser was cancelled, and the field keeps its text. A chosen
    // "animals" becomes "animals.dbf", while "animals.DBF" stays as it is.
    if (!path.isEmpty())
        PathEdit->setText(path.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive)
                              ? path
                              : path + QStringLiteral(".dbf"));
}

void TNewTableDialog::accept()
{
    const QString path = PathEdit->text().trimmed();
    // Returning before QDialog::accept() keeps the dialog open with its entries intact, here and
    // after the warning below.
    if (path.isEmpty()) return;
    // Never a table over a file that is there: a learner's words may be in it.
    if (QFileInfo::exists(Path())) {
        QMessageBox::warning(this, tr("New Table"),
                             tr("The file %1 exists already.\nPlease choose another name.").arg(Path()));
        return;
    }
    QDialog::accept();
}

QString MakeNewTable(const QString& folder, QWidget* parent)
{
    TNewTableDialog dialog(folder, parent);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QString path = dialog.Path();
    // The result is 0 or an error number that strerror() can put into words. A failure is reported
    // here, so the caller gets the same empty path as for a cancelled dialog and need not show a
    // message.
    const int error = WriteNewTable(QFile::encodeName(path).toStdString(), dialog.Table(), LocalToday());
    if (error != 0) {
        QMessageBox::critical(parent, TNewTableDialog::tr("New Table"),
                              TNewTableDialog::tr("Cannot write %1:\n%2")
                                  .arg(path, QString::fromLocal8Bit(std::strerror(error))));
        return {};
    }
    return path;
}
