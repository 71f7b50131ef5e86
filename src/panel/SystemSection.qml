// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Vandrell.Controls
import Vandrell.Panel

// The built-in mappings under a header that expands and collapses them; they start collapsed.
Column {
    id: root

    required property HostsStore store
    required property EntryFilterModel entries
    required property bool expanded
    required property bool followsRows

    // Asks the panel to flip its expanded state.
    signal toggleRequested

    AbstractButton {
        id: headerButton

        objectName: "systemHeader"
        width: root.width
        topPadding: (root.followsRows ? 6 : 0) + 7
        bottomPadding: 7
        leftPadding: 10
        rightPadding: 10
        focusPolicy: Qt.NoFocus
        onClicked: root.toggleRequested()

        contentItem: Item {
            implicitHeight: title.implicitHeight

            ChevronRightShape {
                id: chevron

                objectName: "chevron"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                pointSize: 9
                color: Theme.secondaryLabel
                rotation: root.expanded ? 90 : 0

                Behavior on rotation {
                    Spring {
                        response: 0.2
                    }
                }
            }

            Text {
                id: title

                anchors.left: chevron.right
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("System defaults")
                font.pixelSize: Theme.captionSize
                font.weight: Font.Medium
                color: Theme.secondaryLabel
            }

            Text {
                objectName: "systemCount"
                anchors.left: title.right
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: String(root.entries.count)
                font.pixelSize: Theme.captionSize
                font.weight: Font.Medium
                color: Theme.tertiaryLabel
            }

            LockFillShape {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                pointSize: 9
                color: Theme.tertiaryLabel
            }
        }
    }

    // The rows slide open and closed with the header's spring; collapsed, they take no space.
    Item {
        id: rowsFrame

        objectName: "systemRows"
        width: root.width
        height: root.expanded ? rows.implicitHeight + 2 : 0
        visible: rowsFrame.height > 0
        clip: true

        Behavior on height {
            Spring {
                response: 0.2
            }
        }

        Column {
            id: rows

            y: 2
            width: parent.width
            spacing: 2
            opacity: root.expanded ? 1 : 0

            Behavior on opacity {
                Spring {
                    response: 0.2
                }
            }

            Repeater {
                model: root.entries

                EntryRow {
                    width: rows.width
                    store: root.store
                }
            }
        }
    }
}
