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

    // The whole panel's Tab order in each of its states, both ways round. Every stop reached is one the
    // panel's single Tab order lists at that moment; those hidden in the state are passed over.
    function test_tabOrder_data() {
        const staged = ["discardButton", "applyButton"];
        return [
            {tag: "nothing staged", stage: false, conflict: false, search: "",
             forward: ["moreActionsButton", "row alpha.test", "remove alpha.test", "systemHeader", "addEntryField"],
             backward: ["systemHeader", "row alpha.test", "moreActionsButton", "addEntryField"]},
            {tag: "changes staged", stage: true, conflict: false, search: "",
             forward: ["moreActionsButton", "row alpha.test", "remove alpha.test", "systemHeader", ...staged,
                       "addEntryField"],
             backward: ["applyButton", "discardButton", "systemHeader", "row alpha.test", "moreActionsButton",
                        "addEntryField"]},
            {tag: "a banner with its action", stage: true, conflict: true, search: "",
             forward: ["moreActionsButton", "row alpha.test", "remove alpha.test", "systemHeader",
                       "reloadKeepingEditsButton", ...staged, "addEntryField"],
             backward: ["applyButton", "discardButton", "reloadKeepingEditsButton", "systemHeader",
                        "row alpha.test", "moreActionsButton", "addEntryField"]},
            {tag: "the search field shown, no system entry matching", stage: false, conflict: false,
             search: "bravo",
             forward: ["moreActionsButton", "searchField", "row bravo.test", "remove bravo.test", "addEntryField"],
             backward: ["row bravo.test", "searchField", "moreActionsButton", "addEntryField"]},
        ];
    }
    function test_tabOrder(data) {
        if (data.stage)
            harness.store.toggle(harness.customEntry(1).entryId);
        if (data.conflict)
            harness.watchFile();
        const window = testCase.openPanel();
        if (data.conflict) {
            harness.replaceFile(testCase.hosts + "10.8.0.1 vpn.corp\n");
            tryVerify(() => findChild(window.panel, "reloadKeepingEditsButton").visible, 3000,
                      "the conflict banner offers its action");
        }
        window.panel.searchText = data.search;
        waitForRendering(window.panel);
        const order = findChild(window.panel, "tabOrder");
        for (const way of [{key: Qt.Key_Tab, chain: data.forward}, {key: Qt.Key_Backtab, chain: data.backward}]) {
            compare(testCase.focusName(window), "addEntryField");
            const visited = [];
            for (let i = 0; i < way.chain.length; ++i) {
                keyClick(way.key);
                verify(order.items.includes(window.activeFocusItem),
                       "the Tab order lists " + testCase.focusName(window));
                visited.push(testCase.focusName(window));
            }
            compare(visited, way.chain);
        }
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

    // Thirty mappings: more than the list shows at once.
    function useLongFile() {
        let text = "127.0.0.1 localhost\n";
        for (let i = 0; i < 30; ++i)
            text += "10.0.1." + (i + 1) + " host" + String(i).padStart(2, "0") + ".test\n";
        harness.useFile(text);
    }
    // Whether the focused item lies wholly inside the list's visible area.
    function focusInView(window) {
        const list = findChild(window.panel, "entryList");
        const item = window.activeFocusItem;
        const area = item.mapToItem(list, 0, 0, item.width, item.height);
        return area.y >= -0.5 && area.y + area.height <= list.height + 0.5;
    }

    function test_focusStaysInView_data() {
        return [
            {tag: "Down ten times", keys: Array(10).fill(Qt.Key_Down), focus: "row host10.test"},
            {tag: "End, then Home", keys: [Qt.Key_End, Qt.Key_Home], focus: "row host00.test"},
            {tag: "End goes to the last row", keys: [Qt.Key_End], focus: "row host29.test"},
            {tag: "End, then Tab twice to the system header", keys: [Qt.Key_End, Qt.Key_Tab, Qt.Key_Tab],
             focus: "systemHeader"},
        ];
    }
    function test_focusStaysInView(data) {
        testCase.useLongFile();
        const window = testCase.openPanel();
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        compare(testCase.focusName(window), "row host00.test");
        for (const key of data.keys)
            keyClick(key);
        compare(testCase.focusName(window), data.focus);
        tryVerify(() => testCase.focusInView(window), 1000, "the focused item is scrolled into the list's view");
    }

    function test_tabIntoAListScrolledAway() {
        testCase.useLongFile();
        const window = testCase.openPanel();
        const list = findChild(window.panel, "entryList");
        list.positionViewAtEnd();
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        compare(testCase.focusName(window), "row host00.test");
        tryVerify(() => testCase.focusInView(window), 1000, "the list scrolls back to the current row");
    }

    function test_spaceKeepsTheRowInView() {
        testCase.useLongFile();
        const window = testCase.openPanel();
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Space);
        compare(testCase.focusName(window), "row host00.test", "the switched row keeps the focus");
        const row = window.activeFocusItem.parent;
        verify(!row.isEnabled);
        tryVerify(() => testCase.focusInView(window), 1000, "at its new place, in view");
        keyClick(Qt.Key_Space);
        verify(row.isEnabled, "Space again switches it back on");
        tryVerify(() => testCase.focusInView(window), 1000, "back at the top, in view");
    }

    function test_focusAfterAMenuCloses_data() {
        return [
            {tag: "actions menu from its button, Escape", start: "moreActionsButton", open: Qt.Key_Return,
             close: Qt.Key_Escape},
            {tag: "actions menu by F10 from the field, Escape", start: "addEntryField", open: Qt.Key_F10,
             close: Qt.Key_Escape},
            {tag: "actions menu by F10, an item chosen", start: "addEntryField", open: Qt.Key_F10,
             close: Qt.Key_Return},
            {tag: "context menu, Escape", start: "row alpha.test", open: Qt.Key_Menu, close: Qt.Key_Escape},
            {tag: "context menu, Turn Off chosen", start: "row alpha.test", open: Qt.Key_Menu,
             close: Qt.Key_Return},
        ];
    }
    function test_focusAfterAMenuCloses(data) {
        const window = testCase.openPanel();
        const tabs = {addEntryField: 0, moreActionsButton: 1, "row alpha.test": 2}[data.start];
        for (let i = 0; i < tabs; ++i)
            keyClick(Qt.Key_Tab);
        compare(testCase.focusName(window), data.start);
        keyClick(data.open);
        tryVerify(() => window.activeFocusItem !== null && testCase.focusName(window) !== data.start, 1000,
                  "the menu has the focus");
        wait(50);
        keyClick(data.close);
        tryVerify(() => testCase.focusName(window) === data.start, 1000,
                  "the focus is back where the menu was opened: " + testCase.focusName(window));
    }

    function test_searchKeysAfterTheMenu() {
        testCase.useLongFile();
        const window = testCase.openPanel();
        keyClick(Qt.Key_F, Qt.ControlModifier);
        compare(testCase.focusName(window), "searchField");
        keyClick(Qt.Key_H);
        keyClick(Qt.Key_F10);
        const menu = findChild(window.panel, "actionsMenu");
        tryVerify(() => menu.opened, 1000, "F10 opens the actions menu");
        keyClick(Qt.Key_Escape);
        tryVerify(() => !menu.visible, 1000);
        compare(testCase.focusName(window), "searchField");
        keyClick(Qt.Key_Escape);
        compare(window.panel.searchText, "", "Escape clears the search");
        verify(window.visible, "and the panel stays open");
    }

    function test_contextMenuAgainAfterItClosed() {
        const window = testCase.openPanel();
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        const alpha = testCase.row(window, "alpha.test");
        keyClick(Qt.Key_F10, Qt.ShiftModifier);
        tryVerify(() => findChild(alpha, "toggleItem") !== null, 1000);
        wait(50);
        keyClick(Qt.Key_Escape);
        tryVerify(() => findChild(alpha, "toggleItem") === null, 1000, "the menu is gone");
        keyClick(Qt.Key_F10, Qt.ShiftModifier);
        tryVerify(() => findChild(alpha, "toggleItem") !== null, 1000, "Shift+F10 opens it again");
        wait(50);
        keyClick(Qt.Key_Escape);
    }

    function test_removeFromTheContextMenuFocusesTheNextRow() {
        const window = testCase.openPanel();
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Menu);
        const alpha = testCase.row(window, "alpha.test");
        tryVerify(() => findChild(alpha, "removeItem") !== null, 1000);
        wait(50);
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Return);
        tryVerify(() => testCase.focusName(window) === "row bravo.test", 1000,
                  "the row after the removed one has the focus: " + testCase.focusName(window));
    }

    function test_focusAfterDiscardAndApply_data() {
        return [
            {tag: "Discard", tabs: 5, button: "discardButton"},
            {tag: "Apply", tabs: 6, button: "applyButton"},
        ];
    }
    function test_focusAfterDiscardAndApply(data) {
        harness.store.toggle(harness.customEntry(1).entryId);
        const window = testCase.openPanel();
        for (let i = 0; i < data.tabs; ++i)
            keyClick(Qt.Key_Tab);
        compare(testCase.focusName(window), data.button);
        keyClick(Qt.Key_Space);
        compare(testCase.focusName(window), "addEntryField");
    }
}
