#include "dialogs/dialoghelp.h"

void ShowDialogHelp(QWidget*) {}
