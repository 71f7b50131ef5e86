// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vandrell.Controls

// A menu item in the panel's colours, with its keyboard shortcut, if any, at its trailing edge. Assistive
// tools can activate it.
MenuItem {
    id: root

    property string shortcut
    property color textColor: Theme.text

    Accessible.role: Accessible.MenuItem
    Accessible.name: root.text
    Accessible.onPressAction: root.triggered()

    contentItem: RowLayout {
        spacing: 16

        Text {
            Layout.fillWidth: true
            leftPadding: root.indicator ? root.indicator.width : 0
            text: root.text
            font: root.font
            color: !root.enabled ? Theme.tertiaryLabel : root.highlighted ? Theme.accentText : root.textColor
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        Text {
            visible: root.shortcut.length > 0
            text: root.shortcut
            font: root.font
            color: root.highlighted ? Theme.accentText : Theme.secondaryLabel
            verticalAlignment: Text.AlignVCenter
        }
    }

    background: Rectangle {
        implicitHeight: Theme.scaled(26)
        radius: 4
        color: root.highlighted ? Theme.accent : "transparent"
    }
}
