// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Vandrell.Controls
import Vandrell.Panel

// The panel and a file another program changes while it is open: with nothing staged the change shows at
// once, with edits staged the conflict banner does, offering to reload keeping them, and says afterwards
// which could not be kept. The file is real, and replaced as tools replace it.
TestCase {
    id: testCase

    name: "LiveFile"
    width: 360
    height: 700
    visible: true
    when: windowShown

    readonly property string home: "10.0.0.1 a.test\n10.0.0.2 nas.home\n10.0.0.3 c.test\n"

    Component {
        id: panelComponent

        PanelView {
            store: harness.store
        }
    }

    function init() {
        ReduceMotion.enabled = true;
    }

    function makePanel(text) {
        harness.useFile(text);
        const panel = createTemporaryObject(panelComponent, testCase);
        verify(panel !== null);
        waitForRendering(panel);
        return panel;
    }
    function entryId(name) {
        for (let i = 0; ; ++i) {
            const entry = harness.customEntry(i);
            if (entry.hostnames[0] === name)
                return entry.entryId;
        }
    }

    function test_reloadKeepingEditsFromTheBanner() {
        const panel = testCase.makePanel(testCase.home);
        harness.store.toggle(testCase.entryId("nas.home"));
        harness.store.toggle(testCase.entryId("c.test"));
        harness.writeFile("10.0.0.1 a.test\n10.0.0.20 nas.home\n10.0.0.3 c.test\n10.8.0.1 vpn.corp\n");
        harness.store.apply();
        const banner = findChild(panel, "errorBanner");
        const button = findChild(banner, "reloadKeepingEditsButton");
        verify(banner.visible);
        verify(button.visible, "the conflict offers to reload keeping the edits");

        mouseClick(button);
        verify(banner.visible);
        verify(!button.visible);
        compare(findChild(banner, "message").text, "1 of 2 changes kept; nas.home was changed by another program.");
        compare(harness.store.serialized(),
                "10.0.0.1 a.test\n10.0.0.20 nas.home\n# 10.0.0.3 c.test\n10.8.0.1 vpn.corp\n");
        verify(findChild(panel, "applyBar").visible, "the kept edit is still staged, not written");
    }

    function test_changeShowsAtOnceWithNothingStaged_data() {
        return [
            { tag: "replaced by rename", byRename: true },
            { tag: "written in place", byRename: false },
        ];
    }
    function test_changeShowsAtOnceWithNothingStaged(data) {
        const panel = testCase.makePanel(testCase.home);
        harness.watchFile();
        const list = findChild(panel, "entryList");
        compare(list.shownCustomCount, 3);
        // Twice: a file renamed over the watched one is watched in its turn.
        for (const name of ["vpn.corp", "docker.internal"]) {
            const text = harness.store.serialized() + "10.8.0.1 " + name + "\n";
            if (data.byRename)
                harness.replaceFile(text);
            else
                harness.writeFile(text);
            tryVerify(() => harness.customNames().includes(name), 3000, "the change is loaded at once");
        }
        tryCompare(list, "shownCustomCount", 5, 1000);
        verify(!harness.store.hasUnsavedChanges);
        verify(!findChild(panel, "errorBanner").visible);
    }

    function test_conflictShowsAtOnceWithEditsStaged() {
        const panel = testCase.makePanel(testCase.home);
        harness.watchFile();
        harness.store.toggle(testCase.entryId("nas.home"));
        const staged = harness.store.serialized();
        harness.replaceFile(testCase.home + "10.8.0.1 vpn.corp\n");
        const banner = findChild(panel, "errorBanner");
        tryVerify(() => banner.visible, 3000, "the banner shows before any apply");
        verify(findChild(banner, "reloadKeepingEditsButton").visible);
        compare(harness.store.serialized(), staged, "nothing is reloaded under the staged edit");
        compare(harness.authenticationStarts(), 0);

        mouseClick(findChild(banner, "reloadKeepingEditsButton"));
        verify(!banner.visible, "every edit was kept");
        compare(harness.store.serialized(), "10.0.0.1 a.test\n# 10.0.0.2 nas.home\n10.0.0.3 c.test\n10.8.0.1 vpn.corp\n");
        verify(harness.customNames().includes("vpn.corp"));
    }

    function test_otherMessagesOfferNothing() {
        const panel = testCase.makePanel(testCase.home);
        harness.removeFile();
        harness.store.load();
        const banner = findChild(panel, "errorBanner");
        verify(banner.visible);
        verify(!findChild(banner, "reloadKeepingEditsButton").visible);
    }
}
