// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Vandrell.Controls
import Vandrell.Panel

// The scrolling list: a row per custom mapping, or the empty state when there is none, then the system
// section. Rows are created lazily and keyed by entry id, so a row keeps its identity while the entries
// around it change; toggles and removals animate the rows that move or go.
ListView {
    id: root

    required property HostsStore store
    required property bool systemExpanded
    // Shows only the rows whose hostnames or address contain this text; empty: every row.
    property string filterText
    // The custom rows shown, and all of them.
    readonly property int shownCustomCount: shownCustom.count
    readonly property int customCount: customEntries.count
    // The padded content's height, whether or not it fits the list.
    readonly property real measuredHeight: root.contentHeight + root.topMargin + root.bottomMargin

    signal systemToggleRequested

    topMargin: 8
    bottomMargin: 8
    spacing: 2
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    model: EntryFilterModel {
        id: shownCustom

        sourceModel: customEntries
        filterText: root.filterText
    }

    delegate: EntryRow {
        objectName: "entryRow"
        x: 8
        width: root.width - 16
        store: root.store
    }

    header: customEntries.count === 0 ? emptyState : shownCustom.count === 0 ? noMatches : null

    footer: Item {
        width: root.width
        height: shownSystem.count > 0 ? section.height + 2 : 0
        visible: shownSystem.count > 0

        SystemSection {
            id: section

            objectName: "systemSection"
            x: 8
            y: 2
            width: root.width - 16
            store: root.store
            entries: shownSystem
            expanded: root.systemExpanded
            followsRows: shownCustom.count > 0
            onToggleRequested: root.systemToggleRequested()
        }
    }

    // Toggles move a row within the list, removals take one out; the rows around them follow.
    move: Transition {
        Spring {
            response: 0.15
            property: "y"
        }
    }
    moveDisplaced: Transition {
        Spring {
            response: 0.15
            property: "y"
        }
    }
    remove: Transition {
        Spring {
            response: 0.18
            property: "opacity"
            to: 0
        }
    }
    removeDisplaced: Transition {
        Spring {
            response: 0.18
            property: "y"
        }
    }

    EntryListModel {
        id: customEntries

        store: root.store
        kind: EntryListModel.Custom
    }

    EntryListModel {
        id: systemEntries

        store: root.store
        kind: EntryListModel.System
    }

    EntryFilterModel {
        id: shownSystem

        sourceModel: systemEntries
        filterText: root.filterText
    }

    Component {
        id: emptyState

        EmptyState {
            objectName: "emptyState"
            x: 8
            width: root.width - 16
        }
    }

    Component {
        id: noMatches

        Text {
            objectName: "noMatches"
            x: 8
            width: root.width - 16
            topPadding: 10
            bottomPadding: 10
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No matching entries")
            font.pixelSize: Theme.calloutSize
            color: Theme.secondaryLabel
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
