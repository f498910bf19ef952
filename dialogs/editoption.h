#pragma once

#include <limits>

#include <QLineEdit>

#include "dialogs/windowhooks.h"
#include "options/character.h"
#include "options/option.h"

template <class T>
class TEditOption;

// An edit field for a text setting. The text is kept as typed: file names
// are case-sensitive here, so no letter is folded.
template <>
class TEditOption<character> : public QLineEdit, public TWindowHooks {
public:
    TEditOption(QWidget* parent, int resourceId, TOption<character>* option);

    void SetupWindow() override;
    void CleanupWindow() override;

    TOption<character>* Option;
};

// An edit field for a number setting. A text that does not start with a
// number leaves the setting as it was; "12x" gives 12.
template <>
class TEditOption<unsigned int> : public QLineEdit, public TWindowHooks {
public:
    TEditOption(QWidget* parent, int resourceId, TOption<unsigned int>* option);

    void SetupWindow() override;
    void CleanupWindow() override;

    // The number the field's text starts with, at most Limit; false when
    // the text does not start with a number.
    bool TypedValue(unsigned& value) const;

    TOption<unsigned int>* Option;
    // A larger typed number is stored as this one.
    unsigned Limit = std::numeric_limits<unsigned>::max();
};
