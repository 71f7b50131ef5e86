// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Window
import QtTest
import Vandrell.Controls
import Vandrell.Panel

// The panel at the user's font size: the sizes hold at the desktop's default and grow with a larger font,
// the panel stays within a small screen's free height, and its menus stay inside it in German. And the
// panel mirrored for a right-to-left language.
TestCase {
    id: testCase

    name: "FontSize"
    when: windowShown

    Component {
        id: windowComponent

        Window {
            readonly property alias panel: panel

            width: panel.implicitWidth
            height: panel.implicitHeight

            PanelView {
                id: panel

                store: harness.store
            }
        }
    }

    function init() {
        ReduceMotion.enabled = true;
    }
    function cleanup() {
        harness.restoreFont();
        harness.useLanguage("en");
        harness.setRightToLeft(false);
    }

    function hostsWith(count) {
        let text = "127.0.0.1 localhost\n";
        for (let i = 0; i < count; ++i)
            text += "10.0.2." + (i + 1) + " mapping" + String(i).padStart(2, "0") + ".test\n";
        return text;
    }
    function openPanel() {
        const window = createTemporaryObject(windowComponent, testCase);
        window.show();
        window.requestActivate();
        tryVerify(() => window.active, 2000, "the panel's window is active");
        waitForRendering(window.panel);
        return window;
    }

    function test_sizesFollowTheFont_data() {
        return [
            {tag: "the desktop's default size", factor: 1, headline: 13, callout: 12, caption: 10, width: 360},
            {tag: "half as large again", factor: 1.5, headline: 20, callout: 18, caption: 15, width: 540},
            {tag: "twice as large", factor: 2, headline: 26, callout: 24, caption: 20, width: 720},
        ];
    }
    function test_sizesFollowTheFont(data) {
        harness.useFile("10.0.0.1 alpha.test\n");
        const window = testCase.openPanel();
        // The open panel follows the application's font as it changes, which its window is told of.
        harness.setFontPointSize(PanelMetrics.defaultFontPointSize * data.factor);
        tryCompare(Theme, "scale", data.factor);
        compare([Theme.headlineSize, Theme.calloutSize, Theme.captionSize, Theme.panelWidth],
                [data.headline, data.callout, data.caption, data.width]);
        waitForRendering(window.panel);
        compare(findChild(window.panel, "title").font.pixelSize, data.headline, "the title is drawn at the size");
        compare(findChild(window.panel, "subtitle").font.pixelSize, data.caption);
        compare(findChild(window.panel, "name").font.pixelSize, data.callout, "and a row's hostname");
        compare(window.panel.width, data.width);
    }

    // A 1280 × 800 screen at 1.5 device pixels a point, less a 24-pixel bar: 509 points free.
    function test_panelFitsASmallScreen() {
        harness.setFontPointSize(PanelMetrics.defaultFontPointSize * 1.5);
        harness.useFile(testCase.hostsWith(40));
        harness.store.toggle(harness.customEntry(0).entryId);
        const window = testCase.openPanel();
        const panel = window.panel;
        const list = findChild(panel, "entryList");
        const full = panel.implicitHeight;
        verify(full > 509, "without a limit the panel (%1) is taller than the screen leaves".arg(full));
        panel.availableHeight = 509;
        tryVerify(() => panel.implicitHeight <= 509, 1000, "the panel (%1) fits the free height".arg(panel.implicitHeight));
        verify(list.height < Theme.listMaximumHeight, "the list gave up the room");
        verify(panel.implicitHeight > 500, "and only as much as needed (%1)".arg(panel.implicitHeight));
        const field = findChild(panel, "addEntryField");
        const bottom = field.mapToItem(panel, 0, field.height).y;
        verify(bottom <= panel.implicitHeight, "the add field is inside the panel");
        verify(findChild(panel, "applyButton").mapToItem(panel, 0, 0).y >= 0);
        panel.availableHeight = 10000;
        tryCompare(list, "height", Theme.listMaximumHeight);
    }

    function test_menusFitTheLargePanelInGerman() {
        harness.useLanguage("de");
        harness.setFontPointSize(PanelMetrics.defaultFontPointSize * 16 / 9);
        harness.useFile(testCase.hostsWith(3));
        harness.removeBackups();
        for (let i = 0; i < 3; ++i)
            harness.writeBackup("hosts_2026-12-0%1_10.00.00".arg(i + 1), "");
        const window = testCase.openPanel();
        keyClick(Qt.Key_F10);
        const menu = findChild(window.panel, "actionsMenu");
        tryVerify(() => menu.opened, 1000, "F10 opens the actions menu");
        const frame = menu.background.mapToItem(null, 0, 0, menu.width, menu.height);
        verify(frame.x >= 0 && frame.x + frame.width <= window.width,
               "the menu (%1 to %2) lies within the panel (%3)".arg(frame.x).arg(frame.x + frame.width).arg(window.width));
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i);
            if (!item.text)
                continue;
            verify(item.implicitWidth <= item.width + 0.5, "%1 is shown whole".arg(item.text));
        }
        const restoreItem = menu.itemAt(3);
        compare(restoreItem.text, "Sicherung wiederherstellen");
        // F10 highlights the first item.
        for (let i = 0; i < 3; ++i)
            keyClick(Qt.Key_Down);
        tryVerify(() => restoreItem.highlighted, 1000);
        keyClick(Qt.Key_Right);
        const restoreMenu = findChild(window.panel, "restoreBackupMenu");
        tryVerify(() => restoreMenu.opened, 1000, "Right opens the submenu");
        const sub = restoreMenu.background.mapToItem(null, 0, 0, restoreMenu.width, restoreMenu.height);
        verify(sub.x >= 0 && sub.x + sub.width <= window.width, "the submenu lies within the panel");
        const quit = menu.itemAt(menu.count - 1);
        const quitAt = quit.mapToItem(null, 0, 0, quit.width, quit.height);
        verify(quitAt.y >= sub.y + sub.height || quitAt.y + quitAt.height <= sub.y,
               "the submenu leaves \"%1\" in sight".arg(quit.text));
        keyClick(Qt.Key_Escape);
        keyClick(Qt.Key_Escape);
        tryVerify(() => !menu.visible, 1000);
    }

    function test_rightToLeftMirrorsButHostnamesStayLeftToRight() {
        harness.setRightToLeft(true);
        harness.useFile("10.0.0.1 alpha.test\n");
        const window = testCase.openPanel();
        const panel = window.panel;
        const at = item => item.mapToItem(panel, 0, 0).x;
        verify(at(findChild(panel, "moreActionsButton")) < at(findChild(panel, "title")),
               "the actions button stands at the leading edge, left");
        verify(at(findChild(panel, "appIcon")) > at(findChild(panel, "title")), "the icon at the right");
        const name = findChild(panel, "name");
        const dot = findChild(panel, "statusDot");
        verify(at(dot) > at(name), "a row's dot stands right of its name");
        const field = findChild(panel, "addEntryField");
        compare(field.effectiveHorizontalAlignment, TextInput.AlignLeft, "the add field is written left to right");
        for (const key of "10.0.0.5 a.test")
            keyClick(key === " " ? Qt.Key_Space : key === "." ? Qt.Key_Period : key);
        const chips = findChild(panel, "chipRow");
        tryVerify(() => chips.count === 2 && chips.itemAtIndex(1) !== null, 1000, "two chips");
        const address = chips.itemAtIndex(0);
        const host = chips.itemAtIndex(1);
        compare(address.text, "10.0.0.5");
        tryVerify(() => address.mapToItem(chips, 0, 0).x < host.mapToItem(chips, 0, 0).x, 1000,
                  "the address chip stands left of its hostname");
    }
}
