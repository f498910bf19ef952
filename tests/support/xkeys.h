#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Keys pressed on an X server by their place on the keyboard, in a chosen
// layout group, the way the keyboard itself sends them (XTest). xdotool
// picks a key and a group for a character itself, so it cannot press the
// key of "/" while the Russian layout is active.

// Presses and releases the key with the XKB name `key` ("AB10": right of
// the full stop on a US keyboard; "BKSL": backslash) with `modifiers`
// (keysym names such as "Control_L", "Alt_L", "Shift_L") held, after
// locking layout group `group` (from 0). False when the server or the key
// is not found.
bool PressKey(const std::string& display, const char* key, int group,
              const std::vector<const char*>& modifiers);

// Locks layout group `group` (from 0).
bool LockGroup(const std::string& display, int group);

// Sets the Caps Lock state on the server itself, with no key event to any
// window, as another program or a second keyboard would.
bool LockCapitals(const std::string& display, bool on);

}  // namespace testsupport
