// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Vandrell.Controls
import Vandrell.Panel

// A file over the write limit is said to be so above the list as soon as it is shown, and the apply bar
// gives the same reason in place of Apply until the staged text is under the limit again.
TestCase {
    id: testCase

    name: "WriteLimit"
    width: 360
    height: 700
    visible: true
    when: windowShown

    readonly property string mappings: "10.0.0.1 a.test\n10.0.0.2 b.test\n"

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

    // The two mappings and a comment that fills the file to `bytes`, its final line feed included.
    function fileOf(bytes) {
        return testCase.mappings + "# " + "x".repeat(bytes - testCase.mappings.length - 3) + "\n";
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

    function test_noticeAtTheLimit_data() {
        return [
            { tag: "199,999 bytes", bytes: 199999, shown: false },
            { tag: "200,000 bytes", bytes: 200000, shown: true },
        ];
    }
    function test_noticeAtTheLimit(data) {
        const panel = testCase.makePanel(testCase.fileOf(data.bytes));
        const notice = findChild(panel, "writeLimitNotice");
        compare(notice.visible, data.shown);
        if (data.shown) {
            compare(findChild(notice, "message").text,
                    "This file is too large for Vandrell to write (200 KB; the limit is 200 KB).");
            verify(testCase.topIn(panel, notice) < testCase.topIn(panel, findChild(panel, "entryList")),
                   "the notice stands above the list");
        }
        verify(!findChild(panel, "applyBar").visible, "nothing is staged");
    }

    function test_applyBarGivesTheReasonUntilUnderTheLimit() {
        const panel = testCase.makePanel(testCase.fileOf(200000));
        const bar = findChild(panel, "applyBar");
        const notice = findChild(panel, "writeLimitNotice");
        harness.store.toggle(testCase.entryId("b.test"));
        waitForRendering(panel);
        verify(bar.visible);
        verify(!findChild(bar, "applyButton").visible, "no Apply that could only fail");
        compare(findChild(bar, "status").text, findChild(notice, "message").text);
        const before = harness.authenticationStarts();
        keyClick(Qt.Key_Return, Qt.ControlModifier);
        verify(!harness.store.isApplying, "the shortcut starts no apply either");
        compare(harness.authenticationStarts(), before);

        harness.store.remove(testCase.entryId("a.test"));
        waitForRendering(panel);
        verify(!notice.visible, "a removal brought the text under the limit");
        verify(findChild(bar, "applyButton").visible);
        compare(findChild(bar, "status").text, "Unsaved changes");
    }

    function topIn(panel, item) {
        return item.mapToItem(panel, 0, 0).y;
    }
}
