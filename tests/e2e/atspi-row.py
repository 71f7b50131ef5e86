#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running program's accessibility tree over AT-SPI: the row of shop.test is a check box,
# checked, with each action once; its toggle action switches it off, with a checked-state event, and the
# tree then shows it unchecked; the system header is an expandable button, collapsed. Exits 0 when all
# holds, 1 with the reason when it does not.
import sys
import time

import pyatspi
from gi.repository import GLib

ROW = "shop.test, 127.0.0.1"
HEADER = "System defaults, 1"


def find(node, test, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if test(node):
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), test, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower().startswith("vandrell"):
            return app
    return None


def row():
    app = application()
    return find(app, lambda n: n.name == ROW and n.getRole() == pyatspi.ROLE_CHECK_BOX) if app else None


def wait_for(read, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        value = read()
        if value is not None:
            return value
        time.sleep(0.2)
    return None


def main():
    found = wait_for(row)
    if found is None:
        print("no check box named %r in the program's tree" % ROW)
        return 1
    if not found.getState().contains(pyatspi.STATE_CHECKED):
        print("the switched-on row does not read as checked")
        return 1
    actions = found.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if len(names) != len(set(names)):
        print("an action is listed twice: %s" % names)
        return 1
    toggle = next((i for i, name in enumerate(names) if name.lower() == "toggle"), None)
    if toggle is None:
        print("no toggle action among %s" % names)
        return 1
    # Assistive tools learn of the change from an event, not by reading the tree again.
    events = []
    pyatspi.Registry.registerEventListener(lambda e: events.append(e.source.name), "object:state-changed:checked")
    actions.doAction(toggle)
    GLib.timeout_add(2000, lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    if ROW not in events:
        print("no checked-state event came from the row (events from: %s)" % events)
        return 1
    off = wait_for(lambda: True if (r := row()) is not None and not r.getState().contains(pyatspi.STATE_CHECKED)
                   else None, 5)
    if off is None:
        print("after the toggle action the row still reads as checked")
        return 1
    app = application()
    header = find(app, lambda n: n.name == HEADER and n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    if header is None:
        print("no button named %r in the program's tree" % HEADER)
        return 1
    state = header.getState()
    if not state.contains(pyatspi.STATE_EXPANDABLE) or state.contains(pyatspi.STATE_EXPANDED):
        print("the collapsed system header does not read as expandable and collapsed")
        return 1
    print("row %r: checked, toggled, unchecked; actions %s; %r collapsed" % (ROW, names, HEADER))
    return 0


sys.exit(main())
