// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls
import Vandrell.Panel

// The panel's backing. Its window is made transparent; where a compositor blends windows the fill is
// translucent with rounded corners (and blurred where the compositor offers that), so the desktop shows
// through. Without one the fill is opaque and square, since transparent pixels would show as black.
Rectangle {
    id: root

    readonly property var hostWindow: root.Window.window
    readonly property bool translucent: root.hostWindow !== null && root.hostWindow.visible
                                        && Compositor.isActive()

    color: root.translucent ? Theme.withAlpha(Theme.panelBackground, 0.84) : Theme.panelBackground
    radius: root.translucent ? 10 : 0

    onHostWindowChanged: {
        if (root.hostWindow !== null)
            root.hostWindow.color = "transparent";
    }
    onTranslucentChanged: {
        if (root.translucent)
            Compositor.requestBlurBehind(root.hostWindow);
    }
}
