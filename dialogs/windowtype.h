#pragma once

class QWidget;

// Asks the window manager for a title bar with no minimize and no maximize
// button on a modal option dialog, as far as it lets a window ask. Qt types
// the dialog as a dialog and asks, through the Motif hints, for no buttons
// but close; openbox follows neither for its buttons and draws minimize and
// maximize on every dialog (minimize then hides the drill window with it),
// but draws a toolbar with its close button alone. So under openbox the
// dialog is typed as a toolbar first, a dialog after; other window managers
// see the dialog type. No hint takes the close button away: there it does
// what Cancel does. Call before the dialog is first shown.
void AskForTitleOnly(QWidget* dialog);
