// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Vandrell.Controls
import Vandrell.Panel

// The panel and a file another program changes: the conflict banner offers to reload keeping the staged
// edits, and says afterwards which could not be kept.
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

    function test_otherMessagesOfferNothing() {
        const panel = testCase.makePanel(testCase.home);
        harness.removeFile();
        harness.store.load();
        const banner = findChild(panel, "errorBanner");
        verify(banner.visible);
        verify(!findChild(banner, "reloadKeepingEditsButton").visible);
    }
}
