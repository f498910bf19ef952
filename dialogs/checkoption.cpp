#include "dialogs/checkoption.h"

TCheckOption::TCheckOption(QWidget* parent, int resourceId, const QString& text, TOption<int>* option)
    : QCheckBox(text, parent), Option(option)
{
    setObjectName(QString::number(resourceId));
}

void TCheckOption::SetupWindow() { setChecked(Option->Value != 0); }

void TCheckOption::CleanupWindow()
{
    if (Option->Accepted) Option->Value = isChecked() ? 1 : 0;
}
