#pragma once

class QWidget;

// Opens the program's help at its contents page ("&Help", F1, and the Help
// buttons of the dialogs). parent is the window the request comes from; it may
// be none.
void ShowHelp(QWidget* parent);
