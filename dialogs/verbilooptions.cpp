#include "dialogs/verbilooptions.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include "dialogs/keysdialog.h"
#include "dialogs/tablefiledialog.h"
#include "options/relativepath.h"
#include "resources/controlids.h"

TVerbiloOptions::TVerbiloOptions(QWidget* parent, TOptions& options, const TDialogServices& services)
    : TOptionsDialog(parent, ResourceId, services),
      DatabaseFileOption(OptionChain, options.DatabaseFileEntry),
      DatabaseFileEdit(this, Ids::FileName, &DatabaseFileOption),
      MaximumCountOption(OptionChain, options.MaximumCountEntry),
      MaximumCountEdit(this, Ids::MaximumCount, &MaximumCountOption),
      PartOfSpeechOption(OptionChain, options.PartOfSpeechEntry),
      TranscriptionOption(OptionChain, options.TranscriptionEntry),
      ThirdLanguageOption(OptionChain, options.ThirdLanguageEntry),
      PartOfSpeechBox(this, Ids::PartOfSpeech, tr(" Part of Speech"), &PartOfSpeechOption),
      TranscriptionBox(this, Ids::Transcription, tr(" Transcription"), &TranscriptionOption),
      ThirdLanguageBox(this, Ids::ThirdLanguage, tr(" Third Language"), &ThirdLanguageOption),
      AgesOption(OptionChain, options.AgeEntries), AgeCombo(this, Ids::AgeList, &AgesOption, true),
      KeysOption(OptionChain, options.KeyEntries), SettingsFile(options.IniFile.FileName.Text)
{
    // The table's COUNT has two characters, so no larger maximum can work.
    MaximumCountEdit.Limit = TOptions::MaximumCountLimit;

    PlaceDialog(tr("Verbilo Options"), 96, 80, 200, 128);

    QGroupBox* databaseGroup = AddGroupBox(tr("&Database"), 10, 10, 79, 107);
    QLabel* fileLabel = AddStatic(tr("&File:"), 17, 35, 20, 8);
    fileLabel->setBuddy(&DatabaseFileEdit);
    Place(&DatabaseFileEdit, 17, 47, 66, 12);
    QPushButton* browse = AddButton(Ids::Browse, tr("&Browse..."), 43, 24, 40, 14);
    // The field flags follow the database; the user only reads them.
    Place(&PartOfSpeechBox, 17, 67, 60, 12);
    PartOfSpeechBox.setFocusPolicy(Qt::ClickFocus);
    Place(&TranscriptionBox, 17, 83, 60, 12);
    Place(&ThirdLanguageBox, 17, 99, 63, 12);
    for (TCheckOption* box : {&PartOfSpeechBox, &TranscriptionBox, &ThirdLanguageBox}) box->setEnabled(false);

    QGroupBox* ageGroup = AddGroupBox(tr("&Age"), 95, 10, 51, 107);
    Place(&AgeCombo, 102, 38, 37, 73);
    QPushButton* ageAdd = AddButton(Ids::AgeAdd, QStringLiteral("&+  +  +"), 102, 22, 11, 12);
    QPushButton* ageDelete = AddButton(Ids::AgeDelete, QStringLiteral("&-  \u2013  -"), 115, 22, 11, 12);
    QPushButton* ageReplace = AddButton(Ids::AgeReplace, QStringLiteral("&=  =  ="), 128, 22, 11, 12);
    // The age buttons' signs and the age list mean nothing read out; a
    // screen reader gets their purpose.
    ageAdd->setAccessibleName(tr("Add age rule"));
    ageDelete->setAccessibleName(tr("Delete age rule"));
    ageReplace->setAccessibleName(tr("Replace age rule"));
    AgeCombo.setAccessibleName(tr("Age rules"));
    AgeCombo.EditField->setAccessibleName(tr("Age rule"));
    AgeCombo.EditField->setAccessibleDescription(tr("COUNT:days, as in 3:7"));
    AgeCombo.ListBox->setAccessibleName(tr("Age rules"));

    QLabel* countLabel = AddStatic(tr("&Maximum Count:"), 154, 85, 32, 18);
    countLabel->setBuddy(&MaximumCountEdit);
    Place(&MaximumCountEdit, 154, 105, 35, 12);
    QPushButton* ok = AddButton(IDOK, tr("OK"), 154, 10, 35, 14);
    ok->setDefault(true);
    QPushButton* cancel = AddButton(IDCANCEL, tr("Cancel"), 154, 28, 35, 14);
    QPushButton* funcs = AddButton(Ids::Funcs, tr("F&uncs..."), 154, 46, 35, 14);
    QPushButton* help = AddButton(Ids::HelpButton, tr("&Help"), 154, 64, 35, 14);

    SetResourceOrder({databaseGroup, fileLabel, &DatabaseFileEdit, browse, &PartOfSpeechBox,
                      &TranscriptionBox, &ThirdLanguageBox, ageGroup, &AgeCombo, ageAdd, ageDelete,
                      ageReplace, countLabel, &MaximumCountEdit, ok, cancel, funcs, help});

    connect(ageAdd, &QPushButton::clicked, this, [this] { CmAgeAdd(); });
    connect(browse, &QPushButton::clicked, this, [this] { CmBrowse(); });
    connect(ageReplace, &QPushButton::clicked, this, [this] { CmAgeReplace(); });
    connect(ageDelete, &QPushButton::clicked, this, [this] { CmAgeDelete(); });
    connect(funcs, &QPushButton::clicked, this, [this] { CmFuncs(); });
    connect(help, &QPushButton::clicked, this, [this] { CmHelp(); });
    // F1 does what the Help button does, as it does in the drill window.
    new QShortcut(QKeySequence(Qt::Key_F1), this, [this] { CmHelp(); });
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CmCancel(); });
}

// The members commit as they are destroyed, in reverse order of
// construction; the controls go before the copies they edit.
TVerbiloOptions::~TVerbiloOptions() = default;

void TVerbiloOptions::CmOk()
{
    FitKeysToMaximumCount();
    TOptionsDialog::CmOk();
}

void TVerbiloOptions::FitKeysToMaximumCount()
{
    unsigned count = 0;
    if (!MaximumCountEdit.TypedValue(count)) return;
    // New records get the default key settings.
    KeysOption.resize(count);
}

void TVerbiloOptions::CmBrowse()
{
    TTableFileDialog dialog(this);
    // One filter; the pattern matches .dbf and .DBF alike.
    dialog.setNameFilter(tr("Database Files (*.dbf)"));
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setDefaultSuffix(QStringLiteral("dbf"));
    if (!FileData.FileName.isEmpty()) dialog.selectFile(FileData.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;

    FileData.FileName = dialog.selectedFiles().first();
    const std::string chosen = QFile::encodeName(FileData.FileName).toStdString();
    // Relative to where the stored name is looked for when the table opens.
    const std::string text = SettingPathText(chosen, SettingsFolder(SettingsFile), HomeFolder());
    DatabaseFileEdit.setText(QFile::decodeName(QByteArray::fromStdString(text)));
}

void TVerbiloOptions::CmAgeAdd() { AgeCombo.AddItem(); }

void TVerbiloOptions::CmAgeReplace() { AgeCombo.SelectionChanged(); }

void TVerbiloOptions::CmAgeDelete() { AgeCombo.DeleteItem(); }

void TVerbiloOptions::CmFuncs()
{
    FitKeysToMaximumCount();
    TKeysDialog dialog(this, &KeysOption, Services);
    dialog.Execute();
}

void TVerbiloOptions::CmHelp()
{
    if (Services.ShowHelp) Services.ShowHelp(this);
}
