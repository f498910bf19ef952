#pragma once

class QWidget;

// Opens the program's help at its contents page, over the given dialog.
void ShowDialogHelp(QWidget* dialog);
