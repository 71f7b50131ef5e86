// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Vandrell.Controls
import Vandrell.Panel

TestCase {
    id: testCase

    name: "Header"
    width: 360
    height: 300
    visible: true
    when: windowShown

    Component {
        id: headerComponent

        Header {
            width: 360
            store: harness.store
        }
    }

    function init() {
        testCase.Window.window.requestActivate();
        tryVerify(() => testCase.Window.window.active, 1000, "the test window must be active for shortcuts");
    }

    function makeHeader(text) {
        harness.useFile(text);
        const header = createTemporaryObject(headerComponent, testCase);
        verify(header !== null);
        waitForRendering(header);
        return header;
    }
    function subtitle(header) {
        return findChild(header, "subtitle").text;
    }
    // Opens the actions menu with the button and returns it once it is open.
    function openMenu(header) {
        mouseClick(findChild(header, "moreActionsButton"));
        const menu = findChild(header, "actionsMenu");
        tryVerify(() => menu.opened, 1000, "the button must open the actions menu");
        return menu;
    }

    function test_subtitle_data() {
        return [
            { tag: "empty file", text: "", subtitle: "No custom entries" },
            { tag: "only built-in mappings", text: "127.0.0.1 localhost\n255.255.255.255 broadcasthost\n",
              subtitle: "No custom entries" },
            { tag: "three on", text: "127.0.0.1 localhost\n10.0.0.1 a.test\n10.0.0.2 b.test\n10.0.0.3 c.test\n",
              subtitle: "3 active" },
            { tag: "two on and one off", text: "10.0.0.1 a.test\n#10.0.0.2 b.test\n10.0.0.3 c.test\n",
              subtitle: "2 active \u00b7 1 off" },
            { tag: "two off", text: "# 10.0.0.1 a.test\n# 10.0.0.2 b.test\n", subtitle: "0 active \u00b7 2 off" },
        ];
    }
    function test_subtitle(data) {
        const header = testCase.makeHeader(data.text);
        compare(testCase.subtitle(header), data.subtitle);
    }

    function test_subtitleFollowsStagedToggles() {
        const header = testCase.makeHeader("10.0.0.1 a.test\n10.0.0.2 b.test\n");
        harness.store.toggle(harness.customEntry(0).entryId);
        compare(testCase.subtitle(header), "1 active \u00b7 1 off");
    }

    function test_iconTitleAndMenuButton() {
        const header = testCase.makeHeader("");
        const icon = findChild(header, "appIcon");
        compare(icon.width, 30);
        compare(icon.height, 30);
        compare(findChild(header, "title").text, "Vandrell");
        compare(findChild(header, "title").font.bold, true);
        compare(findChild(header, "moreActionsButton").Accessible.name, "More actions");
    }

    function test_menuItems() {
        const header = testCase.makeHeader("");
        const menu = testCase.openMenu(header);
        const texts = [];
        for (let i = 0; i < menu.count; ++i)
            texts.push(menu.itemAt(i) instanceof MenuSeparator ? "-" : menu.itemAt(i).text);
        compare(texts, ["Refresh", "Open hosts file in editor", "Show backups in File Manager", "-", "Quit Vandrell"]);
        compare(findChild(header, "refreshItem").shortcut, "Ctrl+R");
        compare(findChild(header, "quitItem").shortcut, "Ctrl+Q");
        menu.close();
    }

    function test_refreshDropsStagedEdits_data() {
        return [
            { tag: "menu item", useShortcut: false },
            { tag: "Ctrl+R", useShortcut: true },
        ];
    }
    function test_refreshDropsStagedEdits(data) {
        const header = testCase.makeHeader("10.0.0.1 a.test\n");
        verify(harness.store.add("127.0.0.1", ["myapp.test"]));
        harness.writeFile("10.0.0.1 a.test\n10.0.0.2 other.test\n");
        if (data.useShortcut) {
            keyClick(Qt.Key_R, Qt.ControlModifier);
        } else {
            const menu = testCase.openMenu(header);
            mouseClick(findChild(header, "refreshItem"));
            tryVerify(() => !menu.visible, 1000);
        }
        verify(!harness.store.hasUnsavedChanges, "Refresh reloads unconditionally, dropping the staged entry");
        compare(harness.customNames(), ["a.test", "other.test"]);
        compare(testCase.subtitle(header), "2 active");
    }

    function test_refreshOfAnUnreadableFileKeepsTheModel() {
        const header = testCase.makeHeader("10.0.0.1 a.test\n");
        verify(harness.store.add("127.0.0.1", ["myapp.test"]));
        harness.removeFile();
        keyClick(Qt.Key_R, Qt.ControlModifier);
        compare(harness.store.lastError, "Could not read /etc/hosts");
        verify(harness.store.hasUnsavedChanges, "a failed load leaves the model as it was");
        compare(testCase.subtitle(header), "2 active");
        harness.writeFile("10.0.0.1 a.test\n");
        keyClick(Qt.Key_R, Qt.ControlModifier);
        compare(harness.store.lastError, undefined, "a later successful Refresh clears the message");
    }
}
