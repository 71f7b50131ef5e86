// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls

// Says a short text through the screen reader without moving the focus: a notification that appears
// with the text and goes again a while later. Screen readers read a notification out as it appears; a
// hidden one is out of the accessibility tree. It draws nothing.
Item {
    id: root

    // What was said last.
    readonly property string text: root.said

    property string said
    readonly property int shownMs: 3000
    // Out of the tree while hidden. It enters the tree before it is shown, since Qt sends no event for
    // an object that assistive tools are not to see.
    property bool inTree: false

    function say(text: string) {
        root.visible = false;
        root.said = text;
        root.inTree = true;
        root.visible = true;
        hide.restart();
    }

    width: 1
    height: 1
    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: root.said
    Accessible.ignored: !root.inTree

    Timer {
        id: hide

        interval: root.shownMs
        onTriggered: {
            root.visible = false;
            root.inTree = false;
        }
    }
}
