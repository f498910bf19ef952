#include "dialogs/windowtype.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The value of a window property of the given type, empty when missing.
QByteArray Property(Display* display, Window window, const char* name, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    QByteArray value;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, type,
                           &actualType, &format, &items, &after, &data) == Success &&
        data) {
        // Xlib hands 32-bit items over as longs.
        const std::size_t itemSize = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        if (actualType == type)
            value = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(items * itemSize));
        XFree(data);
    }
    return value;
}

// Whether the window manager running now names itself Openbox.
bool UnderOpenbox()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return false;
    const QByteArray check =
        Property(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.size() < static_cast<qsizetype>(sizeof(Window))) return false;
    Window manager = 0;
    std::memcpy(&manager, check.constData(), sizeof manager);
    return Property(display, manager, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False)) ==
           "Openbox";
}

}  // namespace

void AskForTitleOnly(QWidget* dialog)
{
    if (!UnderOpenbox()) return;
    dialog->winId();
    dialog->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
    // The window's types are written when its flags are.
    if (QWindow* window = dialog->windowHandle()) window->setFlags(window->flags());
}
