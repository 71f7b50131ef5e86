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

    function reloadIfClean() {
        if (!root.store.hasUnsavedChanges)
            root.store.load();
    }

    implicitWidth: Theme.panelWidth
    implicitHeight: sections.implicitHeight
    width: Theme.panelWidth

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

    GlassBackground {
        anchors.fill: parent
    }

    Column {
        id: sections

        width: root.width

        Header {
            id: header

            width: parent.width
            store: root.store
            filtering: list.filterText !== ""
            shownCount: list.shownCustomCount
            stopAfter: root.searchShown ? searchField.fieldStop : list.firstStop
        }

        Divider {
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
            stopAfter: list.firstStop
        }

        EntryList {
            id: list

            objectName: "entryList"
            width: parent.width
            height: Math.min(Math.max(root.listContentHeight, 1), root.listMaximumHeight)
            store: root.store
            systemExpanded: root.systemExpanded
            filterText: searchField.text
            stopBefore: root.searchShown ? searchField.fieldStop : header.menuStop
            stopAfter: applyBar.visible ? applyBar.firstStop : inputBar.fieldStop
            onSystemToggleRequested: root.systemExpanded = !root.systemExpanded
        }

        ErrorBanner {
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
                stopBefore: list.lastStop ?? (root.searchShown ? searchField.fieldStop : header.menuStop)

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
            width: parent.width
        }

        InputBar {
            id: inputBar

            width: parent.width
            store: root.store
            stopBefore: applyBar.visible ? applyBar.lastStop
                                         : list.lastStop ?? (root.searchShown ? searchField.fieldStop : header.menuStop)
        }
    }
}
