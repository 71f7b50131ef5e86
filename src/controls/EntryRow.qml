// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Vandrell.Controls

// One host mapping: its state, first hostname, further-name count and address. Clicking, Space or Return
// switches it on or off; the Remove button shown on hover or focus, Delete and the context menu (right
// click, Menu, Shift+F10) remove it. Built-in mappings are dimmed, locked and offer no action. The row
// only asks: the list that holds it stages the change in the store.
FocusScope {
    id: root

    required property var entryId
    required property string ip
    required property var hostnames
    required property bool isEnabled
    required property bool isSystem
    // Whether Tab stops at this row: the list makes only its current row a stop and moves between rows
    // with the arrow keys.
    property bool tabStop: false

    // The row's stops in the panel's Tab order: the switch, then the Remove button while it shows.
    readonly property Item switchItem: toggleButton
    readonly property Item removeItem: trash
    readonly property bool hovering: hover.hovered
    // The Remove button shows while the pointer is over the row or the keyboard is on it.
    readonly property bool showsRemove: !root.isSystem && (root.hovering || root.activeFocus)
    readonly property string accessibleLabel: root.hostnames.join(", ") + ", " + root.ip + (root.isSystem ? qsTr(", system entry, locked") : "")
    readonly property string accessibleHint: root.isSystem ? "" : qsTr("Toggles this entry on or off.")

    // Whether the row animates a change of its state. A list that reuses the items of rows gone for the
    // rows that come hands an item another entry while it is in its pool: that item shows the entry it
    // was given as it is, not as a switch of the one it showed before, and at its full opacity, also when
    // it went out fading.
    property bool animates: true
    readonly property real restingOpacity: root.isSystem ? 0.75 : 1
    ListView.onPooled: root.animates = false
    ListView.onReused: {
        root.opacity = Qt.binding(() => root.restingOpacity);
        root.animates = true;
    }

    signal toggleRequested
    signal removeRequested

    function toggle() {
        if (!root.isSystem)
            root.toggleRequested();
    }
    function remove() {
        if (!root.isSystem)
            root.removeRequested();
    }
    // Opens the context menu at the pointer, or below the row's name when asked from the keyboard.
    function openContextMenu(fromKeyboard: bool) {
        if (root.isSystem)
            return;
        const menu = contextMenu.createObject(root) as PanelMenu;
        menu.returnsFocus = false;
        menu.closed.connect(root.takeFocusBack);
        menu.closed.connect(menu.destroy);
        if (fromKeyboard) {
            menu.popup(toggleButton, Theme.rowPadding, toggleButton.height);
            menu.currentIndex = 0;
        } else {
            menu.popup();
        }
    }

    // After the context menu the focus comes back to the row, or, when the row went, to the list, which
    // hands it to the row that took its place.
    function takeFocusBack() {
        const list = root.ListView.view;
        if (!list || root.ListView.isCurrentItem)
            toggleButton.forceActiveFocus();
        else
            list.forceActiveFocus();
    }

    implicitWidth: Theme.panelWidth - 2 * Theme.listPadding
    implicitHeight: toggleButton.implicitHeight + 2 * Theme.rowVerticalPadding
    // An item of the list that holds it, so that screen readers tell its place ("3 of 12").
    Accessible.role: Accessible.ListItem
    Accessible.name: root.accessibleLabel
    // Rows of a collapsed section are out of the tree.
    Accessible.ignored: !root.visible
    opacity: root.restingOpacity

    HoverHandler {
        id: hover
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: root.openContextMenu(false)
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.cornerRadius
        color: root.hovering ? Theme.primaryLabelAt(0.06) : "transparent"
    }

    FocusRing {
        anchors.margins: 0
        radius: Theme.cornerRadius
        shown: toggleButton.activeFocus
    }

    // The switch: the whole row apart from the Remove button. It is what assistive tools see of the row.
    Item {
        id: toggleButton

        objectName: "toggleButton"
        anchors.left: parent.left
        anchors.leftMargin: Theme.rowPadding
        anchors.right: trailing.visible ? trailing.left : parent.right
        anchors.rightMargin: trailing.visible ? Theme.iconSpacing : Theme.rowPadding
        anchors.verticalCenter: parent.verticalCenter
        enabled: !root.isSystem
        focus: true
        activeFocusOnTab: root.tabStop

        Accessible.role: Accessible.CheckBox
        Accessible.name: root.accessibleLabel
        Accessible.description: root.accessibleHint
        Accessible.checkable: true
        Accessible.checked: root.isEnabled
        Accessible.focusable: !root.isSystem
        Accessible.ignored: !root.visible

        Keys.onPressed: event => {
            const plain = event.modifiers === Qt.NoModifier || event.modifiers === Qt.KeypadModifier;
            if (plain && (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
                root.toggle();
            } else if (plain && event.key === Qt.Key_Delete) {
                root.remove();
            } else if ((plain && event.key === Qt.Key_Menu) || (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier)) {
                root.openContextMenu(true);
            } else {
                return;
            }
            event.accepted = true;
        }

        implicitHeight: texts.implicitHeight

        // What assistive tools call for the switch's press and toggle actions.
        function accessiblePressAction() {
            root.toggle();
        }
        function accessibleToggleAction() {
            root.toggle();
        }

        TapHandler {
            onTapped: root.toggle()
        }

        Item {
            anchors.fill: parent

            StatusDot {
                id: dot

                objectName: "statusDot"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                on: root.isEnabled
                animates: root.animates
            }

            // The name line above the address line. Their heights come from the texts themselves rather
            // than from a positioner, so that a row has its full height the moment it is created: the list
            // places the rows that a new row displaces by that height.
            Item {
                id: texts

                anchors.left: dot.right
                anchors.leftMargin: Theme.dotSpacing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: nameLine.implicitHeight + Theme.lineSpacing + address.implicitHeight

                Item {
                    id: nameLine

                    width: texts.width
                    implicitHeight: Math.max(name.implicitHeight, badge.visible ? badge.implicitHeight : 0)

                    Text {
                        id: name

                        objectName: "name"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(name.implicitWidth, texts.width - (badge.visible ? badge.width + Theme.smallSpacing : 0))
                        text: root.hostnames.length > 0 ? root.hostnames[0] : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: Theme.calloutSize
                        font.weight: Font.Medium
                        color: root.isEnabled ? Theme.primaryLabel : Theme.secondaryLabel

                        Behavior on color  {
                            enabled: root.animates

                            Spring {
                                response: 0.15
                            }
                        }
                    }

                    CountBadge {
                        id: badge

                        objectName: "badge"
                        anchors.left: name.right
                        anchors.leftMargin: Theme.smallSpacing
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.hostnames.length >= 2
                        count: root.hostnames.length - 1
                        names: root.hostnames.slice(1).join("  ")
                    }
                }

                Text {
                    id: address

                    objectName: "address"
                    y: nameLine.implicitHeight + Theme.lineSpacing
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
        anchors.rightMargin: Theme.rowPadding
        anchors.verticalCenter: parent.verticalCenter
        width: lock.visible ? lock.width : trash.width
        height: lock.visible ? lock.height : trash.height
        visible: root.isSystem || root.showsRemove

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
            visible: root.showsRemove
            focusPolicy: root.isSystem ? Qt.NoFocus : Qt.TabFocus
            Accessible.ignored: !trash.visible
            contentItem: TrashShape {
                pointSize: 11
                color: Theme.secondaryLabel
            }
            ToolTip.text: qsTr("Remove entry")
            ToolTip.visible: trash.hovered
            ToolTip.delay: Theme.tooltipDelay
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Remove entry")
            Accessible.description: root.accessibleLabel
            Keys.onReturnPressed: root.remove()
            Keys.onEnterPressed: root.remove()
            Keys.onDeletePressed: root.remove()

            onClicked: root.remove()

            // What assistive tools call for the button's press action.
            function accessiblePressAction() {
                root.remove();
            }

            FocusRing {
                radius: 4
                shown: trash.activeFocus
            }
        }
    }

    Component {
        id: contextMenu

        PanelMenu {
            PanelMenuItem {
                objectName: "toggleItem"
                text: root.isEnabled ? qsTr("Turn Off") : qsTr("Turn On")
                onTriggered: root.toggle()
            }
            PanelMenuItem {
                objectName: "removeItem"
                text: qsTr("Remove")
                textColor: Theme.redText
                onTriggered: root.remove()
            }
        }
    }
}
