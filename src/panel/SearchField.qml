// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Vandrell.Controls

// The field at the top of a long list that narrows it to the mappings whose hostnames or address contain
// its text. Escape empties it; with nothing in it, Escape goes on to the window, which closes the panel.
Item {
    id: root

    property alias text: field.text
    // How many rows match, as the header shows it; read out with the field.
    property string matchSummary
    // The field, a stop in the panel's Tab order.
    readonly property Item fieldStop: field
    readonly property bool fieldFocused: field.activeFocus

    function focusField() {
        field.forceActiveFocus();
        field.selectAll();
    }

    implicitWidth: Theme.panelWidth
    implicitHeight: frame.implicitHeight + 2 * Theme.fieldInset

    Rectangle {
        id: frame

        objectName: "searchFrame"
        anchors.fill: parent
        anchors.leftMargin: Theme.fieldInset
        anchors.rightMargin: Theme.fieldInset
        anchors.topMargin: Theme.fieldInset
        anchors.bottomMargin: Theme.fieldInset
        implicitHeight: fieldRow.implicitHeight + 2 * Theme.searchFieldVerticalPadding
        radius: 7
        color: Theme.primaryLabelAt(0.05)
        border.width: field.activeFocus ? Theme.focusRingWidth : 1
        border.color: field.activeFocus ? Theme.focusMark : Theme.primaryLabelAt(0.08)

        RowLayout {
            id: fieldRow

            anchors.fill: parent
            anchors.leftMargin: Theme.fieldInset
            anchors.rightMargin: Theme.fieldInset
            spacing: Theme.labelSpacing

            MagnifyingGlassShape {
                pointSize: 10
                color: Theme.secondaryLabel
            }

            TextInput {
                id: field

                objectName: "searchField"
                // Hostnames and addresses are searched for, written left to right in every language.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                horizontalAlignment: TextInput.AlignLeft
                Layout.fillWidth: true
                clip: true
                selectByMouse: true
                activeFocusOnTab: true
                color: Theme.primaryLabel
                selectionColor: Theme.withAlpha(Theme.teal, 0.35)
                selectedTextColor: Theme.primaryLabel
                font.pixelSize: Theme.calloutSize
                Accessible.role: Accessible.EditableText
                Accessible.name: qsTr("Search mappings")
                Accessible.searchEdit: true
                Accessible.description: root.matchSummary
                Keys.onEscapePressed: event => {
                    event.accepted = field.text.length > 0;
                    field.clear();
                }

                Text {
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    visible: field.text.length === 0
                    text: qsTr("Search")
                    color: Theme.tertiaryLabel
                    font: field.font
                    elide: Text.ElideRight
                }
            }
        }
    }

    // A click anywhere on the drawn field focuses it.
    TapHandler {
        onTapped: field.forceActiveFocus()
    }
}
