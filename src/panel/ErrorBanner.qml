// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vandrell.Controls

// The store's error message in a red-tinted strip below the list. It goes away when a later load or apply
// clears the message. When another program changed the file under staged edits, it offers to load the file
// again keeping them. It is a notification, which screen readers read out when it appears.
Rectangle {
    id: root

    required property string message
    property bool offersReload: false

    signal reloadRequested()

    // The banner's action, a stop in the panel's Tab order while it is offered.
    readonly property Item actionStop: reloadButton

    implicitWidth: Theme.panelWidth
    implicitHeight: content.implicitHeight + 2 * Theme.noticeVerticalPadding
    color: Theme.withAlpha(Theme.red, 0.08)
    Accessible.role: Accessible.Notification
    Accessible.name: root.message

    ColumnLayout {
        id: content

        anchors.fill: parent
        anchors.leftMargin: Theme.sectionPadding
        anchors.rightMargin: Theme.sectionPadding
        anchors.topMargin: Theme.noticeVerticalPadding
        anchors.bottomMargin: Theme.noticeVerticalPadding
        spacing: Theme.textSpacing

        RowLayout {
            id: row

            Layout.fillWidth: true
            spacing: Theme.iconSpacing

            ExclamationTriangleShape {
                objectName: "warningIcon"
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
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        // Below the message, which keeps the whole width for its two lines.
        AbstractButton {
            id: reloadButton

            objectName: "reloadKeepingEditsButton"
            Layout.alignment: Qt.AlignRight
            visible: root.offersReload
            text: qsTr("Reload and keep my changes")
            focusPolicy: Qt.TabFocus
            Keys.onReturnPressed: reloadButton.clicked()
            Keys.onEnterPressed: reloadButton.clicked()
            contentItem: Text {
                text: reloadButton.text
                color: Theme.secondaryLabel
                font.pixelSize: Theme.captionSize
                font.weight: Font.DemiBold
            }

            onClicked: root.reloadRequested()

            FocusRing {
                radius: 4
                shown: reloadButton.activeFocus
            }
        }
    }
}
