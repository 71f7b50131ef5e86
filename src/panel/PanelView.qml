// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Window
import Vandrell.Controls
import Vandrell.Panel

// The panel under the tray icon: header, the list of mappings, the error banner and apply bar when they
// apply, and the add-entry field, 360 points wide. Each time the panel is shown with nothing staged, the
// hosts file is read again to pick up changes other programs made.
Item {
    id: root

    required property HostsStore store
    property alias input: inputBar.text
    property bool systemExpanded: false
    property real listContentHeight: 0
    property alias inputFocused: inputBar.inputFocused

    function reloadIfClean() {
        if (!root.store.hasUnsavedChanges)
            root.store.load();
    }

    implicitWidth: 360
    implicitHeight: sections.implicitHeight
    width: 360

    Connections {
        target: root.Window.window

        function onVisibleChanged() {
            if (root.Window.window.visible)
                root.reloadIfClean();
        }
    }

    Binding {
        target: root
        property: "listContentHeight"
        value: list.measuredHeight
    }

    GlassBackground {
        anchors.fill: parent
    }

    Column {
        id: sections

        width: root.width

        Header {
            width: parent.width
            store: root.store
        }

        Divider {
            width: parent.width
        }

        EntryList {
            id: list

            objectName: "entryList"
            width: parent.width
            height: Math.min(Math.max(root.listContentHeight, 1), 380)
            store: root.store
            systemExpanded: root.systemExpanded
            onSystemToggleRequested: root.systemExpanded = !root.systemExpanded
        }

        ErrorBanner {
            objectName: "errorBanner"
            width: parent.width
            visible: root.store.lastError !== undefined
            message: root.store.lastError ?? ""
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
        }
    }
}
