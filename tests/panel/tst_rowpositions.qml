// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Vandrell.Controls
import Vandrell.Panel

// The list's rows stand one under the other after moves, removals and a reload, with the animations on.
TestCase {
    id: testCase

    name: "RowPositions"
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
    function cleanup() {
        ReduceMotion.enabled = false;
    }

    function list(panel) {
        return findChild(panel, "entryList");
    }
    // The rows of the list's model, in model order.
    function rows(panel) {
        const list = testCase.list(panel);
        const found = [];
        for (let i = 0; i < list.count; ++i)
            found.push(list.itemAtIndex(i));
        return found;
    }
    function rowNamed(panel, name) {
        return testCase.rows(panel).find(row => row.hostnames[0] === name);
    }
    function settled(panel) {
        const list = testCase.list(panel);
        const all = testCase.rows(panel);
        if (all.some(row => row === null))
            return false;
        const step = all[0].height + list.spacing;
        return all.every((row, i) => Math.abs(row.y - i * step) < 0.5);
    }
    function positions(panel) {
        return testCase.rows(panel).map(row => row ? row.hostnames[0] + "@" + row.y : "none").join(", ");
    }

    function switchOff(panel, name) {
        const row = testCase.rowNamed(panel, name);
        mouseClick(row);
        tryVerify(() => testCase.rows(panel)[testCase.list(panel).count - 1] === row, 2000,
                  "the switched-off row moves to the end");
    }
    function removeThroughMenu(panel, name) {
        const list = testCase.list(panel);
        const count = list.count;
        const row = testCase.rowNamed(panel, name);
        mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton);
        const remove = findChild(row, "removeItem");
        verify(remove !== null, "the context menu is open");
        tryVerify(() => remove.visible && remove.height > 0);
        mouseClick(remove);
        tryCompare(list, "count", count - 1);
    }
    function discard(panel) {
        const bar = findChild(panel, "applyBar");
        tryVerify(() => bar.opacity === 1 && bar.y === 0, 2000, "the apply bar has moved in");
        waitForRendering(panel);
        mouseClick(findChild(panel, "discardButton"));
        verify(!harness.store.hasUnsavedChanges);
    }

    function test_rowsStandApart_data() {
        return [
            {tag: "switch off, remove, discard", steps: ["off shop.test", "remove nas.home", "discard"]},
            {tag: "switch off, discard", steps: ["off shop.test", "discard"]},
            {tag: "remove, discard", steps: ["remove nas.home", "discard"]},
            {tag: "remove, switch off, discard", steps: ["remove nas.home", "off shop.test", "discard"]},
        ];
    }
    function test_rowsStandApart(data) {
        harness.useFile(harness.fixture("sample-panel.hosts"));
        const panel = createTemporaryObject(panelComponent, testCase);
        waitForRendering(panel);
        const list = testCase.list(panel);
        const count = list.count;
        const fullHeight = list.height;
        for (const step of data.steps) {
            const [what, name] = step.split(" ");
            if (what === "off")
                testCase.switchOff(panel, name);
            else if (what === "remove")
                testCase.removeThroughMenu(panel, name);
            else
                testCase.discard(panel);
            if (what === "discard")
                tryCompare(list, "count", count, 2000, "the reload brings every row back");
            tryVerify(() => testCase.settled(panel), 2000, "after " + step + ": " + testCase.positions(panel));
        }
        wait(400);
        verify(testCase.settled(panel), "the rows stay apart: " + testCase.positions(panel));
        compare(list.height, fullHeight, "the list is as tall as before the edits");
    }
}
