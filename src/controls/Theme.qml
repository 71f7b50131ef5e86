// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick
import Vandrell.Controls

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

    // Label colours: the platform's text colour at decreasing opacity, each raised as far as needed for
    // the text target against the darkest strip it stands on (the panel's fill under a tint). Symbols
    // that are not text keep the faint tertiary opacity.
    readonly property color text: root.palette.windowText
    readonly property color primaryLabel: root.legibleLabel(0.85)
    readonly property color secondaryLabel: root.legibleLabel(0.5)
    readonly property color tertiaryLabel: root.legibleLabel(0.26)
    readonly property color tertiarySymbol: root.labelAt(0.26)

    // The system colours as text: the same hue, darkened (light) or lightened (dark) until the text reads
    // at 4.5:1 on a capsule or strip of its own colour at opacity 0.15.
    readonly property color tealText: root.legibleHue(root.teal, 0.15)
    readonly property color greenText: root.legibleHue(root.green, 0.15)
    readonly property color redText: root.legibleHue(root.red, 0.15)
    // The Apply capsule's gradient ends, darkened until its white label reads at 4.5:1.
    readonly property color applyStart: root.darkenedBehind(root.teal, Qt.rgba(1, 1, 1, 1))
    readonly property color applyEnd: root.darkenedBehind(root.green, Qt.rgba(1, 1, 1, 1))
    readonly property real minimumContrast: 4.5
    // What the colours of text aim at: small antialiased glyphs never reach their colour in full, and at
    // the caption size the strongest drawn pixel reads about an eighth below the colour itself.
    readonly property real textTarget: 5.5
    // What marks that are not text need against their ground: the on and off dots, the warning sign and
    // the focus marks.
    readonly property real markContrast: 3

    // The state dot's colours: the system colours moved as far as needed for 3:1 on the darkest ground a
    // row stands on, and the off ring in the secondary label colour.
    readonly property color tealMark: root.markHue(root.teal)
    readonly property color greenMark: root.markHue(root.green)
    readonly property color offMark: root.secondaryLabel
    // The warning sign of the error banner, on the banner's red strip.
    readonly property color warningMark: root.redText
    // Focus rings and the focused field's frame: the palette's accent, moved as far as needed for 3:1.
    readonly property color focusMark: root.markHue(root.palette.highlight)

    // The colour behind the panel's sections.
    readonly property color panelBackground: root.palette.window
    // The palette's accent: the highlighted menu item.
    readonly property color accent: root.palette.highlight
    readonly property color accentText: root.palette.highlightedText

    // Menus draw with the panel's own palette, whatever the style's controls take theirs from.
    readonly property color menuBackground: root.palette.window
    readonly property color menuBorder: root.labelAt(0.2)

    // Sizes in points. Texts and the sizes built on them follow the user's font by one factor, 1 at the
    // desktop's default font size.
    readonly property real scale: PanelMetrics.fontScale
    readonly property int panelWidth: PanelMetrics.panelWidth
    readonly property int listMaximumHeight: PanelMetrics.listMaximumHeight
    readonly property int listPadding: root.scaled(8)
    readonly property int cornerRadius: root.scaled(8)
    readonly property int rowPadding: root.scaled(10)
    readonly property int rowVerticalPadding: root.scaled(7)
    readonly property int sectionPadding: root.scaled(14)
    readonly property int focusRingWidth: 2
    // Between the items of a row or a column, from the closest to the widest.
    readonly property int lineSpacing: root.scaled(1)
    readonly property int rowSpacing: root.scaled(2)
    readonly property int textSpacing: root.scaled(4)
    readonly property int smallSpacing: root.scaled(5)
    readonly property int labelSpacing: root.scaled(6)
    readonly property int iconSpacing: root.scaled(8)
    readonly property int controlSpacing: root.scaled(10)
    // From a row's status dot to its texts.
    readonly property int dotSpacing: root.scaled(11)
    // Above and below the contents of the header and the input bar, the apply bar, and the notices.
    readonly property int sectionVerticalPadding: root.scaled(12)
    readonly property int barVerticalPadding: root.scaled(9)
    readonly property int noticeVerticalPadding: root.scaled(8)
    // The text fields: the search field's inset in its section and its text's in the frame, the add
    // field's text in its frame.
    readonly property int fieldInset: root.scaled(8)
    readonly property int searchFieldVerticalPadding: root.scaled(5)
    readonly property int addFieldHorizontalPadding: root.scaled(10)
    readonly property int addFieldVerticalPadding: root.scaled(8)
    // Apply, the one filled button, and the chips and badges around their labels.
    readonly property int buttonHorizontalPadding: root.scaled(12)
    readonly property int buttonVerticalPadding: root.scaled(5)
    readonly property int chipHorizontalPadding: root.scaled(7)
    readonly property int chipVerticalPadding: root.scaled(3)
    readonly property int badgeHorizontalPadding: root.scaled(4)
    readonly property int badgeVerticalPadding: root.scaled(1)
    // The apply bar's mark of unsaved changes.
    readonly property int statusMarkSize: root.scaled(6)
    // Above and below a message standing in the list, and above the empty state's contents.
    readonly property int messagePadding: root.scaled(10)
    readonly property int emptyStatePadding: root.scaled(36)

    // Delays in milliseconds.
    readonly property int tooltipDelay: 500

    // Text styles.
    readonly property int headlineSize: root.scaled(13)
    readonly property int calloutSize: root.scaled(12)
    readonly property int captionSize: root.scaled(10)
    readonly property int chipSize: root.scaled(10)
    readonly property int badgeSize: root.scaled(9)
    readonly property string monospaceFamily: "monospace"

    // A length in points at the desktop's default font size, at the user's.
    function scaled(points: real): int {
        return Math.round(points * root.scale);
    }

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

    // Contrast as the web content guidelines define it, of two opaque colours.
    function luminance(c: color): real {
        const channel = v => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    }
    function contrast(a: color, b: color): real {
        const la = root.luminance(a);
        const lb = root.luminance(b);
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
    }
    // `top` at its opacity over the opaque `bottom`.
    function over(top: color, bottom: color): color {
        return Qt.rgba(top.r * top.a + bottom.r * (1 - top.a), top.g * top.a + bottom.g * (1 - top.a),
                       top.b * top.a + bottom.b * (1 - top.a), 1);
    }
    // The darkest ground a label stands on: the panel's fill under the strongest tint drawn behind text.
    function darkestGround(): color {
        const fill = Qt.rgba(root.panelBackground.r, root.panelBackground.g, root.panelBackground.b, 1);
        const tints = [root.withAlpha(root.text, 0.07), root.withAlpha(root.orange, 0.08),
                       root.withAlpha(root.red, 0.08)];
        let worst = fill;
        for (const tint of tints) {
            const ground = root.over(tint, fill);
            if (root.contrast(root.text, ground) < root.contrast(root.text, worst))
                worst = ground;
        }
        return worst;
    }
    // The text colour at `alpha`, or at the lowest higher opacity that reaches the minimum contrast.
    function legibleLabel(alpha: real): color {
        const ground = root.darkestGround();
        let a = alpha;
        while (a < 1 && root.contrast(root.over(root.labelAt(a), ground), ground) < root.textTarget)
            a = Math.min(1, a + 0.01);
        return root.labelAt(a);
    }
    // `hue` with its lightness moved away from the panel's until it reads on its own tint at `tint`.
    function legibleHue(hue: color, tint: real): color {
        const fill = Qt.rgba(root.panelBackground.r, root.panelBackground.g, root.panelBackground.b, 1);
        const ground = root.over(root.withAlpha(hue, tint), fill);
        let c = hue;
        for (let i = 0; i < 100; ++i) {
            if (root.contrast(c, ground) >= root.textTarget)
                break;
            c = Qt.hsla(hue.hslHue, hue.hslSaturation,
                        Math.max(0, Math.min(1, c.hslLightness + (root.dark ? 0.01 : -0.01))), 1);
        }
        return c;
    }
    // `hue` with its lightness moved away from the panel's until it stands out at 3:1 on the darkest ground
    // under a row (the panel's fill or a hovered row).
    function markHue(hue: color): color {
        const fill = Qt.rgba(root.panelBackground.r, root.panelBackground.g, root.panelBackground.b, 1);
        const grounds = [fill, root.over(root.withAlpha(root.text, 0.07), fill),
                         root.over(root.withAlpha(root.orange, 0.08), fill)];
        let c = Qt.hsla(hue.hslHue, hue.hslSaturation, hue.hslLightness, 1);
        for (let i = 0; i < 100; ++i) {
            if (grounds.every(ground => root.contrast(c, ground) >= root.markContrast + 0.05))
                break;
            c = Qt.hsla(hue.hslHue, hue.hslSaturation,
                        Math.max(0, Math.min(1, c.hslLightness + (root.dark ? 0.01 : -0.01))), 1);
        }
        return c;
    }
    // `hue` darkened until `textColor` reads on it.
    function darkenedBehind(hue: color, textColor: color): color {
        let c = hue;
        while (c.hslLightness > 0 && root.contrast(textColor, c) < root.textTarget)
            c = Qt.hsla(hue.hslHue, hue.hslSaturation, Math.max(0, c.hslLightness - 0.01), 1);
        return c;
    }
}
