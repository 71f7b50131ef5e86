// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vandrell.Controls

// A menu drawn with the panel's palette: its background and its items' texts come from the same colours
// as the panel's, so that a dark palette gives a dark menu whatever palette the style's controls take.
// It closes when the panel's window is hidden, so that it is not still open at the next opening.
Menu {
    id: root

    // The menu is drawn inside the panel's window: keep it clear of the window's edges.
    margins: 6
    // As wide as its widest item, shortcut included, and never wider than the panel's window leaves room
    // for: its items then shorten their texts rather than run off the edge.
    width: {
        let widest = 0;
        for (let i = 0; i < root.count; ++i)
            widest = Math.max(widest, root.itemAt(i).implicitWidth);
        const wanted = Math.max(root.implicitWidth, widest + root.leftPadding + root.rightPadding);
        return root.hostWindow ? Math.min(wanted, root.hostWindow.width - root.leftMargin - root.rightMargin) : wanted;
    }
    palette.window: Theme.menuBackground
    palette.windowText: Theme.text
    palette.base: Theme.menuBackground
    palette.text: Theme.text
    palette.button: Theme.menuBackground
    palette.buttonText: Theme.text
    palette.highlight: Theme.accent
    palette.highlightedText: Theme.accentText
    palette.mid: Theme.menuBorder
    palette.dark: Theme.menuBorder

    background: Rectangle {
        implicitWidth: 200
        color: Theme.menuBackground
        border.color: Theme.menuBorder
        radius: 6
    }

    readonly property var hostWindow: root.parent ? root.parent.Window.window : null
    // What held the keyboard focus when the menu opened: it has the focus again once the menu closes,
    // whether by Escape, by a click elsewhere or by a chosen item.
    // A submenu leaves the focus to its parent menu.
    property Item opener: null
    property bool returnsFocus: true

    onAboutToShow: {
        if (root.returnsFocus && !root.opener && root.hostWindow)
            root.opener = root.hostWindow.activeFocusItem;
    }
    onClosed: {
        const opener = root.opener;
        root.opener = null;
        if (opener && opener.visible && opener.enabled)
            opener.forceActiveFocus();
    }

    Connections {
        target: root.hostWindow

        function onVisibleChanged() {
            if (root.hostWindow && !root.hostWindow.visible)
                root.close();
        }
    }
}
