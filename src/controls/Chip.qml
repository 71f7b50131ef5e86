// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls

// One preview chip of the input bar: an address or a hostname, verbatim, in a capsule of its colour.
Rectangle {
    id: root

    required property string text
    required property color tint
    // The text in the same hue, legible on the capsule.
    required property color textColor
    // Drawn struck out: a hostname the store would not add.
    property bool struckOut: false

    implicitWidth: label.implicitWidth + 2 * Theme.chipHorizontalPadding
    implicitHeight: label.implicitHeight + 2 * Theme.chipVerticalPadding
    radius: root.height / 2
    color: Theme.withAlpha(root.tint, 0.15)

    Text {
        id: label

        anchors.centerIn: parent
        text: root.text
        color: root.textColor
        font.family: Theme.monospaceFamily
        font.pixelSize: Theme.chipSize
        font.weight: Font.Medium
        font.strikeout: root.struckOut
    }
}
