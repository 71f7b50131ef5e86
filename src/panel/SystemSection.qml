// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Vandrell.Controls
import Vandrell.Panel

// The built-in mappings under a header that expands and collapses them; they start collapsed.
Column {
    id: root

    required property EntryFilterModel entries
    required property bool expanded
    required property bool followsRows

    // Asks the panel to flip its expanded state.
    signal toggleRequested

    // The header, a stop in the panel's Tab order.
    readonly property Item headerStop: headerButton

    AbstractButton {
        id: headerButton

        objectName: "systemHeader"
        width: root.width
        topPadding: (root.followsRows ? Theme.labelSpacing : 0) + Theme.rowVerticalPadding
        bottomPadding: Theme.rowVerticalPadding
        leftPadding: Theme.rowPadding
        rightPadding: Theme.rowPadding
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("System defaults, %1").arg(root.entries.count)
        Disclosure.expanded: root.expanded
        Accessible.onPressAction: root.toggleRequested()
        Keys.onReturnPressed: root.toggleRequested()
        Keys.onEnterPressed: root.toggleRequested()
        onClicked: root.toggleRequested()

        FocusRing {
            anchors.topMargin: headerButton.topPadding - Theme.rowVerticalPadding - Theme.focusRingWidth
            shown: headerButton.activeFocus
        }

        contentItem: HeaderLabel {
            expanded: root.expanded
            count: root.entries.count
        }
    }

    // The rows slide open and closed with the header's spring; collapsed, they take no space.
    Item {
        id: rowsFrame

        objectName: "systemRows"
        width: root.width
        height: root.expanded ? rows.implicitHeight + Theme.rowSpacing : 0
        visible: rowsFrame.height > 0
        clip: true

        Behavior on height  {
            Spring {
                response: 0.2
            }
        }

        Column {
            id: rows

            Accessible.role: Accessible.List
            Accessible.name: qsTr("System defaults")
            Accessible.ignored: !rowsFrame.visible
            y: Theme.rowSpacing
            width: parent.width
            spacing: Theme.rowSpacing
            opacity: root.expanded ? 1 : 0

            Behavior on opacity  {
                Spring {
                    response: 0.2
                }
            }

            Repeater {
                model: root.entries

                EntryRow {
                    width: rows.width
                }
            }
        }
    }

    // The header's label: chevron, title, count and lock.
    component HeaderLabel: Item {
        id: label

        required property bool expanded
        required property int count

        implicitHeight: title.implicitHeight

        ChevronRightShape {
            id: chevron

            objectName: "chevron"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            pointSize: 9
            color: Theme.secondaryLabel
            // Pointing to the trailing side while collapsed, down while expanded.
            rotation: label.expanded ? 90 : label.LayoutMirroring.enabled ? 180 : 0

            Behavior on rotation  {
                Spring {
                    response: 0.2
                }
            }
        }

        Text {
            id: title

            anchors.left: chevron.right
            anchors.leftMargin: Theme.labelSpacing
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("System defaults")
            font.pixelSize: Theme.captionSize
            font.weight: Font.Medium
            color: Theme.secondaryLabel
        }

        Text {
            objectName: "systemCount"
            anchors.left: title.right
            anchors.leftMargin: Theme.labelSpacing
            anchors.verticalCenter: parent.verticalCenter
            text: String(label.count)
            font.pixelSize: Theme.captionSize
            font.weight: Font.Medium
            color: Theme.tertiaryLabel
        }

        LockFillShape {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            pointSize: 9
            color: Theme.tertiarySymbol
        }
    }
}
