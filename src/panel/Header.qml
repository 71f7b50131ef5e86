// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Vandrell.Controls
import Vandrell.Panel

// The panel's first section: the program's icon and title, a count of the custom entries, and the menu of
// secondary actions (refresh, open the file in an editor, show or restore the backups, start at login, quit).
// None of them but a restored backup stages edits.
Item {
    id: root

    required property HostsStore store
    // The actions button, a stop in the panel's Tab order.
    readonly property Item menuStop: menuButton

    // A backup was chosen from the restore submenu and its text staged.
    signal backupRestored

    // While the list is filtered, the subtitle tells how many custom entries match.
    property bool filtering: false
    property int shownCount: 0
    readonly property string summary: qsTr("%1 of %2").arg(DisplayFormat.number(root.shownCount))
                                                      .arg(DisplayFormat.number(root.store.customCount))

    // Plain decimal counts (%n), each with the plural form its number takes in the language shown.
    readonly property string subtitle: {
        if (root.filtering)
            return root.summary;
        const total = root.store.customCount;
        if (total === 0)
            return qsTr("No custom entries");
        const active = root.store.activeCustomCount;
        const off = total - active;
        const activeText = qsTr("%n active", "custom entries switched on", active);
        if (off === 0)
            return activeText;
        return qsTr("%1 · %2", "the counts of entries switched on and off")
            .arg(activeText).arg(qsTr("%n off", "custom entries switched off", off));
    }
    // The first rounded face installed, for the title; the default face where there is none.
    readonly property string titleFamily: {
        const installed = Qt.fontFamilies();
        const rounded = ["SF Pro Rounded", "Nunito", "Varela Round", "M PLUS Rounded 1c", "Quicksand"];
        return rounded.find(family => installed.includes(family)) ?? Qt.application.font.family;
    }

    function refresh() {
        root.store.load();
    }
    // Opens the actions menu below its button; from the keyboard with its first item highlighted.
    function openMenu(fromKeyboard: bool) {
        menu.opener = root.Window.activeFocusItem;
        const mirrored = root.LayoutMirroring.enabled;
        menu.popup(menuButton, mirrored ? 0 : menuButton.width - menu.width, menuButton.height + 4);
        if (fromKeyboard)
            menu.currentIndex = 0;
    }

    implicitWidth: Theme.panelWidth
    implicitHeight: row.implicitHeight + 2 * Theme.sectionVerticalPadding

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: Theme.sectionPadding
        anchors.rightMargin: Theme.sectionPadding
        anchors.topMargin: Theme.sectionVerticalPadding
        anchors.bottomMargin: Theme.sectionVerticalPadding
        spacing: Theme.controlSpacing

        ApplicationIcon {
            objectName: "appIcon"
            Layout.preferredWidth: Theme.scaled(30)
            Layout.preferredHeight: Theme.scaled(30)
        }

        ColumnLayout {
            spacing: Theme.lineSpacing

            Text {
                objectName: "title"
                text: qsTr("Vandrell")
                Accessible.role: Accessible.Heading
                Accessible.name: qsTr("Vandrell")
                color: Theme.primaryLabel
                font.family: root.titleFamily
                font.pixelSize: Theme.headlineSize
                font.bold: true
            }

            Text {
                objectName: "subtitle"
                text: root.subtitle
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: root.subtitle
                color: Theme.secondaryLabel
                font.pixelSize: Theme.captionSize
            }
        }

        Item {
            Layout.fillWidth: true
        }

        // A menu button: Qt Quick's buttons present themselves as plain buttons whatever role they are
        // given, so this one is drawn and handled here.
        Item {
            id: menuButton

            objectName: "moreActionsButton"
            implicitWidth: symbol.implicitWidth
            implicitHeight: symbol.implicitHeight
            activeFocusOnTab: true
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: qsTr("More actions")
            Accessible.focusable: true
            PopupButton.opensMenu: true
            Keys.onPressed: event => {
                if (event.modifiers === Qt.NoModifier && [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter, Qt.Key_Down]
                        .includes(event.key)) {
                    root.openMenu(true);
                    event.accepted = true;
                }
            }

            // What assistive tools call for the button's press action.
            function accessiblePressAction() {
                root.openMenu(true);
            }

            EllipsisCircleShape {
                id: symbol

                pointSize: 14
                color: Theme.secondaryLabel
            }

            TapHandler {
                onTapped: root.openMenu(false)
            }

            FocusRing {
                radius: height / 2
                shown: menuButton.activeFocus
            }
        }
    }

    PanelMenu {
        id: menu

        objectName: "actionsMenu"
        // The item that opens the restore submenu looks like the others.
        delegate: PanelMenuItem {}
        // The backups and the autostart entry are read each time the menu opens.
        onAboutToShow: {
            backups.reload();
            startAtLogin.reread();
        }
        // Where the program has no way to start at login, the menu has no item for it.
        Component.onCompleted: {
            if (!startAtLogin.available) {
                menu.removeItem(startAtLoginItem);
                menu.removeItem(startAtLoginSeparator);
            }
        }

        PanelMenuItem {
            objectName: "refreshItem"
            text: qsTr("Refresh")
            shortcut: refreshShortcut.nativeText
            onTriggered: root.refresh()
        }
        PanelMenuItem {
            objectName: "openInEditorItem"
            text: qsTr("Open hosts file in editor")
            onTriggered: DesktopActions.openHostsInEditor(root.store)
        }
        PanelMenuItem {
            objectName: "showBackupsItem"
            text: DesktopConventions.fileManagerIsFinder ? qsTr("Show backups in Finder")
                                                         : qsTr("Show backups in File Manager")
            onTriggered: DesktopActions.revealFolder(root.store.backupsFolder)
        }
        // The backups, newest first; choosing one stages its text, which the apply bar then writes.
        // The panel is too narrow for a submenu beside the actions menu, so it opens below the actions
        // menu, which stays in sight whole, and is as tall as the room below allows (its list scrolls
        // beyond that). Where the panel leaves no room for two backups there, it opens below its item.
        PanelMenu {
            id: restoreMenu

            objectName: "restoreBackupMenu"
            title: qsTr("Restore Backup")
            returnsFocus: false
            enabled: backups.count > 0

            contentItem: ListView {
                implicitHeight: contentHeight
                model: restoreMenu.contentModel
                interactive: contentHeight > height
                clip: true
                currentIndex: restoreMenu.currentIndex
                onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)

                ScrollIndicator.vertical: ScrollIndicator {}
            }

            // Qt places a submenu level with its item; a top margin moves it below.
            onAboutToShow: {
                const item = restoreMenu.parent;
                const below = menu.background.mapToItem(null, 0, menu.background.height).y + 2;
                const room = (root.Window.window?.height ?? 0) - restoreMenu.bottomMargin - below;
                restoreMenu.topMargin = room >= 2 * item.height + restoreMenu.topPadding + restoreMenu.bottomPadding
                        ? below : item.mapToItem(null, 0, item.height).y;
            }

            Instantiator {
                model: backups
                delegate: PanelMenuItem {
                    required property string path
                    required property string takenAt
                    required property string mappings
                    required property string accessibleName

                    objectName: "backupItem"
                    text: takenAt
                    shortcut: mappings
                    Accessible.name: accessibleName
                    onTriggered: {
                        root.store.restoreBackup(path);
                        root.backupRestored();
                    }
                }
                onObjectAdded: (index, object) => restoreMenu.insertItem(index, object)
                onObjectRemoved: (index, object) => restoreMenu.removeItem(object)
            }
        }
        MenuSeparator {
            id: startAtLoginSeparator
        }
        PanelMenuItem {
            id: startAtLoginItem

            objectName: "startAtLoginItem"
            text: qsTr("Start at Login")
            checkable: true
            checked: startAtLogin.active
            // A click has already flipped `checked`: the entry on disk decides, as after a failed write.
            onTriggered: {
                startAtLogin.setActive(!startAtLogin.active, root.store);
                checked = Qt.binding(() => startAtLogin.active);
            }
        }
        MenuSeparator {}
        PanelMenuItem {
            objectName: "quitItem"
            text: qsTr("Quit Vandrell")
            shortcut: quitShortcut.nativeText
            onTriggered: Qt.quit()
        }
    }

    BackupListModel {
        id: backups

        folder: root.store.backupsFolder
    }

    StartAtLogin {
        id: startAtLogin
    }

    Shortcut {
        id: refreshShortcut

        sequence: "Ctrl+R"
        onActivated: root.refresh()
    }

    // F10 opens the actions menu, as it opens a window's menu elsewhere.
    Shortcut {
        sequence: "F10"
        onActivated: root.openMenu(true)
    }

    Shortcut {
        id: quitShortcut

        sequence: "Ctrl+Q"
        onActivated: Qt.quit()
    }
}
