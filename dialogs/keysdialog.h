#pragma once

#include <QCoreApplication>
#include <array>
#include <memory>

#include "dialogs/checkmember.h"
#include "dialogs/combooption.h"
#include "dialogs/optiondialog.h"
#include "options/keys.h"
#include "options/optionlist.h"
#include "resources/controlids.h"

// The list box of key record numbers with the nine check boxes that show the
// fields of the selected record.
class TKeysComboBox : public TComboOption<TKeys> {
public:
    TKeysComboBox(QWidget* parent, int resourceId, TOptionList<TKeys>* list);

    // In resource order (509, 510, 502 ... 508).
    std::array<std::unique_ptr<TCheckMember<TKeys>>, TKeys::FieldCount> Boxes;
};

// The Function Keys dialog. It edits the Options dialog's working key list
// in place: OK accepts that list, Cancel resets it to the stored records, and
// nothing is written from here.
class TKeysDialog : public TOptionDialog {
    Q_DECLARE_TR_FUNCTIONS(TKeysDialog)

public:
    static constexpr int ResourceId = Ids::KeysDialog;

    TKeysDialog(QWidget* parent, TOptionList<TKeys>* keys, const TDialogServices& services);

    void CmHelp();

    TKeysComboBox KeysList;
    // Pixels the check box column was widened by so that every text shows
    // whole (0 with the program's own font).
    int TextRoom = 0;

private:
    void FitCheckBoxTexts();
};
