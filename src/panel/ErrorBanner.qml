// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls

// A failure, shown in a red-tinted strip below the list.
Rectangle {
    id: root

    property string message

    implicitWidth: 360
    implicitHeight: text.implicitHeight + 16
    color: Theme.withAlpha(Theme.red, 0.08)

    Text {
        id: text

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 14
        anchors.verticalCenter: parent.verticalCenter
        text: root.message
        textFormat: Text.PlainText
        font.pixelSize: Theme.captionSize
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
