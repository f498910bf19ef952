#include "tests/support/xkeys.h"

#include <cstring>
#include <memory>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

namespace testsupport {

namespace {

struct TCloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using TDisplay = std::unique_ptr<Display, TCloseDisplay>;

KeyCode CodeOf(Display* display, const char* name)
{
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!keyboard) return 0;
    KeyCode code = 0;
    if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names &&
        keyboard->names->keys)
        for (int k = keyboard->min_key_code; k <= keyboard->max_key_code && code == 0; ++k)
            if (std::strncmp(keyboard->names->keys[k].name, name, XkbKeyNameLength) == 0)
                code = static_cast<KeyCode>(k);
    XkbFreeKeyboard(keyboard, 0, True);
    return code;
}

}  // namespace

bool LockGroup(const std::string& display, int group)
{
    const TDisplay server(XOpenDisplay(display.c_str()));
    if (!server) return false;
    XkbLockGroup(server.get(), XkbUseCoreKbd, static_cast<unsigned>(group));
    XSync(server.get(), False);
    return true;
}

bool LockCapitals(const std::string& display, bool on)
{
    const TDisplay server(XOpenDisplay(display.c_str()));
    if (!server) return false;
    XkbLockModifiers(server.get(), XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(server.get(), False);
    return true;
}

bool PressKey(const std::string& display, const char* key, int group,
              const std::vector<const char*>& modifiers)
{
    const TDisplay server(XOpenDisplay(display.c_str()));
    if (!server) return false;
    Display* x = server.get();
    const KeyCode code = CodeOf(x, key);
    if (code == 0) return false;
    XkbLockGroup(x, XkbUseCoreKbd, static_cast<unsigned>(group));
    XSync(x, False);
    std::vector<KeyCode> held;
    for (const char* name : modifiers) {
        const KeyCode modifier = XKeysymToKeycode(x, XStringToKeysym(name));
        if (modifier == 0) return false;
        held.push_back(modifier);
        XTestFakeKeyEvent(x, modifier, True, CurrentTime);
    }
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    for (auto it = held.rbegin(); it != held.rend(); ++it) XTestFakeKeyEvent(x, *it, False, CurrentTime);
    XSync(x, False);
    return true;
}

}  // namespace testsupport
