// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import Vandrell.Controls

// A plus sign of semibold strokes.
SymbolShape {
    id: root

    ShapePath {
        scale: root.gridScale
        fillColor: "transparent"
        strokeColor: root.color
        strokeWidth: 2.8 * root.gridScale.width
        capStyle: ShapePath.RoundCap
        PathSvg {
            path: "M12 3.5 V20.5 M3.5 12 H20.5"
        }
    }
}
