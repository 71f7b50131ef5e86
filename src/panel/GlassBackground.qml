// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls
import Vandrell.Panel

// The panel's backing. The frameless window it fills is transparent, as the window itself sets; where a
// compositor blends windows the fill has rounded corners, and where the compositor blurs what lies behind
// it the fill is translucent, so the desktop shows through. Without a blur the fill stays opaque:
// unblurred, text behind the panel would show through its rows. Without a compositor, and in the
// program's ordinary framed window (where rounded corners would leave notches under the title bar), the
// fill is opaque and square.
Rectangle {
    id: root

    readonly property var hostWindow: root.Window.window
    // Read when the window arrives: a window's flags are not a notifying property, and they are set once.
    property bool framed: false
    readonly property bool composited: root.hostWindow !== null && root.hostWindow.visible && !root.framed
                                       && Compositor.isActive()
    readonly property bool blurred: root.composited && Compositor.blursBehind

    color: root.blurred ? Theme.withAlpha(Theme.panelBackground, 0.84) : Theme.panelBackground
    radius: root.composited ? 10 : 0

    onHostWindowChanged: root.framed = root.hostWindow !== null && !(root.hostWindow.flags & Qt.FramelessWindowHint)
    onCompositedChanged: {
        if (root.composited)
            Compositor.requestBlurBehind(root.hostWindow);
    }
}
