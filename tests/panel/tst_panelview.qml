// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Window
import QtTest
import Vandrell.Controls
import Vandrell.Panel

TestCase {
    id: testCase

    name: "PanelView"
    width: 360
    height: 700
    visible: true
    when: windowShown

    readonly property string systemLines: "127.0.0.1 localhost\n255.255.255.255 broadcasthost\n::1 localhost\n"

    Component {
        id: panelComponent

        PanelView {
            store: harness.store
        }
    }

    Component {
        id: windowComponent

        Window {
            readonly property alias panel: panel

            width: 360
            height: panel.implicitHeight

            PanelView {
                id: panel

                store: harness.store
            }
        }
    }

    Component {
        id: spyComponent

        SignalSpy {
            signalName: "visibleChanged"
        }
    }

    function init() {
        ReduceMotion.enabled = true;
    }

    function hostsWith(count, prefix) {
        let text = "";
        for (let i = 0; i < count; ++i)
            text += "10.0." + Math.floor(i / 250) + "." + (i % 250 + 1) + " " + prefix + String(i).padStart(3, "0")
                    + ".test\n";
        return text;
    }
    function makePanel(text) {
        harness.useFile(text);
        const panel = createTemporaryObject(panelComponent, testCase);
        verify(panel !== null);
        waitForRendering(panel);
        return panel;
    }
    function list(panel) {
        return findChild(panel, "entryList");
    }
    // The rows the list has created, top to bottom.
    function rows(panel) {
        const items = testCase.list(panel).contentItem.children;
        const found = [];
        for (let i = 0; i < items.length; ++i) {
            if (items[i].objectName === "entryRow" && items[i].visible)
                found.push(items[i]);
        }
        return found.sort((a, b) => a.y - b.y);
    }
    // A row's height comes from the font the machine has: take it from a row the panel created.
    function rowHeight(panel) {
        const first = testCase.rows(panel)[0];
        verify(first !== undefined && first.height > 0, "the panel has created a row");
        return first.height;
    }
    function rowNamed(panel, name) {
        return testCase.rows(panel).find(row => row.hostnames[0] === name);
    }

    function test_listHeight_data() {
        return [
            {tag: "no entries: the empty state and the padding", text: "", empty: true},
            {tag: "three rows", text: testCase.hostsWith(3, "a"),
             expected: panel => 3 * testCase.rowHeight(panel) + 2 * 2},
            {tag: "more rows than fit stop at 380 points", text: testCase.hostsWith(40, "a"), expected: () => 380 - 16},
        ];
    }
    function test_listHeight(data) {
        const panel = testCase.makePanel(data.text);
        const list = testCase.list(panel);
        if (data.empty) {
            const empty = findChild(list, "emptyState");
            verify(empty !== null && empty.visible, "the empty state stands in for the rows");
            compare(list.height, empty.height + 16);
        } else {
            compare(list.height, data.expected(panel) + 16);
        }
        compare(panel.listContentHeight, list.contentHeight + 16);
    }

    function test_listShrinksWhenRowsGo() {
        const panel = testCase.makePanel(testCase.hostsWith(12, "a"));
        const list = testCase.list(panel);
        const rowHeight = testCase.rowHeight(panel);
        compare(list.height, 380);
        verify(list.contentHeight + 16 > 380, "the content is taller than the list and scrolls");
        for (let i = 0; i < 6; ++i)
            harness.store.remove(harness.customEntry(0).entryId);
        tryCompare(list, "height", 6 * rowHeight + 5 * 2 + 16);
    }

    function test_rowsInDisplayOrder() {
        const panel = testCase.makePanel("10.0.0.3 charlie.test\n# 10.0.0.1 alpha.test\n10.0.0.2 bravo.test\n"
                                         + testCase.systemLines);
        const names = testCase.rows(panel).map(row => row.hostnames[0]);
        compare(names, ["bravo.test", "charlie.test", "alpha.test"]);
        compare(names, harness.customNames());
    }

    function test_clickOnRowSwitchesAndReorders() {
        const panel = testCase.makePanel("10.0.0.1 alpha.test\n10.0.0.2 bravo.test\n");
        const alpha = testCase.rowNamed(panel, "alpha.test");
        const id = alpha.entryId;
        mouseClick(alpha, 40, alpha.height / 2);
        verify(!harness.isEnabled(id));
        tryVerify(() => testCase.rows(panel).map(row => row.hostnames[0]).join() === "bravo.test,alpha.test");
        verify(testCase.rows(panel)[1] === alpha, "the row keeps its identity when it moves");
        compare(alpha.isEnabled, false);
    }

    function test_systemSection_data() {
        return [
            {tag: "after the empty state", text: testCase.systemLines, topPadding: 0},
            {tag: "after custom rows", text: "10.0.0.1 alpha.test\n" + testCase.systemLines, topPadding: 6},
        ];
    }
    function test_systemSection(data) {
        const panel = testCase.makePanel(data.text);
        const section = findChild(panel, "systemSection");
        verify(section !== null && section.visible);
        const header = findChild(section, "systemHeader");
        compare(header.topPadding, data.topPadding + 7);
        compare(findChild(section, "systemCount").text, "3");
        const systemRows = findChild(section, "systemRows");
        const chevron = findChild(section, "chevron");
        verify(!systemRows.visible, "the section starts collapsed");
        compare(chevron.rotation, 0);
        const collapsedHeight = testCase.list(panel).height;

        mouseClick(header);
        verify(panel.systemExpanded);
        tryVerify(() => systemRows.visible);
        compare(chevron.rotation, 90);
        const shownRows = Array.from(systemRows.children[0].children).filter(item => item.hostnames !== undefined);
        compare(shownRows.length, 3);
        verify(shownRows[0].height > 0);
        compare(systemRows.height, 3 * shownRows[0].height + 2 * 2 + 2);
        tryCompare(testCase.list(panel), "height", collapsedHeight + systemRows.height);

        mouseClick(header);
        verify(!panel.systemExpanded);
        tryVerify(() => !systemRows.visible);
        compare(chevron.rotation, 0);
        tryCompare(testCase.list(panel), "height", collapsedHeight);
    }

    function test_noSystemEntriesNoSection() {
        const panel = testCase.makePanel("10.0.0.1 alpha.test\n");
        const section = findChild(panel, "systemSection");
        verify(section === null || !section.visible);
    }

    function test_emptyStateTexts() {
        const panel = testCase.makePanel(testCase.systemLines);
        compare(findChild(panel, "emptyTitle").text, "No custom entries yet");
        compare(findChild(panel, "emptyHint").text, "Type a hostname below, like myapp.test, then press return.");
        compare(testCase.rows(panel).length, 0);
    }

    function test_reloadOnShow_data() {
        return [
            {tag: "nothing staged: the file is read again", stage: false, shown: ["alpha.test", "zulu.test"]},
            {tag: "something staged: the edits stay", stage: true, shown: ["alpha.test"]},
            {tag: "edit undone by hand: the file is read again", stage: true, undo: true,
             shown: ["alpha.test", "zulu.test"]},
        ];
    }
    function test_reloadOnShow(data) {
        harness.useFile("10.0.0.1 alpha.test\n");
        const window = createTemporaryObject(windowComponent, testCase);
        const visibility = createTemporaryObject(spyComponent, testCase, {target: window});
        window.show();
        visibility.wait();
        const id = harness.customEntry(0).entryId;
        if (data.stage)
            harness.store.toggle(id);
        if (data.undo)
            harness.store.toggle(id);
        window.hide();
        visibility.wait();
        harness.writeFile("10.0.0.1 alpha.test\n10.0.0.9 zulu.test\n");

        window.show();
        visibility.wait();
        compare(harness.customNames().sort(), data.shown);
        compare(harness.store.hasUnsavedChanges, data.stage && !data.undo);
        if (data.stage && !data.undo)
            verify(!harness.isEnabled(id), "the staged toggle survives reopening the panel");
        window.hide();
        visibility.wait();
    }

    function test_applyBarMovesInAndOut() {
        ReduceMotion.enabled = false;
        const panel = testCase.makePanel("10.0.0.1 alpha.test\n");
        const bar = findChild(panel, "applyBar");
        const id = harness.customEntry(0).entryId;
        harness.store.toggle(id);
        verify(bar.visible);
        verify(bar.opacity < 1 && bar.y > 0, "the bar starts below its place, faded");
        tryVerify(() => bar.opacity === 1 && bar.y === 0, 1000, "it settles in its place");
        harness.store.toggle(id);
        verify(bar.visible, "the bar is still there while it leaves");
        tryVerify(() => !bar.visible, 1000, "it has gone once it has moved out");
    }

    function test_bannerStandsAboveApplyBar() {
        const panel = testCase.makePanel("10.0.0.1 alpha.test\n");
        harness.store.toggle(harness.customEntry(0).entryId);
        harness.removeFile();
        harness.store.load();
        const banner = findChild(panel, "errorBanner");
        const bar = findChild(panel, "applyBar");
        tryVerify(() => banner.visible && bar.visible);
        const list = testCase.list(panel);
        const top = item => item.mapToItem(panel, 0, 0).y;
        tryVerify(() => top(list) + list.height <= top(banner), 1000, "the banner follows the list");
        tryVerify(() => top(banner) + banner.height <= top(bar), 1000, "the apply bar follows the banner");
    }

    function test_scrollIndicatorWhileTheListCanScroll_data() {
        return [
            {tag: "three mappings fit", count: 3, shown: false},
            {tag: "forty mappings scroll", count: 40, shown: true},
        ];
    }
    function test_scrollIndicatorWhileTheListCanScroll(data) {
        let text = "";
        for (let i = 0; i < data.count; ++i)
            text += "10.0.3." + (i + 1) + " scroll" + i + ".test\n";
        const panel = testCase.makePanel(text);
        const bar = findChild(findChild(panel, "entryList"), "scrollBar");
        verify(bar !== null);
        waitForRendering(panel);
        compare(bar.visible && bar.contentItem.opacity > 0, data.shown, "the scroll indicator is shown while the list can scroll");
    }
}
