// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls

// The ring drawn around a control while it has the keyboard focus, in the palette's accent. It fills its
// parent and stands just outside it.
Rectangle {
    id: root

    // Whether the control it surrounds has the focus.
    required property bool shown

    anchors.fill: parent
    anchors.margins: -Theme.focusRingWidth
    radius: Theme.cornerRadius + Theme.focusRingWidth
    color: "transparent"
    border.width: Theme.focusRingWidth
    border.color: Theme.focusMark
    visible: root.shown
    Accessible.ignored: true
}
