// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Vandrell.Controls

// Above the list while the text the panel would write is over the write limit: says so at once, before
// any edit or Apply. It is a notification, which screen readers read out when it appears.
Rectangle {
    id: root

    required property string message

    implicitWidth: Theme.panelWidth
    implicitHeight: row.implicitHeight + 2 * Theme.noticeVerticalPadding
    color: Theme.withAlpha(Theme.orange, 0.08)
    Accessible.role: Accessible.Notification
    Accessible.name: root.message
    Accessible.ignored: !root.visible

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: Theme.sectionPadding
        anchors.rightMargin: Theme.sectionPadding
        anchors.topMargin: Theme.noticeVerticalPadding
        anchors.bottomMargin: Theme.noticeVerticalPadding
        spacing: Theme.iconSpacing

        ExclamationTriangleShape {
            pointSize: Theme.captionSize
            color: Theme.warningMark
        }

        Text {
            objectName: "message"
            Layout.fillWidth: true
            text: root.message
            textFormat: Text.PlainText
            color: Theme.secondaryLabel
            font.pixelSize: Theme.captionSize
            wrapMode: Text.Wrap
        }
    }
}
