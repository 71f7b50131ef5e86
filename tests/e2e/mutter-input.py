#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Real input and screenshots for GNOME Shell run headless (gnome-shell --headless has no input devices): mutter's
# org.gnome.Mutter.RemoteDesktop session, driven by lines on standard input, one command a line:
#     click X Y          moves the pointer to X, Y on the screen, then presses and releases the left button
#     doubleclick X Y    the same, twice within a double click's time
#     move X Y           moves the pointer to X, Y
#     type TEXT          presses and releases the keys of TEXT (lower-case letters, digits and '.')
#     key NAME           presses and releases Return, Escape or Shift
#     shot FILE          takes a screenshot into the PNG file FILE (through org.gnome.Shell.Screenshot, which the
#                        shell grants to the owner of org.gnome.Screenshot)
# It prints "ready" once the session has started and "done" after each command, and ends with its input.
import sys
import time

import dbus

LEFT_BUTTON = 0x110  # BTN_LEFT
KEYS = {"Escape": 1, "Return": 28, "Shift": 42}
CHARACTERS = dict(zip("1234567890", range(2, 12)))
CHARACTERS.update(zip("qwertyuiop", range(16, 26)))
CHARACTERS.update(zip("asdfghjkl", range(30, 39)))
CHARACTERS.update(zip("zxcvbnm", range(44, 51)))
CHARACTERS["."] = 52

bus = dbus.SessionBus()
bus.request_name("org.gnome.Screenshot")
remote = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop"),
                        "org.gnome.Mutter.RemoteDesktop")
session = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", remote.CreateSession()),
                         "org.gnome.Mutter.RemoteDesktop.Session")
session.Start()
screenshot = dbus.Interface(bus.get_object("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot"),
                            "org.gnome.Shell.Screenshot")


def pause():
    time.sleep(0.06)


def move(x, y):
    # Relative motion needs no screen-cast stream; from far beyond the top left corner the pointer stands at 0, 0.
    session.NotifyPointerMotionRelative(-100000.0, -100000.0)
    session.NotifyPointerMotionRelative(float(x), float(y))
    pause()


def click():
    session.NotifyPointerButton(LEFT_BUTTON, True)
    pause()
    session.NotifyPointerButton(LEFT_BUTTON, False)
    pause()


def key(code):
    session.NotifyKeyboardKeycode(code, True)
    pause()
    session.NotifyKeyboardKeycode(code, False)
    pause()


print("ready", flush=True)
for line in sys.stdin:
    words = line.split()
    command, arguments = (words[0], words[1:]) if words else ("", [])
    if command in ("click", "doubleclick", "move") and len(arguments) == 2:
        move(int(arguments[0]), int(arguments[1]))
        if command != "move":
            click()
        if command == "doubleclick":
            click()
    elif command == "type" and len(arguments) == 1 and all(c in CHARACTERS for c in arguments[0]):
        for character in arguments[0]:
            key(CHARACTERS[character])
    elif command == "key" and len(arguments) == 1 and arguments[0] in KEYS:
        key(KEYS[arguments[0]])
    elif command == "shot" and len(arguments) == 1:
        success, _ = screenshot.Screenshot(False, False, arguments[0])
        if not success:
            print("the shell took no screenshot", file=sys.stderr, flush=True)
    else:
        print("not a command: " + line.strip(), file=sys.stderr, flush=True)
    print("done", flush=True)
session.Stop()
