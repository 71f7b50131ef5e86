// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Window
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
    // Whether the rows' text for a search is kept ready (EntryFilterModel.prepared).
    property bool searchPrepared: false
    // The custom rows shown, and all of them.
    readonly property int shownCustomCount: shownCustom.count
    // Whether the custom rows shown are still those of an earlier filter text (EntryFilterModel.searching).
    readonly property bool searching: shownCustom.searching
    readonly property int customCount: customEntries.count
    // The padded content's height, whether or not it fits the list.
    readonly property real measuredHeight: root.contentHeight + root.topMargin + root.bottomMargin

    signal systemToggleRequested
    // A row's mapping was taken out, named by its first hostname.
    signal entryRemoved(string name)

    Accessible.role: Accessible.List
    Accessible.name: qsTr("Mappings")
    topMargin: Theme.listPadding
    bottomMargin: Theme.listPadding
    spacing: Theme.rowSpacing
    clip: true
    keyNavigationEnabled: true
    // Rows that go hand their items to the rows that come: a search that replaces the rows in view makes
    // no new ones once the list has items to spare.
    reuseItems: true
    // The current row follows the keyboard only; the pointer never moves it.
    highlightFollowsCurrentItem: false
    // While the keyboard is in the list it stays on the current row, also when that row changes or goes.
    onActiveFocusChanged: {
        if (root.activeFocus && root.currentItem && !root.currentItem.activeFocus)
            root.currentItem.forceActiveFocus();
    }
    onCurrentItemChanged: {
        if (root.activeFocus && root.currentItem)
            root.currentItem.forceActiveFocus();
    }
    boundsBehavior: Flickable.StopAtBounds
    // Home and End go to the first and the last row.
    Keys.onPressed: event => {
        if (event.modifiers !== Qt.NoModifier || root.count === 0)
            return;
        if (event.key === Qt.Key_Home)
            root.currentIndex = 0;
        else if (event.key === Qt.Key_End)
            root.currentIndex = root.count - 1;
        else
            return;
        event.accepted = true;
    }
    // Shown for as long as the list can scroll, not only while it moves.
    ScrollBar.vertical: ScrollBar {
        objectName: "scrollBar"
        policy: root.contentHeight + root.topMargin + root.bottomMargin > root.height + 0.5 ? ScrollBar.AlwaysOn
                                                                                             : ScrollBar.AlwaysOff
    }

    // Whatever holds the keyboard focus inside the list stays in its view: a row reached by the arrow
    // keys, Home, End or Tab, the system header, a row that moved to its sorted place after a switch.
    readonly property Item focusedItem: {
        const focused = root.Window.activeFocusItem;
        for (let up = focused; up; up = up.parent) {
            if (up === root.contentItem)
                return focused;
        }
        return null;
    }
    onFocusedItemChanged: root.revealFocus()
    onHeightChanged: root.revealFocus()
    Connections {
        target: root.currentItem

        function onYChanged() {
            root.revealFocus();
        }
    }
    Connections {
        target: root.footerItem

        function onYChanged() {
            root.revealFocus();
        }
    }

    function revealFocus() {
        const item = root.focusedItem;
        if (!item || !item.visible)
            return;
        // A row far from those laid out stands at an estimated place until the list lays it out.
        if (root.currentItem && root.currentItem.activeFocus)
            root.positionViewAtIndex(root.currentIndex, ListView.Contain);
        // The focus ring stands outside the item.
        const margin = Theme.focusRingWidth + 2;
        const area = item.mapToItem(root.contentItem, 0, 0, item.width, item.height);
        const top = area.y - margin;
        const bottom = area.y + area.height + margin;
        let y = root.contentY;
        if (bottom > y + root.height)
            y = bottom - root.height;
        if (top < y)
            y = top;
        const first = root.originY - root.topMargin;
        const last = Math.max(first, root.originY + root.contentHeight + root.bottomMargin - root.height);
        root.contentY = Math.max(first, Math.min(last, y));
    }

    model: EntryFilterModel {
        id: shownCustom

        sourceModel: customEntries
        filterText: root.filterText
        prepared: root.searchPrepared
    }

    // Rows ask; the list stages the change in the store. Only the current row is a stop of the Tab
    // chain; the arrow keys move between rows.
    delegate: EntryRow {
        id: row

        objectName: "entryRow"
        x: Theme.listPadding
        width: root.width - 2 * Theme.listPadding
        tabStop: row.ListView.isCurrentItem
        onToggleRequested: root.store.toggle(row.entryId)
        onRemoveRequested: {
            const name = row.hostnames[0] ?? row.ip;
            root.store.remove(row.entryId);
            root.entryRemoved(name);
        }
    }

    // The list's stops in the panel's Tab order: the current row, its Remove button while the keyboard is
    // on the row, then the system header. The list makes its footer before its rows, so Qt's own chain,
    // which follows the order of the items, would visit the header first.
    readonly property Item rowStop: (root.currentItem as EntryRow)?.visible ? (root.currentItem as EntryRow).switchItem
                                                                              : null
    readonly property Item removeStop: root.rowStop && root.currentItem.activeFocus ? (root.currentItem as EntryRow).removeItem
                                                                                    : null
    // The system section's header, handed up by the footer that holds it.
    property Item systemHeader: null
    readonly property Item headerStop: root.footerItem?.visible ? root.systemHeader : null

    header: customEntries.count === 0 ? emptyState : shownCustom.count === 0 ? noMatches : null

    footer: Item {
        Binding {
            target: root
            property: "systemHeader"
            value: section.headerStop
        }

        width: root.width
        height: shownSystem.count > 0 ? section.height + Theme.rowSpacing : 0
        visible: shownSystem.count > 0

        SystemSection {
            id: section

            objectName: "systemSection"
            x: Theme.listPadding
            y: Theme.rowSpacing
            width: root.width - 2 * Theme.listPadding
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
            x: Theme.listPadding
            width: root.width - 2 * Theme.listPadding
        }
    }

    Component {
        id: noMatches

        Text {
            objectName: "noMatches"
            x: Theme.listPadding
            width: root.width - 2 * Theme.listPadding
            topPadding: Theme.messagePadding
            bottomPadding: Theme.messagePadding
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No matching entries")
            font.pixelSize: Theme.calloutSize
            color: Theme.secondaryLabel
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
