#include "app/runoptions.h"

// The Options dialog is not part of the program yet: the command answers
// Cancel, which leaves every setting as it is.
int RunOptions(QWidget*, TOptions&) { return 2; }
