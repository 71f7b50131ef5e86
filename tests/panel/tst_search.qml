// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Window
import QtTest
import Vandrell.Controls
import Vandrell.Panel

TestCase {
    id: testCase

    name: "Search"
    width: 360
    height: 700
    visible: true
    when: windowShown

    readonly property string systemLines: "127.0.0.1 localhost\n::1 localhost\n"

    Component {
        id: panelComponent

        PanelView {
            store: harness.store
        }
    }

    function init() {
        ReduceMotion.enabled = true;
        testCase.Window.window.requestActivate();
        tryVerify(() => testCase.Window.window.active, 1000, "the test window must be active for shortcuts");
    }

    // `count` mappings host-0.test, host-1.test, ... with addresses 10.1.x.y.
    function hostsWith(count) {
        let text = testCase.systemLines;
        for (let i = 0; i < count; ++i)
            text += "10.1." + Math.floor(i / 250) + "." + (i % 250 + 1) + " host-" + i + ".test\n";
        return text;
    }
    function makePanel(text) {
        harness.useFile(text);
        const panel = createTemporaryObject(panelComponent, testCase);
        verify(panel !== null);
        waitForRendering(panel);
        return panel;
    }
    function field(panel) {
        return findChild(panel, "searchField");
    }
    function subtitle(panel) {
        return findChild(panel, "subtitle").text;
    }
    function type(text) {
        for (const character of text)
            keyClick(character);
    }
    // The first hostnames of the rows the list shows, top to bottom.
    function shownNames(panel) {
        const list = findChild(panel, "entryList");
        const names = [];
        for (let i = 0; i < list.count; ++i)
            names.push(list.model.data(list.model.index(i, 0), Qt.DisplayRole));
        return names;
    }

    function test_fieldOnlyWhileTheListScrolls() {
        const few = testCase.makePanel(testCase.hostsWith(3));
        verify(!findChild(few, "searchBar").visible, "three rows fit: no search field");
        keyClick(Qt.Key_F, Qt.ControlModifier);
        verify(!testCase.field(few).activeFocus, "Ctrl+F does nothing without the field");
        few.destroy();
        wait(0);

        const many = testCase.makePanel(testCase.hostsWith(40));
        verify(findChild(many, "searchBar").visible, "forty rows scroll: the search field is there");
        compare(testCase.field(many).Accessible.name, "Search mappings");
        keyClick(Qt.Key_F, Qt.ControlModifier);
        verify(testCase.field(many).activeFocus, "Ctrl+F focuses the field");
        testCase.type("host-39.");
        compare(testCase.shownNames(many), ["host-39.test"]);
        verify(findChild(many, "searchBar").visible, "the field stays while it holds a text, though one row fits");
    }

    function test_filterAndCount_data() {
        return [
            { tag: "hostname part", text: "host-11", names: 111, subtitle: "111 of 1,200" },
            { tag: "address part", text: "10.1.4.", names: 200, subtitle: "200 of 1,200" },
            { tag: "letter case ignored", text: "HOST-1199", names: 1, subtitle: "1 of 1,200" },
            { tag: "no match", text: "zulu", names: 0, subtitle: "0 of 1,200" },
        ];
    }
    function test_filterAndCount(data) {
        const panel = testCase.makePanel(testCase.hostsWith(1200));
        compare(testCase.subtitle(panel), "1200 active");
        testCase.field(panel).forceActiveFocus();
        testCase.type(data.text);
        compare(findChild(panel, "entryList").count, data.names);
        compare(testCase.subtitle(panel), data.subtitle);
        compare(testCase.field(panel).Accessible.description, data.subtitle, "read out with the field");
        compare(findChild(panel, "noMatches") !== null, data.names === 0, "a word where no row matches");
        compare(harness.store.customCount, 1200, "the filter never changes the store");
    }

    function test_systemSectionFollowsTheFilter() {
        const panel = testCase.makePanel(testCase.hostsWith(40));
        const section = findChild(panel, "systemSection");
        verify(section.visible);
        testCase.field(panel).forceActiveFocus();
        testCase.type("host-");
        verify(!section.visible, "no built-in mapping matches: the section goes");
        testCase.field(panel).text = "::";
        tryVerify(() => section.visible, 1000, "the section comes back with a match");
        compare(findChild(section, "systemCount").text, "1");
        compare(testCase.subtitle(panel), "0 of 40");
    }

    function test_switchAndRemoveWhileFiltered() {
        const panel = testCase.makePanel(testCase.hostsWith(40));
        testCase.field(panel).forceActiveFocus();
        testCase.type("host-1");
        compare(testCase.shownNames(panel).slice(0, 2), ["host-1.test", "host-10.test"]);
        const first = harness.customEntry(harness.customNames().indexOf("host-1.test")).entryId;
        harness.store.toggle(first);
        tryVerify(() => testCase.shownNames(panel).slice(-1)[0] === "host-1.test", 1000,
                  "the switched row moves among the shown rows as without the filter, and stays");
        compare(testCase.subtitle(panel), "11 of 40");
        harness.store.remove(harness.customEntry(harness.customNames().indexOf("host-10.test")).entryId);
        tryVerify(() => !testCase.shownNames(panel).includes("host-10.test"), 1000);
        compare(testCase.subtitle(panel), "10 of 39");
        compare(testCase.field(panel).text, "host-1", "edits leave the search text alone");
    }

    function test_escapeEmptiesTheField() {
        const panel = testCase.makePanel(testCase.hostsWith(40));
        testCase.field(panel).forceActiveFocus();
        testCase.type("host-2");
        keyClick(Qt.Key_Escape);
        compare(testCase.field(panel).text, "");
        compare(findChild(panel, "entryList").count, 40);
        compare(testCase.subtitle(panel), "40 active");
        verify(testCase.field(panel).activeFocus, "the field keeps the focus for the next search");
    }
}
