// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Window
import Vandrell.Controls
import Vandrell.Panel

// The panel under the tray icon: header, the list of mappings, the error banner and apply bar when they
// apply, and the add-entry field, as wide as Theme.panelWidth. Each time the panel is shown with nothing staged, the
// hosts file is read again to pick up changes other programs made.
Item {
    id: root

    required property HostsStore store
    property alias input: inputBar.text
    property bool systemExpanded: false
    property real listContentHeight: 0
    property alias inputFocused: inputBar.inputFocused
    property alias searchText: searchField.text
    // The search field is there while the custom entries do not all fit, and while it holds a text.
    readonly property bool searchShown: root.listContentHeight > root.listMaximumHeight || searchField.text !== ""
    readonly property int listMaximumHeight: Theme.listMaximumHeight
    // The height the screen leaves free for the panel, set by its window. When the panel would be taller,
    // the list gives up the room, down to a row's height.
    property int availableHeight: 1000000
    readonly property real otherSectionsHeight: header.height + topDivider.height
                                                + (searchField.visible ? searchField.height : 0)
                                                + (banner.visible ? banner.height : 0) + applyBarSlot.height
                                                + bottomDivider.height + inputBar.height
    readonly property real listHeight: {
        const wanted = Math.min(Math.max(root.listContentHeight, 1), root.listMaximumHeight);
        const room = root.availableHeight - root.otherSectionsHeight;
        return Math.max(Math.min(wanted, Theme.scaled(48)), Math.min(wanted, room));
    }

    function reloadIfClean() {
        if (!root.store.hasUnsavedChanges)
            root.store.load();
    }

    implicitWidth: Theme.panelWidth
    implicitHeight: sections.implicitHeight
    // Right-to-left languages mirror the panel; what is written in the hosts file's own left-to-right
    // syntax (the fields and the chips) opts out where it stands.
    LayoutMirroring.enabled: PanelMetrics.rightToLeft
    LayoutMirroring.childrenInherit: true
    width: Theme.panelWidth

    Window.onWindowChanged: PanelMetrics.followWindow(root.Window.window)
    Component.onCompleted: PanelMetrics.followWindow(root.Window.window)

    Connections {
        target: root.Window.window

        function onVisibleChanged() {
            if (!root.Window.window.visible)
                return;
            root.reloadIfClean();
            // What is typed as the panel opens goes into the add-entry field.
            inputBar.focusField();
        }
    }

    Binding {
        target: root
        property: "listContentHeight"
        value: list.measuredHeight
    }

    Shortcut {
        sequence: StandardKey.Find
        enabled: root.searchShown
        onActivated: searchField.focusField()
    }

    // The panel's Tab order, top to bottom; Shift+Tab goes the other way, and both wrap around. Stops that
    // are hidden or disabled are passed over, so a control takes part by being listed here alone.
    FocusChain {
        id: tabOrder

        objectName: "tabOrder"
        items: [header.menuStop, searchField.fieldStop, list.rowStop, list.removeStop, list.headerStop,
            banner.actionStop, applyBar.discardStop, applyBar.applyStop, inputBar.fieldStop]
    }

    GlassBackground {
        anchors.fill: parent
    }

    // What the screen reader is told of changes the focus does not show: how many rows a search finds
    // (once the typing pauses), and the outcome of Apply, Discard, a removal and a restore.
    Announcement {
        id: announcement

        objectName: "announcement"
    }

    Timer {
        id: searchCountPause

        interval: 600
        onTriggered: {
            // The count is told once the rows of the text typed show.
            if (list.searching)
                searchCountPause.restart();
            else if (list.filterText !== "")
                announcement.say(list.shownCustomCount === 0 && list.customCount > 0 ? qsTr("No matching entries")
                                                                                        : header.summary);
        }
    }
    Connections {
        target: header

        function onSummaryChanged() {
            if (list.filterText !== "")
                searchCountPause.restart();
        }
    }
    Connections {
        target: list

        function onFilterTextChanged() {
            searchCountPause.restart();
        }
    }

    Connections {
        target: root.store

        function onIsApplyingChanged() {
            if (!root.store.isApplying && root.store.lastError === undefined && !root.store.hasUnsavedChanges)
                announcement.say(qsTr("Changes applied"));
        }
    }

    Column {
        id: sections

        width: root.width

        Header {
            id: header

            width: parent.width
            store: root.store
            onBackupRestored: announcement.say(qsTr("Backup restored. Apply to write it to the hosts file."))
            filtering: list.filterText !== ""
            shownCount: list.shownCustomCount
        }

        Divider {
            id: topDivider

            width: parent.width
        }

        WriteLimitNotice {
            objectName: "writeLimitNotice"
            width: parent.width
            visible: root.store.writeLimitMessage !== ""
            message: root.store.writeLimitMessage
        }

        SearchField {
            id: searchField

            objectName: "searchBar"
            width: parent.width
            visible: root.searchShown
            matchSummary: root.searchShown ? header.summary : ""
        }

        EntryList {
            id: list

            objectName: "entryList"
            width: parent.width
            height: root.listHeight
            store: root.store
            systemExpanded: root.systemExpanded
            filterText: searchField.text
            // A search is near while the open panel's field has the focus or a text: the rows' text is
            // gathered ahead of the first key, and dropped once the panel closes with the field empty.
            searchPrepared: (root.Window.window?.visible ?? false) && (searchField.fieldFocused || searchField.text !== "")
            onSystemToggleRequested: root.systemExpanded = !root.systemExpanded
            onEntryRemoved: name => announcement.say(qsTr("%1 removed").arg(name))
        }

        ErrorBanner {
            id: banner

            objectName: "errorBanner"
            width: parent.width
            visible: root.store.lastError !== undefined
            message: root.store.lastError ?? ""
            offersReload: root.store.hasConflict
            onReloadRequested: root.store.reloadKeepingEdits()
        }

        // While changes are staged the apply bar moves in from the bottom edge and fades in; it leaves the
        // same way.
        Item {
            id: applyBarSlot

            readonly property bool shown: root.store.hasUnsavedChanges

            width: parent.width
            height: applyBarSlot.shown ? applyBar.implicitHeight : 0
            clip: true

            Behavior on height {
                enabled: !ReduceMotion.enabled

                Spring {}
            }

            ApplyBar {
                id: applyBar

                objectName: "applyBar"
                width: parent.width
                height: applyBar.implicitHeight
                y: applyBarSlot.shown ? 0 : applyBar.height
                opacity: applyBarSlot.shown ? 1 : 0
                visible: applyBarSlot.shown || applyBarSlot.height > 0
                store: root.store
                focusAfter: inputBar.fieldStop
                onDiscarded: announcement.say(qsTr("Changes discarded"))

                Behavior on y {
                    enabled: !ReduceMotion.enabled

                    Spring {}
                }

                Behavior on opacity {
                    enabled: !ReduceMotion.enabled

                    Spring {}
                }
            }
        }

        Divider {
            id: bottomDivider

            width: parent.width
        }

        InputBar {
            id: inputBar

            width: parent.width
            store: root.store
        }
    }
}
