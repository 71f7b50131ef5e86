// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vandrell.Controls

// The strip shown while changes are staged: Discard reloads the file, Apply (also Ctrl+Return) writes the
// changes with administrator rights. While a write runs, Apply shows a spinner and is disabled. While the
// text to write is over the write limit, the bar says so in place of an Apply that could only fail.
Rectangle {
    id: root

    required property HostsStore store
    // The bar's stops in the panel's Tab order.
    readonly property Item discardStop: discardButton
    readonly property Item applyStop: applyButton
    readonly property bool writable: root.store.writeLimitMessage === ""
    // Where the keyboard focus goes after Discard or Apply: the bar goes away with the staged changes, or
    // Apply is disabled while it writes.
    property Item focusAfter: null

    // Discard reloaded the file.
    signal discarded

    // The keys the shortcut is written with on this platform: Ctrl is Command on macOS.
    readonly property string shortcutText: DesktopConventions.commandKeyPrefix + "↩"

    implicitWidth: Theme.panelWidth
    implicitHeight: row.implicitHeight + 2 * Theme.barVerticalPadding
    color: Theme.withAlpha(Theme.orange, 0.08)

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: Theme.sectionPadding
        anchors.rightMargin: Theme.sectionPadding
        anchors.topMargin: Theme.barVerticalPadding
        anchors.bottomMargin: Theme.barVerticalPadding
        spacing: Theme.controlSpacing

        Rectangle {
            implicitWidth: Theme.statusMarkSize
            implicitHeight: Theme.statusMarkSize
            radius: width / 2
            color: Theme.orange
        }

        Text {
            objectName: "status"
            Layout.fillWidth: true
            text: root.writable ? qsTr("Unsaved changes") : root.store.writeLimitMessage
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !root.visible
            color: Theme.secondaryLabel
            font.pixelSize: Theme.captionSize
            font.weight: Font.Medium
            wrapMode: Text.Wrap
        }

        AbstractButton {
            id: discardButton

            objectName: "discardButton"
            text: qsTr("Discard")
            focusPolicy: Qt.TabFocus
            Accessible.ignored: !root.visible
            Keys.onReturnPressed: discardButton.clicked()
            Keys.onEnterPressed: discardButton.clicked()
            contentItem: Text {
                text: discardButton.text
                color: Theme.secondaryLabel
                font.pixelSize: Theme.captionSize
                font.weight: Font.Medium
            }

            onClicked: {
                root.store.load();
                root.focusAfter?.forceActiveFocus();
                root.discarded();
            }

            FocusRing {
                radius: 4
                shown: discardButton.activeFocus
            }
        }

        AbstractButton {
            id: applyButton

            objectName: "applyButton"
            visible: root.writable
            enabled: !root.store.isApplying
            opacity: applyButton.enabled ? 1 : 0.6
            focusPolicy: Qt.TabFocus
            Keys.onReturnPressed: applyButton.clicked()
            Keys.onEnterPressed: applyButton.clicked()
            leftPadding: Theme.buttonHorizontalPadding
            rightPadding: Theme.buttonHorizontalPadding
            topPadding: Theme.buttonVerticalPadding
            bottomPadding: Theme.buttonVerticalPadding
            hoverEnabled: true

            Accessible.name: root.store.isApplying ? qsTr("Applying changes") : qsTr("Apply changes")
            Accessible.ignored: !root.visible
            Accessible.description: ""
            ToolTip.text: qsTr("Apply changes (%1)").arg(root.shortcutText)
            ToolTip.visible: applyButton.hovered
            ToolTip.delay: Theme.tooltipDelay

            onClicked: {
                root.focusAfter?.forceActiveFocus();
                root.store.apply();
            }

            contentItem: Row {
                spacing: Theme.smallSpacing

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
                radius: height / 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: Theme.applyStart
                    }
                    GradientStop {
                        position: 1
                        color: Theme.applyEnd
                    }
                }
            }

            FocusRing {
                radius: height / 2
                shown: applyButton.activeFocus
            }

            // Taken while the bar is shown, also during an apply, when it does nothing: the key never
            // reaches the focused control, which would read it as a plain Return.
            Shortcut {
                sequences: ["Ctrl+Return", "Ctrl+Enter"]
                enabled: root.visible
                onActivated: {
                    if (applyButton.visible && applyButton.enabled)
                        applyButton.clicked();
                }
            }
        }
    }
}
