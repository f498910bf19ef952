#pragma once

#include <QIcon>
#include <QString>

// The icon of the image file `fileName` (a resource, say), read on a thread
// of its own from now on. Reading an image first looks through Qt's image
// format plugins, which takes longer than the rest of the window system's
// start; whoever first draws the icon or asks for its sizes (the window
// system, when a window is made) waits for the reading only if it is not
// done yet. Call it on the thread of the application.
QIcon PendingIcon(const QString& fileName);
