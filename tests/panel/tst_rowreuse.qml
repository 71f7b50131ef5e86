// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Vandrell.Controls
import Vandrell.Panel

// The list hands the items of rows that go to the rows that come: an item shows its new entry as it is,
// without playing a switch from the entry it showed before, and at full opacity after it faded out.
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

    function test_rowsBackAfterASearchAreOpaque() {
        const panel = testCase.makePanel();
        const list = findChild(panel, "entryList");
        const before = testCase.shownRows(list);
        keyClick(Qt.Key_F, Qt.ControlModifier);
        for (const character of "off-")
            keyClick(character);
        // The rows that went fade out; then their items are free for others.
        tryVerify(() => testCase.shownRows(list).every(row => !row.isEnabled && row.opacity === 1), 2000);
        wait(400);
        for (let i = 0; i < 4; ++i)
            keyClick(Qt.Key_Backspace);
        tryVerify(() => testCase.shownRows(list).every(row => row.isEnabled), 2000);
        const back = testCase.shownRows(list);
        verify(back.some(row => before.includes(row)), "items of the rows that faded out show rows again");
        back.forEach(testCase.verifyShowsItsState);
    }
}
