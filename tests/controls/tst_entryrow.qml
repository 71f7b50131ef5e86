// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Vandrell.Controls

TestCase {
    id: testCase

    name: "EntryRow"
    width: 360
    height: 200
    when: windowShown
    visible: true

    readonly property string hosts: "127.0.0.1 localhost\n"
                                    + "10.0.0.5 api.test\n"
                                    + "10.0.0.6 multi.test second.test third.test\n"
                                    + "# 10.0.0.7 off.test\n"
                                    + "255.255.255.255 broadcasthost\n"

    Component {
        id: rowComponent

        // Wired to the store as the list wires its rows.
        EntryRow {
            id: row

            width: 344
            onToggleRequested: harness.store.toggle(row.entryId)
            onRemoveRequested: harness.store.remove(row.entryId)
        }
    }

    function init() {
        ReduceMotion.enabled = true;
        harness.useFile(testCase.hosts);
    }

    // The custom entry whose first hostname is `name`, as a row on the test window.
    function customRow(name) {
        for (let i = 0;; ++i) {
            const fields = harness.customEntry(i);
            if (fields.ip === "")
                return null;
            if ((fields.hostnames[0] ?? "") === name)
                return testCase.makeRow(fields);
        }
    }
    function systemRow(index) {
        return testCase.makeRow(harness.systemEntry(index));
    }
    function makeRow(fields) {
        const row = createTemporaryObject(rowComponent, testCase, fields);
        verify(row !== null, "the row must be created from the entry's fields");
        // Positioners lay out before the next frame.
        tryVerify(() => testCase.child(row, "toggleButton").height > 0);
        return row;
    }
    function child(row, name) {
        return findChild(row, name);
    }

    function test_badge_data() {
        return [
            {tag: "one hostname shows no badge", name: "api.test", badge: false},
            {tag: "three hostnames show +2", name: "multi.test", badge: true, text: "+2",
             tooltip: "second.test  third.test"},
        ];
    }
    function test_badge(data) {
        const row = testCase.customRow(data.name);
        const badge = testCase.child(row, "badge");
        compare(badge.visible, data.badge);
        if (data.badge) {
            compare(badge.names, data.tooltip);
            compare(findChild(badge, "badgeText").text, data.text);
        }
        compare(testCase.child(row, "name").text, data.name);
    }

    function test_accessibility_data() {
        return [
            {tag: "switched-on mapping", name: "api.test", label: "api.test, 10.0.0.5", value: "on",
             hint: "Toggles this entry on or off."},
            {tag: "switched-off mapping", name: "off.test", label: "off.test, 10.0.0.7", value: "off",
             hint: "Toggles this entry on or off."},
            {tag: "several hostnames", name: "multi.test",
             label: "multi.test, second.test, third.test, 10.0.0.6", value: "on",
             hint: "Toggles this entry on or off."},
            {tag: "system entry", system: 0, label: "localhost, 127.0.0.1, system entry, locked", value: "on",
             hint: ""},
        ];
    }
    function test_accessibility(data) {
        const row = data.system !== undefined ? testCase.systemRow(data.system) : testCase.customRow(data.name);
        const button = testCase.child(row, "toggleButton");
        compare(button.Accessible.name, data.label);
        compare(button.Accessible.description, data.hint);
        compare(button.Accessible.role, Accessible.CheckBox);
        verify(button.Accessible.checkable);
        compare(button.Accessible.checked, data.value === "on");
    }

    function test_noHostnames() {
        const row = testCase.makeRow({entryId: "{00000000-0000-4000-8000-000000000000}", ip: "10.0.0.8",
                                      hostnames: [], isEnabled: true, isSystem: false});
        compare(testCase.child(row, "name").text, "");
        verify(!testCase.child(row, "badge").visible);
        compare(testCase.child(row, "toggleButton").Accessible.name, ", 10.0.0.8");
    }

    function test_clickSwitchesTheMapping() {
        const row = testCase.customRow("api.test");
        const id = row.entryId;
        verify(harness.isEnabled(id));
        mouseClick(row, 40, row.height / 2);
        verify(!harness.isEnabled(id), "a click switches the mapping off");
        verify(harness.store.hasUnsavedChanges);
        mouseClick(row, 40, row.height / 2);
        verify(harness.isEnabled(id), "a second click switches it on again");
        verify(!harness.store.hasUnsavedChanges);
    }

    function test_hoverShowsTrashThatRemoves() {
        const row = testCase.customRow("api.test");
        const trash = testCase.child(row, "trashButton");
        verify(!trash.visible, "no trash button before the pointer is over the row");
        mouseMove(row, 40, row.height / 2);
        tryVerify(() => row.hovering);
        verify(trash.visible, "hovering shows the trash button");
        compare(trash.ToolTip.text, "Remove entry");
        const id = row.entryId;
        mouseClick(trash);
        verify(!harness.contains(id), "the trash button removes the mapping");
        mouseMove(testCase, 5, 190);
    }

    function test_contextMenu_data() {
        return [
            {tag: "switched-on mapping", name: "api.test", first: "Turn Off", afterToggle: false},
            {tag: "switched-off mapping", name: "off.test", first: "Turn On", afterToggle: true},
        ];
    }
    function test_contextMenu(data) {
        const row = testCase.customRow(data.name);
        const id = row.entryId;

        mouseClick(row, 40, row.height / 2, Qt.RightButton);
        let toggleItem = findChild(row, "toggleItem");
        verify(toggleItem !== null, "a right click opens the context menu");
        const removeItem = findChild(row, "removeItem");
        compare(toggleItem.text, data.first);
        compare(removeItem.text, "Remove");
        toggleItem.triggered();
        compare(harness.isEnabled(id), data.afterToggle);

        mouseClick(row, 40, row.height / 2, Qt.RightButton);
        tryVerify(() => findChild(row, "removeItem") !== null);
        findChild(row, "removeItem").triggered();
        verify(!harness.contains(id), "Remove removes the mapping");
    }

    function test_systemRowIsLockedAndDimmed() {
        const ordinary = testCase.customRow("api.test");
        const ordinaryOpacity = ordinary.opacity;
        // Out of the way of the pointer over the row under test.
        ordinary.visible = false;
        const row = testCase.systemRow(0);
        verify(row.opacity > 0 && row.opacity < ordinaryOpacity, "a system row is drawn fainter than a custom one");
        const lock = testCase.child(row, "lock");
        verify(lock.visible);
        const restingLock = lock.opacity;
        verify(!testCase.child(row, "toggleButton").enabled, "a system row cannot be clicked");
        const id = row.entryId;

        mouseClick(row, 40, row.height / 2);
        verify(harness.isEnabled(id));
        mouseMove(row, 40, row.height / 2);
        tryVerify(() => row.hovering);
        verify(!testCase.child(row, "trashButton").visible, "no trash button on a system row");
        verify(lock.opacity > restingLock, "the pointer over the row brings out its lock");
        mouseClick(row, 40, row.height / 2, Qt.RightButton);
        compare(findChild(row, "toggleItem"), null, "a system row has no context menu");
        row.remove();
        verify(harness.contains(id), "the Remove action leaves a system entry alone");
        verify(!harness.store.hasUnsavedChanges);
        mouseMove(testCase, 5, 190);
    }

    function test_ordinaryRowHasNoLock() {
        const row = testCase.customRow("api.test");
        verify(!testCase.child(row, "lock").visible);
    }
}
