#include "app/help.h"

// The help pages are not part of the program yet.
void ShowHelp(QWidget*) {}
