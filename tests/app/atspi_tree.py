#!/usr/bin/python3
"""Prints every window of a running Verbilo as a screen reader finds it.

    dbus-run-session -- /usr/bin/python3 atspi_tree.py PROGRAM

Run inside a D-Bus session of its own on an X server named by DISPLAY: it
starts the accessibility bus, starts PROGRAM with Qt's accessibility bridge
on, judges the first question wrong, opens the statistics window, the
Options dialog and the Function Keys dialog over it (xdotool), and then
prints one line per accessible object that is showing:

    DEPTH<TAB>ROLE<TAB>NAME<TAB>DESCRIPTION<TAB>CHILDREN

with a line "window<TAB>TITLE" before each window. It ends the program.
"""

import os
import subprocess
import sys
import time

import pyatspi

BUS_LAUNCHER = '/usr/libexec/at-spi-bus-launcher'


def xdotool(*arguments):
    return subprocess.run(['xdotool', *arguments], capture_output=True, text=True, timeout=30).stdout


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and child.name == name:
            return child
    return None


def windows(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount) if app.getChildAtIndex(i) is not None]


def wait_for(test, what, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = test()
        if found:
            return found
        time.sleep(0.2)
    raise SystemExit(f'timed out waiting for {what}')


def activate(title):
    """Gives the X window of that title the focus, once it is shown."""
    found = wait_for(lambda: xdotool('search', '--onlyvisible', '--name', title).split(), title)
    xdotool('windowactivate', '--sync', found[0])


def window_titled(app, title):
    return next((w for w in windows(app) if w.name == title), None)


def walk(node, depth, out):
    try:
        if depth > 0 and not node.getState().contains(pyatspi.STATE_SHOWING):
            return
        fields = [str(depth), node.getRoleName(), node.name or '', node.description or '', str(node.childCount)]
    except Exception:
        return
    out.append('\t'.join(f.replace('\t', ' ').replace('\n', ' ') for f in fields))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def main():
    program = sys.argv[1]
    bus = subprocess.Popen([BUS_LAUNCHER, '--launch-immediately'])
    time.sleep(1)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_QPA_PLATFORM='xcb')
    verbilo = subprocess.Popen([program], env=env)
    try:
        app = wait_for(lambda: application('Verbilo'), 'the program on the accessibility bus')
        wait_for(lambda: window_titled(app, 'Verbilo'), 'the drill window')
        activate('^Verbilo$')
        # A wrong answer in each box, judged; then the other windows.
        xdotool('type', '--delay', '40', 'dog')
        xdotool('key', '--delay', '40', 'Tab', 'c', 'a', 't', 'ctrl+Return')
        xdotool('key', 'ctrl+t')
        wait_for(lambda: window_titled(app, 'Verbilo Statistics'), 'the statistics window')
        activate('^Verbilo$')
        xdotool('key', 'ctrl+o')
        wait_for(lambda: window_titled(app, 'Verbilo Options'), 'the Options dialog')
        activate('^Verbilo Options$')
        xdotool('key', 'alt+u')
        wait_for(lambda: window_titled(app, 'Function Keys'), 'the Function Keys dialog')
        out = []
        for top in windows(app):
            out.append(f'window\t{top.name}')
            walk(top, 0, out)
        print('\n'.join(out))
    finally:
        verbilo.kill()
        verbilo.wait()
        bus.terminate()
        bus.wait()


if __name__ == '__main__':
    main()
