// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Vandrell.Controls
import Vandrell.Panel

// The panel's own part of an edit: type, Return, then Discard or Ctrl+Return. The store's authentication
// step is the harness's stand-in, which never runs the write script.
TestCase {
    id: testCase

    name: "PanelRoad"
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
        ReduceMotion.enabled = true;
        testCase.Window.window.requestActivate();
        tryVerify(() => testCase.Window.window.active, 1000, "the test window must be active for shortcuts");
    }

    function makePanel() {
        harness.useFile("127.0.0.1 localhost\n10.0.0.1 a.test\n");
        const panel = createTemporaryObject(panelComponent, testCase);
        verify(panel !== null);
        waitForRendering(panel);
        return panel;
    }
    function stage(panel, text) {
        const field = findChild(panel, "addEntryField");
        field.forceActiveFocus();
        for (const character of text)
            keyClick(character);
        keyClick(Qt.Key_Return);
        compare(panel.input, "", "a successful add empties the field");
    }

    function test_discardHidesTheApplyBar() {
        const panel = testCase.makePanel();
        const bar = findChild(panel, "applyBar");
        verify(!bar.visible, "a clean store shows no apply bar");
        testCase.stage(panel, "myapp.test");
        verify(bar.visible);
        mouseClick(findChild(bar, "discardButton"));
        verify(!bar.visible);
        compare(harness.customNames(), ["a.test"]);
    }

    function test_ctrlReturnAppliesAndTheBarGoes() {
        const panel = testCase.makePanel();
        const bar = findChild(panel, "applyBar");
        testCase.stage(panel, "myapp.test");
        const before = harness.authenticationStarts();
        keyClick(Qt.Key_Return, Qt.ControlModifier);
        verify(harness.store.isApplying);
        verify(bar.visible, "the bar stays while the write runs");
        verify(findChild(bar, "applySpinner").visible);
        tryVerify(() => harness.authenticationStarts() === before + 1, 5000);

        harness.finishAuthentication(0);
        tryVerify(() => !harness.store.isApplying, 5000);
        verify(!bar.visible, "after the reload nothing is staged and the bar has gone");
    }
}
