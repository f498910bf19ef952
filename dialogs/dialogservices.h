#pragma once

#include <QFont>
#include <QPalette>
#include <functional>

class QWidget;

// What the option dialogs take from the program that runs them: the font
// they are laid out and drawn in, their colours, and the way to open its
// help (the Help buttons), which is handed the dialog that asks.
struct TDialogServices {
    QFont Font;
    QPalette Palette;
    std::function<void(QWidget*)> ShowHelp;
};
