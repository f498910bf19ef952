#include "app/help/help.h"

#include "app/help/helpwindow.h"

void ShowHelp(QWidget* parent)
{
    THelpWindow* window = THelpWindow::Find();
    if (!window) window = new THelpWindow;
    window->AttachTo(parent);
    window->ShowContents();
}
