// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Vandrell.Controls

// The add-entry field. The trimmed text is parsed on every change; while it is a mapping, chips preview it
// (the address in teal, then each hostname in green) and the frame and plus icon turn green. Return stages
// the mapping and empties the field, but only when the store took it.
Item {
    id: root

    required property HostsStore store
    property alias text: field.text
    // Follows the field's keyboard focus; setting it gives or takes the focus.
    property bool inputFocused: false

    readonly property var parsed: HostsInput.parse(field.text)
    readonly property bool valid: root.parsed !== undefined

    function addEntry() {
        const parsed = HostsInput.parse(field.text);
        if (parsed === undefined)
            return;
        if (root.store.add(parsed.ip, parsed.hosts))
            field.text = "";
    }

    // Keeps the chip model in step with the parsed text. Chips are identified by their text (and, for a
    // repeated hostname, its occurrence), so only chips whose hostname came or went are added or removed.
    function syncChips() {
        const parsed = root.parsed;
        if (parsed === undefined)
            return; // the row fades out with the chips it showed
        const keys = root.chipKeys(parsed.hosts);
        if (chips.count === 0)
            chips.append({ label: parsed.ip, address: true, key: "" });
        else if (chips.get(0).label !== parsed.ip)
            chips.setProperty(0, "label", parsed.ip);
        for (let i = chips.count - 1; i >= 1; --i) {
            if (!keys.includes(chips.get(i).key))
                chips.remove(i);
        }
        for (let i = 0; i < keys.length; ++i) {
            const at = i + 1;
            if (at < chips.count && chips.get(at).key === keys[i])
                continue;
            let found = -1;
            for (let j = at + 1; j < chips.count; ++j) {
                if (chips.get(j).key === keys[i])
                    found = j;
            }
            if (found >= 0)
                chips.move(found, at, 1);
            else
                chips.insert(at, { label: parsed.hosts[i], address: false, key: keys[i] });
        }
    }

    function chipKeys(hosts) {
        const seen = {};
        return hosts.map(host => {
            seen[host] = (seen[host] || 0) + 1;
            return host + "\n" + seen[host];
        });
    }

    onParsedChanged: root.syncChips()
    onInputFocusedChanged: {
        if (root.inputFocused && !field.activeFocus)
            field.forceActiveFocus();
        else if (!root.inputFocused && field.activeFocus)
            field.focus = false;
    }

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 24

    ListModel {
        id: chips
    }

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 12
        spacing: 0

        // The chip row and the 6 points below it, grown and faded in while the text parses.
        Item {
            id: chipArea

            objectName: "chipArea"
            property real shown: root.valid ? 1 : 0

            Layout.fillWidth: true
            Layout.preferredHeight: chipArea.shown * (chipRow.height + 6)
            opacity: chipArea.shown
            visible: chipArea.shown > 0
            clip: true

            Behavior on shown {
                Spring {
                    response: 0.15
                }
            }

            ListView {
                id: chipRow

                // Chips come and go with the hostnames, except while the whole row is still fading in.
                readonly property bool animated: chipArea.shown === 1

                objectName: "chipRow"
                y: (1 - chipArea.shown) * chipRow.height
                width: parent.width
                height: 16
                orientation: ListView.Horizontal
                interactive: false
                spacing: 5
                model: chips

                delegate: Chip {
                    id: chip

                    required property string label
                    required property bool address

                    text: chip.label
                    tint: chip.address ? Theme.teal : Theme.green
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
            implicitHeight: fieldRow.implicitHeight + 16
            radius: 8
            color: Theme.primaryLabelAt(0.05)
            border.width: 1
            border.color: root.valid ? Theme.withAlpha(Theme.green, 0.4) : Theme.primaryLabelAt(0.08)

            Behavior on border.color {
                Spring {
                    response: 0.15
                }
            }

            RowLayout {
                id: fieldRow

                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                spacing: 8

                PlusShape {
                    id: plus

                    objectName: "plusIcon"
                    pointSize: 11
                    color: root.valid ? Theme.green : Theme.secondaryLabel

                    Behavior on color {
                        Spring {
                            response: 0.15
                        }
                    }
                }

                TextInput {
                    id: field

                    objectName: "addEntryField"
                    Layout.fillWidth: true
                    clip: true
                    selectByMouse: true
                    color: Theme.primaryLabel
                    selectionColor: Theme.withAlpha(Theme.teal, 0.35)
                    selectedTextColor: Theme.primaryLabel
                    font.family: Theme.monospaceFamily
                    font.pixelSize: Theme.calloutSize
                    Accessible.name: placeholder.text
                    onAccepted: root.addEntry()
                    onActiveFocusChanged: root.inputFocused = field.activeFocus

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
