// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import Vandrell.Controls

// A waste bin in outline: lid with handle, tapered body, two ribs.
SymbolShape {
    id: root

    ShapePath {
        scale: root.gridScale
        fillColor: "transparent"
        strokeColor: root.color
        strokeWidth: 1.7 * root.gridScale.width
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        PathSvg {
            path: "M3.5 6 H20.5 M9 6 V4 Q9 3 10 3 H14 Q15 3 15 4 V6"
                + "M5.5 6 L6.6 19.6 Q6.8 21 8.2 21 H15.8 Q17.2 21 17.4 19.6 L18.5 6"
                + "M10 10 V17 M14 10 V17"
        }
    }
}
