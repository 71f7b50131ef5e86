// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vandrell.Controls

// The strip shown while changes are staged: Discard reloads the file, Apply (also Ctrl+Return) writes the
// changes with administrator rights. While a write runs, Apply shows a spinner and is disabled.
Rectangle {
    id: root

    required property HostsStore store

    // The keys the shortcut is written with on this platform: Ctrl is Command on macOS.
    readonly property string shortcutText: DesktopConventions.commandKeyPrefix + "↩"

    implicitWidth: 360
    implicitHeight: row.implicitHeight + 18
    color: Theme.withAlpha(Theme.orange, 0.08)

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: 10

        Rectangle {
            implicitWidth: 6
            implicitHeight: 6
            radius: 3
            color: Theme.orange
        }

        Text {
            text: qsTr("Unsaved changes")
            color: Theme.secondaryLabel
            font.pixelSize: Theme.captionSize
            font.weight: Font.Medium
        }

        Item {
            Layout.fillWidth: true
        }

        AbstractButton {
            id: discardButton

            objectName: "discardButton"
            text: qsTr("Discard")
            focusPolicy: Qt.NoFocus
            contentItem: Text {
                text: discardButton.text
                color: Theme.secondaryLabel
                font.pixelSize: Theme.captionSize
                font.weight: Font.Medium
            }

            onClicked: root.store.load()
        }

        AbstractButton {
            id: applyButton

            objectName: "applyButton"
            enabled: !root.store.isApplying
            opacity: applyButton.enabled ? 1 : 0.6
            focusPolicy: Qt.NoFocus
            leftPadding: 12
            rightPadding: 12
            topPadding: 5
            bottomPadding: 5
            hoverEnabled: true

            Accessible.name: root.store.isApplying ? qsTr("Applying changes") : qsTr("Apply changes")
            Accessible.description: ""
            ToolTip.text: qsTr("Apply changes (%1)").arg(root.shortcutText)
            ToolTip.visible: applyButton.hovered
            ToolTip.delay: 500

            onClicked: root.store.apply()

            contentItem: Row {
                spacing: 5

                Spinner {
                    objectName: "applySpinner"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.store.isApplying
                    color: "white"
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Apply")
                    color: "white"
                    font.pixelSize: Theme.captionSize
                    font.weight: Font.DemiBold
                }
            }

            background: Rectangle {
                id: capsule

                radius: capsule.height / 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: Theme.teal
                    }
                    GradientStop {
                        position: 1
                        color: Theme.green
                    }
                }
            }

            Shortcut {
                sequences: ["Ctrl+Return", "Ctrl+Enter"]
                enabled: applyButton.enabled
                onActivated: applyButton.clicked()
            }
        }
    }
}
