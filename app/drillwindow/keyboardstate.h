#pragma once

// What the drill window asks of the keyboard beyond its key events: where
// a key lies on it, whatever layout is active, and whether Caps Lock is on.
// Under X11 both come from the server's keyboard description (XKB); where
// there is no X server (the offscreen platform) they are unknown.

// The key code the window system gives the key right of the full stop on a
// US keyboard (slash and question mark there, full stop and comma on the
// Russian layout), or 0 when no keyboard description is at hand.
unsigned SlashKeyCode();

// The Caps Lock indicator: 1 on, 0 off, -1 unknown.
int CapsLockState();
