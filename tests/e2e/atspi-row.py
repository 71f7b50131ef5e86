#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running program's accessibility tree over AT-SPI and checks, one row of a table each, what a
# screen reader learns from it: the rows are list items of a list, each with a check box that switches it
# (with a checked-state event); the system header is an expandable button that sends its expanded change;
# "More actions" is pressed into its menu, which holds Start at Login; the add field is named with its example as description; the
# search count, once typing pauses, and the error banner that another program's change of the file brings
# are notifications shown. Exits 0 when all holds,
# 1 with the reasons when it does not.
#
#   atspi-row.py HOSTS-FILE WINDOW-TITLE
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

ROW = "shop.test, 127.0.0.1"
HEADER = "System defaults, 1"
EXAMPLE = "myapp.test  or  10.0.0.5 myapp.test"
SEARCH = "web1"
HOSTS = sys.argv[1]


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


def named(name, role):
    app = application()
    return find(app, lambda n: n.name == name and n.getRole() == role) if app else None


def wait_for(read, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        value = read()
        if value is not None:
            return value
        time.sleep(0.2)
    return None


def events_during(kinds, act, seconds=2.0):
    """The events of the given kinds while `act` runs and for `seconds` after: (type, role, name, detail1)."""
    seen = []

    def listener(event):
        try:
            seen.append((event.type, event.source.getRole(), event.source.name, event.detail1))
        except Exception:
            pass

    for kind in kinds:
        pyatspi.Registry.registerEventListener(listener, kind)
    GLib.timeout_add(100, lambda: act() and False)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(listener, kind)
    return seen


def action_names(node):
    actions = node.queryAction()
    return [actions.getName(i) for i in range(actions.nActions)]


def press(node, name="press"):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i).lower() == name:
            actions.doAction(i)
            return True
    return False


def notification_shown(events):
    return [name for kind, role, name, on in events
            if kind == "object:state-changed:showing" and role == pyatspi.ROLE_NOTIFICATION and on == 1]


def check_row():
    row = named(ROW, pyatspi.ROLE_CHECK_BOX)
    if not row.getState().contains(pyatspi.STATE_CHECKED):
        return "the switched-on row does not read as checked"
    names = action_names(row)
    if len(names) != len(set(names)):
        return "an action is listed twice: %s" % names
    events = events_during(["object:state-changed:checked"], lambda: press(row, "toggle"))
    if ROW not in [name for _, _, name, _ in events]:
        return "no checked-state event came from the row after its toggle action (%s)" % events
    if wait_for(lambda: True if not named(ROW, pyatspi.ROLE_CHECK_BOX).getState().contains(pyatspi.STATE_CHECKED)
                else None, 5) is None:
        return "after the toggle action the row still reads as checked"
    return None


def check_list():
    item = named(ROW, pyatspi.ROLE_LIST_ITEM)
    if item is None:
        return "the row is no list item"
    parent = item.parent
    if parent is None or parent.getRole() != pyatspi.ROLE_LIST or parent.name != "Mappings":
        return "the row's list item stands in no list named Mappings"
    items = [parent.getChildAtIndex(i) for i in range(parent.childCount)]
    if sum(1 for child in items if child.getRole() == pyatspi.ROLE_LIST_ITEM) < 3:
        return "the list holds fewer than three list items"
    if item.getIndexInParent() < 0 or items[item.getIndexInParent()] != item:
        return "the row's place in its list is wrong"
    hidden = find(application(), lambda n: n.name.startswith("localhost"))
    if hidden is not None:
        return "the rows of the collapsed system section are in the tree"
    return None


def check_header():
    header = named(HEADER, pyatspi.ROLE_PUSH_BUTTON)
    state = header.getState()
    if not state.contains(pyatspi.STATE_EXPANDABLE) or state.contains(pyatspi.STATE_EXPANDED):
        return "the collapsed system header does not read as expandable and collapsed"
    events = events_during(["object:state-changed:expanded"], lambda: press(header))
    if (("object:state-changed:expanded", pyatspi.ROLE_PUSH_BUTTON, HEADER, 1) not in events):
        return "pressing the header sent no expanded event (%s)" % events
    if not named(HEADER, pyatspi.ROLE_PUSH_BUTTON).getState().contains(pyatspi.STATE_EXPANDED):
        return "the pressed header does not read as expanded"
    events = events_during(["object:state-changed:expanded"], lambda: press(named(HEADER, pyatspi.ROLE_PUSH_BUTTON)))
    if (("object:state-changed:expanded", pyatspi.ROLE_PUSH_BUTTON, HEADER, 0) not in events):
        return "pressing it again sent no collapsed event (%s)" % events
    return None


def check_field():
    field = named("Add mapping", pyatspi.ROLE_TEXT)
    if field is None:
        return "no text field named 'Add mapping'"
    if field.description != EXAMPLE:
        return "the add field's description is %r, not the example" % field.description
    return None


def check_search():
    window = subprocess.run(["xdotool", "search", "--name", "^Vandrell$"], capture_output=True, text=True)
    ids = window.stdout.split()
    if not ids:
        return "the panel's window is not found by its title"

    def type_search():
        subprocess.run(["xdotool", "windowfocus", "--sync", ids[0]], check=False)
        subprocess.run(["xdotool", "key", "--window", ids[0], "ctrl+f"], check=False)
        subprocess.run(["xdotool", "type", "--delay", "60", SEARCH], check=False)
        return True

    with open(HOSTS) as hosts:
        customs = [line.split()[1] for line in hosts if line.strip() and "localhost" not in line]
    expected = "%d of %d" % (sum(1 for name in customs if SEARCH in name), len(customs))
    spoken = notification_shown(events_during(["object:state-changed:showing"], type_search, 4))
    if spoken != [expected]:
        return "the search count was announced as %s, not once as %r" % (spoken, expected)
    return None


def check_actions_and_banner():
    button = named("More actions", pyatspi.ROLE_PUSH_BUTTON)
    if "Press" not in action_names(button):
        return "'More actions' has no Press action: %s" % action_names(button)
    events = events_during(["object:state-changed:showing"], lambda: press(button))
    shown = [name for _, role, name, on in events if role == pyatspi.ROLE_MENU_ITEM and on]
    if "Refresh" not in shown:
        return "pressing 'More actions' showed no menu with Refresh (%s)" % events
    if "Start at Login" not in shown:
        return "the menu holds no Start at Login (%s)" % shown
    # Refresh closes the menu; then another program leaves a hosts file that is not UTF-8: the program,
    # which follows the file, cannot read it, and the error banner appears.
    press(named("Refresh", pyatspi.ROLE_MENU_ITEM))
    time.sleep(0.5)

    def break_file():
        with open(HOSTS, "wb") as hosts:
            hosts.write(b"127.0.0.1 \xff\xfe.test\n")

    events = events_during(["object:state-changed:showing", "object:property-change:accessible-name"],
                           break_file, 3)
    if len(notification_shown(events)) != 1:
        return "the error banner appeared without a notification shown (%s)" % events
    # Qt sends the name of an object that appears after its showing event: a screen reader reads both
    # before it speaks.
    banner = find(application(), lambda n: n.getRole() == pyatspi.ROLE_NOTIFICATION
                  and n.getState().contains(pyatspi.STATE_SHOWING))
    if banner is None or not banner.name:
        return "the shown notification has no message"
    return None


CHECKS = [
    ("the rows are list items of a list", check_list),
    ("the add field is named, its example the description", check_field),
    ("a row is a check box that its toggle action switches", check_row),
    ("the system header sends its expanded changes", check_header),
    ("the search count is announced once typing pauses", check_search),
    ("'More actions' opens its menu with Start at Login; the error banner is announced when the file turns unreadable", check_actions_and_banner),
]


def main():
    if wait_for(lambda: named(ROW, pyatspi.ROLE_CHECK_BOX)) is None:
        print("no check box named %r in the program's tree" % ROW)
        return 1
    failed = 0
    for name, check in CHECKS:
        try:
            problem = check()
        except Exception as error:
            problem = "%s: %s" % (type(error).__name__, error)
        print("%s: %s" % ("FAIL" if problem else "ok", name + (" (%s)" % problem if problem else "")))
        failed += problem is not None
    return 1 if failed else 0


sys.exit(main())
