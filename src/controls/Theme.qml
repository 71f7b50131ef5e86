// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick

// The palette and text styles every view of the panel draws with. Lengths and font sizes are in points,
// which Qt Quick measures as device-independent pixels.
QtObject {
    id: root

    readonly property SystemPalette palette: SystemPalette {
        colorGroup: SystemPalette.Active
    }
    readonly property bool dark: root.palette.window.hslLightness < 0.5

    // System colours, light and dark variants.
    readonly property color teal: root.dark ? "#40c8e0" : "#30b0c7"
    readonly property color green: root.dark ? "#30d158" : "#34c759"
    readonly property color orange: root.dark ? "#ff9f0a" : "#ff9500"
    readonly property color red: root.dark ? "#ff453a" : "#ff3b30"

    // Label colours: the platform's text colour at decreasing opacity.
    readonly property color text: root.palette.windowText
    readonly property color primaryLabel: root.labelAt(0.85)
    readonly property color secondaryLabel: root.labelAt(0.5)
    readonly property color tertiaryLabel: root.labelAt(0.26)

    // The colour behind the panel's sections.
    readonly property color panelBackground: root.palette.window

    // Text styles.
    readonly property int headlineSize: 13
    readonly property int calloutSize: 12
    readonly property int captionSize: 10
    readonly property string monospaceFamily: "monospace"

    // A label colour at an opacity relative to the label colour itself, such as "primary label at 0.06".
    function primaryLabelAt(opacity: real): color {
        return root.withAlpha(root.primaryLabel, opacity);
    }
    function withAlpha(base: color, opacity: real): color {
        return Qt.rgba(base.r, base.g, base.b, base.a * opacity);
    }
    function labelAt(alpha: real): color {
        return Qt.rgba(root.text.r, root.text.g, root.text.b, alpha);
    }
}
