// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Vandrell.Controls

// The store's authentication step is the harness's stand-in: it never runs the write script and ends when
// the test says how (0 authenticated, 126 dismissed, 1 failed).
TestCase {
    id: testCase

    name: "ApplyBar"
    width: 360
    height: 100
    visible: true
    when: windowShown

    property int backupsSoFar: 0

    Component {
        id: barComponent

        ApplyBar {
            width: 360
            store: harness.store
        }
    }

    function init() {
        harness.useFile("127.0.0.1 localhost\n10.0.0.5 api.test\n");
        verify(harness.store.add("127.0.0.1", ["myapp.test"]));
        testCase.Window.window.requestActivate();
        tryVerify(() => testCase.Window.window.active, 1000, "the test window must be active for shortcuts");
    }
    function cleanup() {
        if (harness.store.isApplying) {
            harness.finishAuthentication(126);
            tryVerify(() => !harness.store.isApplying, 5000);
        }
        // Backups are named by the second: a second apply within the same second would fail at its backup.
        if (harness.backupCount() > testCase.backupsSoFar) {
            testCase.backupsSoFar = harness.backupCount();
            const second = Math.floor(Date.now() / 1000);
            tryVerify(() => Math.floor(Date.now() / 1000) > second, 1500);
        }
    }

    function makeBar() {
        const bar = createTemporaryObject(barComponent, testCase);
        verify(bar !== null);
        waitForRendering(bar);
        return bar;
    }
    function applyButton(bar) {
        return findChild(bar, "applyButton");
    }
    function startsAfter(before) {
        return harness.authenticationStarts() - before;
    }

    function test_discardDropsTheStagedChanges() {
        const bar = testCase.makeBar();
        mouseClick(findChild(bar, "discardButton"));
        verify(!harness.store.hasUnsavedChanges);
        compare(harness.customNames(), ["api.test"]);
    }

    function test_applyShowsProgressUntilTheWriteEnds_data() {
        return [
            { tag: "authenticated", status: 0, staysDirty: false, error: undefined },
            { tag: "dialog dismissed", status: 126, staysDirty: true, error: undefined },
            { tag: "write failed", status: 1, staysDirty: true, error: "Writing the hosts file failed." },
        ];
    }
    function test_applyShowsProgressUntilTheWriteEnds(data) {
        const bar = testCase.makeBar();
        const button = testCase.applyButton(bar);
        const spinner = findChild(bar, "applySpinner");
        // A file identical to the newest backup is not copied again: each row starts without backups.
        harness.removeBackups();
        const backupsBefore = harness.backupCount();
        compare(button.Accessible.name, "Apply changes");
        verify(!spinner.visible);

        const before = harness.authenticationStarts();
        mouseClick(button);
        verify(harness.store.isApplying);
        verify(spinner.visible, "a spinner turns beside Apply while the write runs");
        verify(!button.enabled);
        compare(button.Accessible.name, "Applying changes");
        tryVerify(() => testCase.startsAfter(before) === 1, 5000, "the authentication step must have started");

        harness.finishAuthentication(data.status);
        tryVerify(() => !harness.store.isApplying, 5000);
        verify(!spinner.visible);
        verify(button.enabled, "Apply is enabled again once the write has ended");
        compare(button.Accessible.name, "Apply changes");
        compare(harness.store.hasUnsavedChanges, data.staysDirty);
        compare(harness.store.lastError, data.error);
        compare(harness.backupCount() - backupsBefore, 1, "the backup is taken before the authentication");
    }

    function test_shortcutStartsOneApply_data() {
        return [
            { tag: "Ctrl+Return", key: Qt.Key_Return },
            { tag: "Ctrl+Enter on the keypad", key: Qt.Key_Enter },
        ];
    }
    function test_shortcutStartsOneApply(data) {
        const bar = testCase.makeBar();
        const before = harness.authenticationStarts();
        keyClick(data.key, Qt.ControlModifier);
        verify(harness.store.isApplying, "the shortcut starts an apply");
        tryVerify(() => testCase.startsAfter(before) === 1, 5000);

        keyClick(data.key, Qt.ControlModifier);
        wait(150);
        compare(testCase.startsAfter(before), 1, "a second press while applying starts nothing");
        harness.finishAuthentication(126);
        tryVerify(() => !harness.store.isApplying, 5000);
    }

    function test_shortcutDoesNothingWhileDisabled() {
        const bar = testCase.makeBar();
        bar.enabled = false;
        keyClick(Qt.Key_Return, Qt.ControlModifier);
        verify(!harness.store.isApplying);
    }

    function test_texts() {
        const bar = testCase.makeBar();
        compare(testCase.applyButton(bar).ToolTip.text, "Apply changes (Ctrl+↩)");
        compare(findChild(bar, "discardButton").text, "Discard");
    }
}
