#pragma once

#include <QCheckBox>

#include "dialogs/windowhooks.h"
#include "options/option.h"

// A check box for a 0/1 setting.
class TCheckOption : public QCheckBox, public TWindowHooks {
public:
    TCheckOption(QWidget* parent, int resourceId, const QString& text, TOption<int>* option);

    void SetupWindow() override;
    void CleanupWindow() override;

    TOption<int>* Option;
};
