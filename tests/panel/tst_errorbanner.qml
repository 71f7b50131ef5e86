// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Vandrell.Controls
import Vandrell.Panel

TestCase {
    id: testCase

    name: "ErrorBanner"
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

    Component {
        id: bannerComponent

        ErrorBanner {
            width: 360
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
    function topIn(panel, item) {
        return item.mapToItem(panel, 0, 0).y;
    }
    // The sections of the panel that are shown, top to bottom, by object name.
    function sectionOrder(panel) {
        const names = ["entryList", "errorBanner", "applyBar"];
        return names.map(name => findChild(panel, name)).filter(item => item.visible)
                    .sort((a, b) => testCase.topIn(panel, a) - testCase.topIn(panel, b)).map(item => item.objectName);
    }

    function test_unreadableFileShowsTheMessage() {
        const panel = testCase.makePanel("10.0.0.1 a.test\n");
        const banner = findChild(panel, "errorBanner");
        verify(!banner.visible);
        harness.removeFile();
        harness.store.load();
        verify(banner.visible);
        compare(findChild(banner, "message").text, "Could not read /etc/hosts");
        harness.writeFile("10.0.0.1 a.test\n");
        harness.store.load();
        verify(!banner.visible, "a successful load removes the banner");
    }

    function test_openInEditorWithoutAProgramSaysSo() {
        // The offscreen platform the tests run on has no program to open files with.
        const panel = testCase.makePanel("10.0.0.1 a.test\n");
        verify(harness.store.add("127.0.0.1", ["myapp.test"]));
        waitForRendering(panel);
        const button = findChild(panel, "moreActionsButton");
        mouseClick(button);
        const menu = findChild(panel, "actionsMenu");
        tryVerify(() => menu.opened, 1000);
        mouseClick(findChild(panel, "openInEditorItem"));
        const banner = findChild(panel, "errorBanner");
        tryVerify(() => banner.visible, 1000);
        compare(findChild(banner, "message").text, "No program is set to open text files.");
        verify(harness.store.hasUnsavedChanges, "the staged edit stays");
    }

    function test_bannerStandsAboveTheApplyBar() {
        const panel = testCase.makePanel("10.0.0.1 a.test\n");
        verify(harness.store.add("127.0.0.1", ["myapp.test"]));
        waitForRendering(panel);
        compare(testCase.sectionOrder(panel), ["entryList", "applyBar"]);
        harness.removeFile();
        harness.store.load();
        waitForRendering(panel);
        compare(testCase.sectionOrder(panel), ["entryList", "errorBanner", "applyBar"]);
        const list = findChild(panel, "entryList");
        const banner = findChild(panel, "errorBanner");
        const bar = findChild(panel, "applyBar");
        compare(testCase.topIn(panel, banner), testCase.topIn(panel, list) + list.height,
                "the banner follows the list directly");
        compare(testCase.topIn(panel, bar), testCase.topIn(panel, banner) + banner.height,
                "the apply bar follows the banner directly");
    }

    function test_longMessageIsCutAfterTwoLines() {
        const message = "The backup could not be made: the folder /home/someone/.local/share/Vandrell/Backups "
                     + "could not be created, because a file of that name is in the way and nothing can be "
                     + "done about it from here without the user looking at the folder first.";
        const banner = createTemporaryObject(bannerComponent, testCase, { message: message });
        const text = findChild(banner, "message");
        waitForRendering(banner);
        compare(text.lineCount, 2);
        verify(text.truncated, "the rest of the message is cut off at the end of the second line");
    }

    function test_emptyMessageShowsTheIconAlone() {
        const banner = createTemporaryObject(bannerComponent, testCase, { message: "" });
        waitForRendering(banner);
        verify(findChild(banner, "warningIcon").visible);
        verify(banner.height > 0);
    }
}
