// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls
import Vandrell.Panel

// The panel's backing. Its window is made transparent; where a compositor blends windows the fill is
// translucent with rounded corners (and blurred where the compositor offers that), so the desktop shows
// through. Without a blur the fill is nearly opaque, so that text behind the panel does not show through
// its rows. Without a compositor, and in the program's ordinary framed window (where rounded corners
// would leave notches under the title bar), the fill is opaque and square.
Rectangle {
    id: root

    readonly property var hostWindow: root.Window.window
    // Read when the window arrives: a window's flags are not a notifying property, and they are set once.
    property bool framed: false
    readonly property bool translucent: root.hostWindow !== null && root.hostWindow.visible && !root.framed
                                        && Compositor.isActive()
    readonly property bool blurred: root.translucent && Compositor.blursBehind()

    color: !root.translucent ? Theme.panelBackground
                             : Theme.withAlpha(Theme.panelBackground, root.blurred ? 0.84 : 0.98)
    radius: root.translucent ? 10 : 0

    onHostWindowChanged: {
        root.framed = root.hostWindow !== null && !(root.hostWindow.flags & Qt.FramelessWindowHint);
        if (root.hostWindow !== null && !root.framed)
            root.hostWindow.color = "transparent";
    }
    onTranslucentChanged: {
        if (root.translucent)
            Compositor.requestBlurBehind(root.hostWindow);
    }
}
