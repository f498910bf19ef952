#include "app/runoptions.h"

#include "dialogs/verbilooptions.h"

int RunOptions(QWidget* parent, TOptions& options)
{
    // The dialog object goes before the caller reads the settings again:
    // destroying it commits and writes what OK accepted.
    TVerbiloOptions dialog(parent, options);
    return dialog.Execute();
}
