// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Vandrell.Controls

// The add-entry field. The trimmed text is parsed on every change; while it is a mapping, chips preview it
// (the address in teal, then each hostname in green) and the frame and plus icon turn green. A hostname
// the store would not add (mapped already, or a built-in name) shows as a refused chip; when it would add
// nothing, or the text is longer than the field takes, the frame shows the refusal. Return stages the
// mapping and empties the field, but only when the store took it.
Item {
    id: root

    required property HostsStore store
    property alias text: field.text
    // Follows the field's keyboard focus until bound or set from outside; setting it gives or takes the
    // focus.
    property bool inputFocused: field.activeFocus
    // The field, a stop in the panel's Tab order.
    readonly property Item fieldStop: field

    readonly property bool tooLong: field.length > HostsInput.maximumLength
    readonly property string tooLongText: qsTr("Too long: at most %1 characters").arg(HostsInput.maximumLength)
    // The text is a mapping that add would take, at least in part.
    readonly property bool valid: chips.addsSomething
    // The text is a mapping add would refuse whole, or more than the field takes.
    readonly property bool rejected: root.tooLong || (chips.isMapping && !root.valid)

    function focusField() {
        field.forceActiveFocus();
    }

    function addEntry() {
        const parsed = HostsInput.parse(field.text);
        if (parsed === undefined)
            return;
        if (root.store.add(parsed.ip, parsed.hosts))
            field.clear();
    }

    onInputFocusedChanged: {
        if (root.inputFocused && !field.activeFocus)
            field.forceActiveFocus();
        else if (!root.inputFocused && field.activeFocus)
            field.focus = false;
    }

    implicitWidth: Theme.panelWidth
    implicitHeight: column.implicitHeight + 2 * Theme.sectionVerticalPadding

    HostsInputPreview {
        id: chips

        store: root.store
        text: field.text
    }

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: Theme.sectionVerticalPadding
        spacing: 0

        // The chip row and the space below it, grown and faded in while the text parses.
        Item {
            id: chipArea

            objectName: "chipArea"
            property real shown: chips.isMapping || root.tooLong ? 1 : 0

            Layout.fillWidth: true
            Layout.preferredHeight: chipArea.shown * (chipRow.height + Theme.labelSpacing)
            opacity: chipArea.shown
            visible: chipArea.shown > 0
            clip: true

            Behavior on shown {
                Spring {
                    response: 0.15
                }
            }

            Text {
                objectName: "tooLongMessage"
                visible: root.tooLong
                y: (1 - chipArea.shown) * chipRow.height
                width: parent.width
                height: chipRow.height
                verticalAlignment: Text.AlignVCenter
                text: root.tooLongText
                color: Theme.redText
                font.pixelSize: Theme.captionSize
                font.weight: Font.Medium
                elide: Text.ElideRight
                Accessible.role: Accessible.AlertMessage
                Accessible.name: root.tooLongText
                Accessible.ignored: !visible
            }

            ListView {
                id: chipRow

                // Chips come and go with the hostnames, except while the whole row is still fading in.
                readonly property bool animated: chipArea.shown === 1

                objectName: "chipRow"
                // The address before its hostnames, as in the hosts file, in every language.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                visible: !root.tooLong
                y: (1 - chipArea.shown) * chipRow.height
                width: parent.width
                height: Theme.scaled(16)
                orientation: ListView.Horizontal
                interactive: false
                spacing: Theme.smallSpacing
                model: chips

                delegate: Chip {
                    id: chip

                    required property string label
                    required property bool address
                    required property bool refused

                    text: chip.label
                    tint: chip.address ? Theme.teal : chip.refused ? Theme.red : Theme.green
                    textColor: chip.address ? Theme.tealText : chip.refused ? Theme.redText : Theme.greenText
                    struckOut: chip.refused
                    Accessible.role: Accessible.StaticText
                    Accessible.name: chip.refused ? qsTr("%1, already mapped or built in").arg(chip.label) : chip.label
                }
                add: Transition {
                    enabled: chipRow.animated
                    Spring {
                        property: "opacity"
                        from: 0
                        to: 1
                        response: 0.15
                    }
                }
                remove: Transition {
                    enabled: chipRow.animated
                    Spring {
                        property: "opacity"
                        to: 0
                        response: 0.15
                    }
                }
                displaced: Transition {
                    enabled: chipRow.animated
                    Spring {
                        property: "x"
                        response: 0.15
                    }
                }
            }
        }

        Rectangle {
            id: frame

            objectName: "fieldFrame"
            Layout.fillWidth: true
            implicitHeight: fieldRow.implicitHeight + 2 * Theme.addFieldVerticalPadding
            radius: Theme.cornerRadius
            color: Theme.primaryLabelAt(0.05)
            border.width: 1

            // A click anywhere inside the drawn field focuses it, also on its padding.
            TapHandler {
                onTapped: field.forceActiveFocus()
            }

            FocusRing {
                radius: frame.radius + Theme.focusRingWidth
                shown: field.activeFocus
            }
            border.color: root.valid ? Theme.withAlpha(Theme.green, 0.4)
                                     : root.rejected ? Theme.withAlpha(Theme.red, 0.6) : Theme.primaryLabelAt(0.08)

            Behavior on border.color {
                Spring {
                    response: 0.15
                }
            }

            RowLayout {
                id: fieldRow

                anchors.fill: parent
                anchors.leftMargin: Theme.addFieldHorizontalPadding
                anchors.rightMargin: Theme.addFieldHorizontalPadding
                anchors.topMargin: Theme.addFieldVerticalPadding
                anchors.bottomMargin: Theme.addFieldVerticalPadding
                spacing: Theme.iconSpacing

                PlusShape {
                    id: plus

                    objectName: "plusIcon"
                    pointSize: 11
                    color: root.valid ? Theme.green : root.rejected ? Theme.red : Theme.secondaryLabel

                    Behavior on color {
                        Spring {
                            response: 0.15
                        }
                    }
                }

                TextInput {
                    id: field

                    objectName: "addEntryField"
                    // Typed in the hosts file's left-to-right syntax in every language.
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    horizontalAlignment: TextInput.AlignLeft
                    Layout.fillWidth: true
                    clip: true
                    selectByMouse: true
                    // Never cut what is typed or pasted: longer text than the field takes is refused whole.
                    maximumLength: 2147483647
                    activeFocusOnTab: true
                    color: Theme.primaryLabel
                    selectionColor: Theme.withAlpha(Theme.teal, 0.35)
                    selectedTextColor: Theme.primaryLabel
                    cursorDelegate: BlinkingCursor {
                        input: field
                    }
                    font.family: Theme.monospaceFamily
                    font.pixelSize: Theme.calloutSize
                    Accessible.role: Accessible.EditableText
                    Accessible.name: qsTr("Add mapping")
                    Accessible.description: root.tooLong ? root.tooLongText : placeholder.text
                    onAccepted: root.addEntry()
                    // Ctrl+Return belongs to the apply bar, also while it cannot apply: never a plain Return.
                    Keys.onPressed: event => {
                        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                && (event.modifiers & Qt.ControlModifier))
                            event.accepted = true;
                    }

                    Text {
                        id: placeholder

                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: field.text.length === 0
                        text: qsTr("myapp.test  or  10.0.0.5 myapp.test")
                        color: Theme.tertiaryLabel
                        font: field.font
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
