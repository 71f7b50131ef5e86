// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls

// Stands in for the rows while there are no custom mappings, and says how to add one.
Item {
    id: root

    implicitWidth: Theme.panelWidth - 2 * Theme.listPadding
    implicitHeight: content.implicitHeight + 2 * Theme.emptyStatePadding

    Column {
        id: content

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: Theme.emptyStatePadding
        spacing: Theme.iconSpacing

        SparklesShape {
            anchors.horizontalCenter: parent.horizontalCenter
            pointSize: 24
            color: Theme.tertiarySymbol
        }

        Text {
            objectName: "emptyTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No custom entries yet")
            font.pixelSize: Theme.calloutSize
            color: Theme.secondaryLabel
        }

        Text {
            objectName: "emptyHint"
            width: parent.width
            text: qsTr("Type a hostname below, like myapp.test, then press return.")
            font.pixelSize: Theme.captionSize
            color: Theme.secondaryLabel
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
