// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls

// One preview chip of the input bar: an address or a hostname, verbatim, in a capsule of its colour.
Rectangle {
    id: root

    required property string text
    required property color tint

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 6
    radius: root.height / 2
    color: Theme.withAlpha(root.tint, 0.15)

    Text {
        id: label

        anchors.centerIn: parent
        text: root.text
        color: root.tint
        font.family: Theme.monospaceFamily
        font.pixelSize: 10
        font.weight: Font.Medium
    }
}
