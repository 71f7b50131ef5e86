// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Vandrell.Controls

// One host mapping: its state, first hostname, further-name count and address. Clicking switches it on or
// off; the trash button shown on hover and the context menu remove it. Built-in mappings are dimmed,
// locked and offer no action. Every action only stages a change in the store.
Item {
    id: root

    required property HostsStore store
    required property var entryId
    required property string ip
    required property var hostnames
    required property bool isEnabled
    required property bool isSystem

    readonly property bool hovering: hover.hovered
    readonly property string accessibleLabel: root.hostnames.join(", ") + ", " + root.ip
                                              + (root.isSystem ? qsTr(", system entry, locked") : "")
    readonly property string accessibleValue: root.isEnabled ? qsTr("on") : qsTr("off")
    readonly property string accessibleHint: root.isSystem ? "" : qsTr("Toggles this entry on or off.")

    function toggle() {
        if (!root.isSystem)
            root.store.toggle(root.entryId);
    }
    function remove() {
        if (!root.isSystem)
            root.store.remove(root.entryId);
    }
    function openContextMenu() {
        if (root.isSystem)
            return;
        const menu = contextMenu.createObject(root);
        menu.closed.connect(menu.destroy);
        menu.popup();
    }

    implicitWidth: 344
    implicitHeight: toggleButton.implicitHeight + 14
    opacity: root.isSystem ? 0.75 : 1

    HoverHandler {
        id: hover
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: root.openContextMenu()
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.hovering ? Theme.primaryLabelAt(0.06) : "transparent"
    }

    AbstractButton {
        id: toggleButton

        objectName: "toggleButton"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: trailing.visible ? trailing.left : parent.right
        anchors.rightMargin: trailing.visible ? 8 : 10
        anchors.verticalCenter: parent.verticalCenter
        enabled: !root.isSystem
        hoverEnabled: false
        focusPolicy: Qt.NoFocus
        implicitHeight: label.implicitHeight

        Accessible.role: Accessible.Button
        Accessible.name: root.accessibleLabel
        Accessible.description: root.accessibleHint
        Accessible.checkable: true
        Accessible.checked: root.isEnabled
        AccessibleExtras.value: root.accessibleValue
        AccessibleExtras.actions: [qsTr("Remove")]
        AccessibleExtras.onActionTriggered: root.remove()
        Accessible.onPressAction: root.toggle()

        onClicked: root.toggle()

        contentItem: Item {
            id: label

            implicitHeight: texts.implicitHeight

            StatusDot {
                id: dot

                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                on: root.isEnabled
            }

            // The name line above the address line. Their heights come from the texts themselves rather
            // than from a positioner, so that a row has its full height the moment it is created: the list
            // places the rows that a new row displaces by that height.
            Item {
                id: texts

                anchors.left: dot.right
                anchors.leftMargin: 11
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: nameLine.implicitHeight + 1 + address.implicitHeight

                Item {
                    id: nameLine

                    width: texts.width
                    implicitHeight: Math.max(name.implicitHeight, badge.visible ? badge.implicitHeight : 0)

                    Text {
                        id: name

                        objectName: "name"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(name.implicitWidth, texts.width - (badge.visible ? badge.width + 5 : 0))
                        text: root.hostnames.length > 0 ? root.hostnames[0] : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: Theme.calloutSize
                        font.weight: Font.Medium
                        color: root.isEnabled ? Theme.primaryLabel : Theme.secondaryLabel

                        Behavior on color {
                            Spring {
                                response: 0.15
                            }
                        }
                    }

                    CountBadge {
                        id: badge

                        objectName: "badge"
                        anchors.left: name.right
                        anchors.leftMargin: 5
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.hostnames.length >= 2
                        count: root.hostnames.length - 1
                        names: root.hostnames.slice(1).join("  ")
                    }
                }

                Text {
                    id: address

                    objectName: "address"
                    y: nameLine.implicitHeight + 1
                    width: texts.width
                    text: root.ip
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Theme.captionSize
                    font.family: Theme.monospaceFamily
                    color: Theme.secondaryLabel
                }
            }
        }
    }

    Item {
        id: trailing

        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: lock.visible ? lock.width : trash.width
        height: lock.visible ? lock.height : trash.height
        visible: root.isSystem || root.hovering

        LockFillShape {
            id: lock

            objectName: "lock"
            visible: root.isSystem
            pointSize: 10
            color: Theme.secondaryLabel
            opacity: root.hovering ? 1 : 0.6
            Accessible.ignored: true
        }

        AbstractButton {
            id: trash

            objectName: "trashButton"
            visible: !root.isSystem && root.hovering
            focusPolicy: Qt.NoFocus
            contentItem: TrashShape {
                pointSize: 11
                color: Theme.secondaryLabel
            }
            ToolTip.text: qsTr("Remove entry")
            ToolTip.visible: trash.hovered
            ToolTip.delay: 500
            Accessible.ignored: true

            onClicked: root.remove()
        }
    }

    Component {
        id: contextMenu

        Menu {
            id: menu

            MenuItem {
                objectName: "toggleItem"
                text: root.isEnabled ? qsTr("Turn Off") : qsTr("Turn On")
                onTriggered: root.toggle()
            }
            MenuItem {
                id: removeItem

                objectName: "removeItem"
                text: qsTr("Remove")
                contentItem: Text {
                    text: removeItem.text
                    font: removeItem.font
                    color: Theme.red
                    verticalAlignment: Text.AlignVCenter
                }
                onTriggered: root.remove()
            }
        }
    }
}
