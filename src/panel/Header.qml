// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls

// The panel's title.
Item {
    id: root

    required property HostsStore store

    implicitWidth: 360
    implicitHeight: title.implicitHeight + 24

    Text {
        id: title

        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Vandrell")
        font.pixelSize: Theme.headlineSize
        font.bold: true
        color: Theme.primaryLabel
    }
}
