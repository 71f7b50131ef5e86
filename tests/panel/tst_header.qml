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
        compare(texts, ["Refresh", "Open hosts file in editor", "Show backups in File Manager", "Restore Backup", "-",
                        "Start at Login", "-", "Quit Vandrell"]);
        compare(findChild(header, "refreshItem").shortcut, "Ctrl+R");
        compare(findChild(header, "quitItem").shortcut, "Ctrl+Q");
        menu.close();
    }

    // The test's configuration folder is its own (tst_panel.cpp) and starts without an autostart entry.
    function test_startAtLogin() {
        const header = testCase.makeHeader("10.0.0.1 a.test\n");
        let menu = testCase.openMenu(header);
        const item = findChild(header, "startAtLoginItem");
        verify(item.checkable);
        verify(!item.checked, "no entry yet");
        mouseClick(item);
        tryVerify(() => !menu.visible, 1000, "choosing the item closes the menu");
        menu = testCase.openMenu(header);
        verify(item.checked, "the entry was written");
        menu.close();
        tryVerify(() => !menu.visible, 1000);

        // Another header reads the entry from the file when it is made, and again when its menu opens.
        const other = testCase.makeHeader("10.0.0.1 a.test\n");
        const otherItem = findChild(other, "startAtLoginItem");
        verify(otherItem.checked, "the entry is read from the file");
        menu = testCase.openMenu(header);
        mouseClick(item);
        tryVerify(() => !menu.visible, 1000);
        verify(!item.checked, "the entry was removed");
        const otherMenu = testCase.openMenu(other);
        verify(!otherItem.checked, "the other header reads the removal when its menu opens");
        otherMenu.close();
        verify(!harness.store.hasUnsavedChanges, "nothing is staged");
        compare(harness.store.lastError, undefined);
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

    // The restore submenu's items, read when the actions menu opened: [date and time, mappings] each.
    function backupItems(header) {
        const restoreMenu = findChild(header, "restoreBackupMenu");
        const items = [];
        for (let i = 0; i < restoreMenu.count; ++i)
            items.push([restoreMenu.itemAt(i).text, restoreMenu.itemAt(i).shortcut]);
        return items;
    }
    function writeThreeBackups() {
        harness.removeBackups();
        harness.writeBackup("hosts_2026-12-18_14.03.12", "127.0.0.1 localhost\n10.0.0.5 a.test\n");
        harness.writeBackup("hosts_2025-01-02_09.00.00",
                            "10.0.0.5 a.test\n# 10.0.0.6 b.test\n10.0.0.7 c.test\n10.0.0.8 d.test\n");
        harness.writeBackup("hosts_2026-12-18_14.03.02", "10.0.0.5 a.test b.test\n");
    }

    function test_restoreMenuListsBackupsNewestFirst() {
        const header = testCase.makeHeader("10.0.0.1 a.test\n");
        testCase.writeThreeBackups();
        const menu = testCase.openMenu(header);
        const restoreItem = menu.itemAt(3);
        compare(restoreItem.subMenu, findChild(header, "restoreBackupMenu"));
        verify(restoreItem.enabled);
        compare(testCase.backupItems(header), [["18 Dec 2026, 14:03:12", "2 mappings"],
                                                ["18 Dec 2026, 14:03:02", "1 mapping"],
                                                ["2 Jan 2025, 09:00:00", "4 mappings"]]);
        compare(restoreItem.subMenu.itemAt(1).Accessible.name, "18 Dec 2026, 14:03:02, 1 mapping");
        menu.close();

        // Read again at the next opening, not kept from the last.
        harness.writeBackup("hosts_2026-12-19_08.00.00", "");
        testCase.openMenu(header);
        compare(testCase.backupItems(header)[0], ["19 Dec 2026, 08:00:00", "0 mappings"]);
        compare(testCase.backupItems(header).length, 4);
        menu.close();
    }

    // Backups a restore refuses are named so: one larger than a write allows, one holding a NUL.
    function test_restoreMenuNamesBackupsThatCannotBeRestored() {
        const header = testCase.makeHeader("10.0.0.1 a.test\n");
        harness.removeBackups();
        harness.writeBackup("hosts_2026-12-18_14.03.12", "10.0.0.5 a.test\n" + "#".repeat(200000));
        harness.writeBackup("hosts_2026-12-18_14.03.02", "10.0.0.5 a.test\n# \u0000\n");
        const menu = testCase.openMenu(header);
        compare(testCase.backupItems(header), [["18 Dec 2026, 14:03:12", "too large"],
                                                ["18 Dec 2026, 14:03:02", "unreadable"]]);
        menu.close();
    }

    function test_restoreMenuWithoutBackupsIsDisabled() {
        const header = testCase.makeHeader("10.0.0.1 a.test\n");
        harness.removeBackups();
        const menu = testCase.openMenu(header);
        const restoreItem = menu.itemAt(3);
        compare(restoreItem.text, "Restore Backup");
        verify(!restoreItem.enabled, "nothing to restore");
        mouseClick(restoreItem);
        verify(!findChild(header, "restoreBackupMenu").opened, "a disabled item opens no submenu");
        menu.close();
    }

    // The panel is narrow: the submenu must leave its own item in sight and stay inside the window, and with
    // more backups than fit below the item its list scrolls to the item chosen by keyboard.
    function test_restoreMenuOpensBelowItsItem_data() {
        return [
            { tag: "three backups, opened with the pointer", backups: 3, byKeyboard: false },
            { tag: "twenty backups, opened with the Right key", backups: 20, byKeyboard: true },
        ];
    }
    function test_restoreMenuOpensBelowItsItem(data) {
        const header = testCase.makeHeader("10.0.0.1 a.test\n");
        harness.removeBackups();
        for (let i = 0; i < data.backups; ++i)
            harness.writeBackup("hosts_2026-12-%1_10.00.00".arg(String(i + 1).padStart(2, "0")), "");
        const menu = testCase.openMenu(header);
        const restoreItem = menu.itemAt(3);
        const restoreMenu = findChild(header, "restoreBackupMenu");
        if (data.byKeyboard) {
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Down);
            tryVerify(() => restoreItem.highlighted, 1000, "Down reaches the item");
            keyClick(Qt.Key_Right);
        } else {
            mouseClick(restoreItem);
        }
        tryVerify(() => restoreMenu.opened, 1000, "the item opens the submenu");
        const window = testCase.Window.window;
        const item = restoreItem.mapToItem(null, 0, 0, restoreItem.width, restoreItem.height);
        const sub = restoreMenu.contentItem.parent.mapToItem(null, 0, 0, restoreMenu.width, restoreMenu.height);
        verify(sub.y >= item.y + item.height, "the submenu (top %1) stays below its item (bottom %2)"
               .arg(sub.y).arg(item.y + item.height));
        verify(sub.x >= 0 && sub.x + sub.width <= window.width, "the submenu stays inside the panel's width");
        verify(sub.y + sub.height <= window.height, "the submenu stays inside the panel's height");
        for (let i = 0; i < menu.count; ++i) {
            const other = menu.itemAt(i);
            const at = other.mapToItem(null, 0, 0, other.width, other.height);
            verify(i === 3 || at.y >= sub.y + sub.height || at.y + at.height <= sub.y
                   || at.x >= sub.x + sub.width || at.x + at.width <= sub.x,
                   "the submenu covers no other item of the actions menu (item %1)".arg(i));
        }

        // The oldest backup, last in the list, reached by keyboard is in sight.
        if (!data.byKeyboard)
            keyClick(Qt.Key_Down);
        for (let i = 1; i < data.backups; ++i)
            keyClick(Qt.Key_Down);
        const last = restoreMenu.itemAt(data.backups - 1);
        tryVerify(() => last.highlighted, 1000, "Down reaches the oldest backup");
        const shown = last.mapToItem(null, 0, 0, last.width, last.height);
        verify(shown.y >= sub.y && shown.y + shown.height <= sub.y + sub.height,
               "the oldest backup (%1 to %2) is in sight in the submenu (%3 to %4)"
               .arg(shown.y).arg(shown.y + shown.height).arg(sub.y).arg(sub.y + sub.height));
        keyClick(Qt.Key_Escape);
        tryVerify(() => !restoreMenu.visible, 1000, "Escape closes the submenu");
        verify(menu.visible, "and leaves the actions menu open");
        menu.close();
    }

    function test_choosingABackupStagesIt() {
        const header = testCase.makeHeader("10.0.0.1 a.test\n");
        testCase.writeThreeBackups();
        const menu = testCase.openMenu(header);
        const restoreItem = menu.itemAt(3);
        mouseClick(restoreItem);
        const restoreMenu = findChild(header, "restoreBackupMenu");
        tryVerify(() => restoreMenu.opened, 1000, "the item opens the submenu");
        const chosen = restoreMenu.itemAt(2);
        // Held briefly: under the offscreen platform a press and release in the same instant on an item of a
        // submenu just opened does not trigger it.
        mouseClick(chosen, chosen.width / 2, chosen.height / 2, Qt.LeftButton, Qt.NoModifier, 50);
        tryVerify(() => !menu.visible, 1000, "choosing a backup closes the menus");
        compare(harness.store.serialized(),
                "10.0.0.5 a.test\n# 10.0.0.6 b.test\n10.0.0.7 c.test\n10.0.0.8 d.test\n");
        verify(harness.store.hasUnsavedChanges);
        compare(testCase.subtitle(header), "3 active \u00b7 1 off");
        harness.store.load();
        compare(harness.customNames(), ["a.test"], "Discard returns to the file on disk");
    }
}
