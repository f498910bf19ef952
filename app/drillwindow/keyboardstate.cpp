#include "app/drillwindow/keyboardstate.h"

#include <QGuiApplication>
#include <cstring>

#include <X11/XKBlib.h>

namespace {

Display* XDisplay()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

}  // namespace

unsigned SlashKeyCode()
{
    Display* display = XDisplay();
    if (!display) return 0;
    // Keys are named by their place on the keyboard: AB10 is the tenth key
    // of the bottom letter row, the same key in every layout and group.
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!keyboard) return 0;
    unsigned code = 0;
    if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names &&
        keyboard->names->keys) {
        for (int k = keyboard->min_key_code; k <= keyboard->max_key_code && code == 0; ++k)
            if (std::strncmp(keyboard->names->keys[k].name, "AB10", XkbKeyNameLength) == 0)
                code = static_cast<unsigned>(k);
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return code;
}

int CapsLockState()
{
    Display* display = XDisplay();
    if (!display) return -1;
    // The indicator the server lights for Caps Lock; where a keymap names
    // none, the locked Lock modifier that it would show.
    Bool on = False;
    if (XkbGetNamedIndicator(display, XInternAtom(display, "Caps Lock", False), nullptr, &on, nullptr,
                             nullptr))
        return on ? 1 : 0;
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return -1;
    return (state.locked_mods & LockMask) ? 1 : 0;
}
