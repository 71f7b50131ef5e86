// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Window
import QtTest
import Vandrell.Controls
import Vandrell.Panel

// The panel without a mouse: focus on opening, the Tab chain, the keys of a row, Escape with menus,
// Ctrl+Return during an apply.
TestCase {
    id: testCase

    name: "Keyboard"
    when: windowShown

    readonly property string hosts: "127.0.0.1 localhost\n10.0.0.1 alpha.test\n10.0.0.2 bravo.test\n"

    Component {
        id: windowComponent

        Window {
            readonly property alias panel: panel

            width: Theme.panelWidth
            height: panel.implicitHeight

            PanelView {
                id: panel

                store: harness.store
            }
        }
    }

    function init() {
        ReduceMotion.enabled = true;
        harness.useFile(testCase.hosts);
    }
    function cleanup() {
        if (harness.store.isApplying) {
            harness.finishAuthentication(126);
            tryVerify(() => !harness.store.isApplying, 5000);
        }
    }

    function openPanel() {
        const window = createTemporaryObject(windowComponent, testCase);
        window.show();
        window.requestActivate();
        tryVerify(() => window.active, 2000, "the panel's window is active");
        waitForRendering(window.panel);
        return window;
    }
    function focusName(window) {
        const item = window.activeFocusItem;
        if (item === null)
            return "nothing";
        if (item.objectName === "toggleButton")
            return "row " + item.parent.hostnames[0];
        if (item.objectName === "trashButton")
            return "remove " + item.parent.parent.hostnames[0];
        return item.objectName;
    }
    function row(window, name) {
        const list = findChild(window.panel, "entryList");
        for (let i = 0; i < list.count; ++i) {
            const item = list.itemAtIndex(i);
            if (item && item.hostnames[0] === name)
                return item;
        }
        return null;
    }

    function test_fieldHasFocusWhenThePanelOpens() {
        const window = testCase.openPanel();
        compare(testCase.focusName(window), "addEntryField");
        keyClick(Qt.Key_A);
        compare(window.panel.input, "a", "typed text goes into the field");
    }

    function test_tabChain_data() {
        return [
            {tag: "nothing staged: actions, the current row and its Remove button, system defaults, field", stage: false, key: Qt.Key_Tab,
             chain: ["moreActionsButton", "row alpha.test", "remove alpha.test", "systemHeader", "addEntryField"]},
            {tag: "changes staged: Discard and Apply before the field", stage: true, key: Qt.Key_Tab,
             chain: ["moreActionsButton", "row alpha.test", "remove alpha.test", "systemHeader", "discardButton",
                     "applyButton", "addEntryField"]},
            {tag: "Shift+Tab goes back", stage: true, key: Qt.Key_Backtab,
             chain: ["applyButton", "discardButton", "systemHeader", "row alpha.test", "moreActionsButton",
                     "addEntryField"]},
        ];
    }
    function test_tabChain(data) {
        if (data.stage)
            harness.store.toggle(harness.customEntry(1).entryId);
        const window = testCase.openPanel();
        compare(testCase.focusName(window), "addEntryField");
        const visited = [];
        for (let i = 0; i < data.chain.length; ++i) {
            keyClick(data.key);
            visited.push(testCase.focusName(window));
        }
        compare(visited, data.chain);
    }

    function test_rowKeys_data() {
        return [
            {tag: "Space switches", key: Qt.Key_Space, switched: true},
            {tag: "Return switches", key: Qt.Key_Return, switched: true},
            {tag: "Delete removes", key: Qt.Key_Delete, removed: true},
            {tag: "Ctrl+Return does not switch", key: Qt.Key_Return, modifiers: Qt.ControlModifier},
        ];
    }
    function test_rowKeys(data) {
        const window = testCase.openPanel();
        const alpha = testCase.row(window, "alpha.test");
        const id = alpha.entryId;
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        compare(testCase.focusName(window), "row alpha.test");
        keyClick(data.key, data.modifiers ?? Qt.NoModifier);
        compare(harness.contains(id), !data.removed);
        if (!data.removed)
            compare(harness.isEnabled(id), !data.switched);
        if (data.removed)
            tryVerify(() => testCase.focusName(window) === "row bravo.test", 1000,
                      "the focus goes on to the next row: " + testCase.focusName(window));
    }

    function test_arrowsMoveBetweenRows() {
        const window = testCase.openPanel();
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        compare(testCase.focusName(window), "row alpha.test");
        keyClick(Qt.Key_Down);
        compare(testCase.focusName(window), "row bravo.test");
        keyClick(Qt.Key_Up);
        compare(testCase.focusName(window), "row alpha.test");
    }

    function test_menuKeysOpenTheContextMenu_data() {
        return [
            {tag: "Menu", key: Qt.Key_Menu, modifiers: Qt.NoModifier},
            {tag: "Shift+F10", key: Qt.Key_F10, modifiers: Qt.ShiftModifier},
        ];
    }
    function test_menuKeysOpenTheContextMenu(data) {
        const window = testCase.openPanel();
        const alpha = testCase.row(window, "alpha.test");
        const id = alpha.entryId;
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        keyClick(data.key, data.modifiers);
        const toggleItem = findChild(alpha, "toggleItem");
        verify(toggleItem !== null, "the context menu is open");
        tryVerify(() => toggleItem.visible && toggleItem.highlighted, 1000, "its first item is highlighted");
        keyClick(Qt.Key_Return);
        verify(!harness.isEnabled(id), "Return on Turn Off switches the mapping off");
    }

    function test_escapeClosesTheMenuFirst() {
        const window = testCase.openPanel();
        keyClick(Qt.Key_Tab);
        compare(testCase.focusName(window), "moreActionsButton");
        keyClick(Qt.Key_Return);
        const menu = findChild(window.panel, "actionsMenu");
        tryVerify(() => menu.opened, 1000, "Return opens the actions menu");
        keyClick(Qt.Key_Escape);
        tryVerify(() => !menu.visible, 1000, "Escape closes the menu");
        verify(window.visible, "the panel stays");
    }

    function test_menusCloseWithThePanel() {
        const window = testCase.openPanel();
        keyClick(Qt.Key_F10);
        const menu = findChild(window.panel, "actionsMenu");
        tryVerify(() => menu.opened, 1000, "F10 opens the actions menu");
        window.hide();
        tryVerify(() => !menu.visible, 1000, "hiding the panel closes its menu");
        window.show();
        verify(!menu.visible, "the menu is not open at the next opening");
    }

    function test_ctrlReturnWhileApplyingStagesNothing() {
        verify(harness.store.add("127.0.0.1", ["staged.test"]));
        const window = testCase.openPanel();
        const before = harness.authenticationStarts();
        keyClick(Qt.Key_Return, Qt.ControlModifier);
        tryVerify(() => harness.store.isApplying, 2000, "Ctrl+Return starts an apply");
        tryVerify(() => harness.authenticationStarts() - before === 1, 5000, "its write has started");
        compare(testCase.focusName(window), "addEntryField");
        for (const key of [Qt.Key_N, Qt.Key_E, Qt.Key_W])
            keyClick(key);
        const customs = harness.customNames().length;
        keyClick(Qt.Key_Return, Qt.ControlModifier);
        keyClick(Qt.Key_Enter, Qt.ControlModifier);
        compare(harness.customNames().length, customs, "no entry is staged from the field");
        compare(window.panel.input, "new", "the field keeps its text");
        wait(200);
        compare(harness.authenticationStarts() - before, 1, "and no second apply starts");
    }
}
