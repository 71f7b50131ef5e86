// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Vandrell.Controls
import Vandrell.Panel

// The list hands the items of rows that go to the rows that come: an item shows its new entry as it is,
// without playing a switch from the entry it showed before, and at full opacity after it faded out. Rows a
// search text hides go at once, so that the rows it shows take their items; a row the user removes fades.
TestCase {
    id: testCase

    name: "RowReuse"
    width: 360
    height: 700
    visible: true
    when: windowShown

    Component {
        id: panelComponent

        PanelView {
            store: harness.store
        }
    }

    function init() {
        ReduceMotion.enabled = false;
    }

    // Forty mappings switched on, on-N.test, then forty switched off, off-N.test, which sort after them.
    function makePanel() {
        let text = "127.0.0.1 localhost\n";
        for (let i = 0; i < 40; ++i)
            text += "10.1.0." + (i + 1) + " on-" + i + ".test\n";
        for (let i = 0; i < 40; ++i)
            text += "# 10.2.0." + (i + 1) + " off-" + i + ".test\n";
        harness.useFile(text);
        const panel = createTemporaryObject(panelComponent, testCase);
        verify(panel !== null);
        waitForRendering(panel);
        return panel;
    }
    // The rows the list has items for, in its order.
    function shownRows(list) {
        const found = [];
        for (let i = 0; i < list.count; ++i) {
            const item = list.itemAtIndex(i);
            if (item)
                found.push(item);
        }
        return found;
    }
    // What a row shows of its state: it must be its entry's at once, not on its way from another entry's.
    function verifyShowsItsState(row) {
        const name = row.hostnames[0];
        const on = row.isEnabled;
        // Colours compared as their names: the theme's are given in fractions, a Text's in whole steps.
        compare(String(findChild(row, "name").color), String(on ? Theme.primaryLabel : Theme.secondaryLabel),
                name + ": its name's colour is its state's");
        compare(findChild(row, "onMark").opacity, on ? 1 : 0, name + ": the dot's filled mark");
        compare(findChild(row, "offMark").opacity, on ? 0 : 1, name + ": the dot's ring");
        compare(row.opacity, 1, name + ": opacity");
    }

    function test_scrolledInRowShowsItsStateAtOnce() {
        const panel = testCase.makePanel();
        const list = findChild(panel, "entryList");
        const switchedOn = testCase.shownRows(list);
        verify(switchedOn.length > 0 && switchedOn.every(row => row.isEnabled));

        list.positionViewAtEnd();
        waitForItemPolished(list);
        const switchedOff = testCase.shownRows(list).filter(row => !row.isEnabled);
        verify(switchedOff.some(row => switchedOn.includes(row)), "items of rows scrolled out show other rows");
        switchedOff.forEach(testCase.verifyShowsItsState);
    }

    // The items still in the list for rows that show the mappings switched on: those shown, and those fading.
    function itemsOfSwitchedOnRows(list) {
        const found = [];
        const items = list.contentItem.children;
        for (let i = 0; i < items.length; ++i) {
            const item = items[i];
            if (item.objectName === "entryRow" && item.visible && item.hostnames[0].startsWith("on-"))
                found.push(item);
        }
        return found;
    }

    function test_searchHandsTheItemsOfRowsItHidesOnAtOnce() {
        const panel = testCase.makePanel();
        const list = findChild(panel, "entryList");
        const before = testCase.shownRows(list);
        keyClick(Qt.Key_F, Qt.ControlModifier);
        keyClick("o");
        keyClick("f");
        waitForItemPolished(list);
        const after = testCase.shownRows(list);
        verify(after.length > 0 && after.every(row => !row.isEnabled), "the rows of the text show");
        compare(testCase.itemsOfSwitchedOnRows(list).length, 0, "the rows the text hides are gone");
        verify(after.every(row => before.includes(row)), "the rows shown took the items of the rows hidden");
        after.forEach(testCase.verifyShowsItsState);
    }

    function test_rowRemovedWhileFilteredFades() {
        const panel = testCase.makePanel();
        const list = findChild(panel, "entryList");
        keyClick(Qt.Key_F, Qt.ControlModifier);
        for (const character of "on-")
            keyClick(character);
        waitForItemPolished(list);
        const removed = testCase.shownRows(list)[0];
        harness.store.remove(removed.entryId);
        waitForItemPolished(list);
        tryVerify(() => removed.visible && removed.opacity > 0 && removed.opacity < 1, 1000, "the removed row fades");
    }

    // The item of a removed row is pooled once it has faded out; a row that takes it shows at full opacity.
    function test_rowTakingTheItemOfARemovedRowIsOpaque() {
        const panel = testCase.makePanel();
        const list = findChild(panel, "entryList");
        const removed = testCase.shownRows(list)[0];
        harness.store.remove(removed.entryId);
        tryVerify(() => !testCase.shownRows(list).includes(removed) && removed.opacity === 0, 2000, "it faded out");
        wait(100);
        list.positionViewAtEnd();
        waitForItemPolished(list);
        const shown = testCase.shownRows(list);
        verify(shown.includes(removed), "a row scrolled in took the item of the removed row");
        shown.forEach(testCase.verifyShowsItsState);
    }
}
