#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>

#include "dialogs/checkoption.h"
#include "dialogs/combooption.h"
#include "dialogs/editoption.h"
#include "dialogs/optiondialog.h"
#include "options/age.h"
#include "options/character.h"
#include "options/keys.h"
#include "options/option.h"
#include "options/optionlist.h"
#include "options/options.h"
#include "resources/controlids.h"

class QKeyEvent;

// What the Browse file dialog keeps between runs in one Options dialog: the
// last file chosen, where the next Browse starts.
struct TFileData {
    QString FileName;
};

// The Options dialog: the database file, the age rules, the maximum count
// and, through "F&uncs...", the key settings. Its members are working copies
// and the controls that edit them; destroying the dialog commits the
// accepted copies in reverse order of the members: keys, ages, the three
// field flags, the maximum count, the file name.
class TVerbiloOptions : public TOptionsDialog {
    Q_DECLARE_TR_FUNCTIONS(TVerbiloOptions)

public:
    static constexpr int ResourceId = Ids::OptionsDialog;

    TVerbiloOptions(QWidget* parent, TOptions& options, const TDialogServices& services);
    ~TVerbiloOptions() override;

    void CmOk() override;
    void CmBrowse();
    void CmAgeAdd();
    void CmAgeReplace();
    void CmAgeDelete();
    void CmFuncs();
    void CmHelp();

    // Gives the working key list one record per count below the typed
    // Maximum Count; a text that is not a number leaves the list alone.
    void FitKeysToMaximumCount();

    TFileData FileData;
    TOption<character> DatabaseFileOption;
    TEditOption<character> DatabaseFileEdit;
    TOption<unsigned int> MaximumCountOption;
    TEditOption<unsigned int> MaximumCountEdit;
    TOption<int> PartOfSpeechOption;
    TOption<int> TranscriptionOption;
    TOption<int> ThirdLanguageOption;
    TCheckOption PartOfSpeechBox;
    TCheckOption TranscriptionBox;
    TCheckOption ThirdLanguageBox;
    TOptionList<TAge> AgesOption;
    TComboOption<TAge> AgeCombo;
    TOptionList<TKeys> KeysOption;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The command of an age key, 0 for any other key: Alt with "+" or "-"
    // (or the dash) whatever Shift it took, on any layout, and the keypad's
    // plus and minus with Alt or, in the age list and its edit field, alone.
    // On a desktop where Alt+Shift switches the layout the keypad keys are
    // the ones that need no Shift.
    unsigned AgeKeyCommand(const QKeyEvent* key) const;

    // Browse makes names relative to the settings file's folder.
    std::string SettingsFile;
};
