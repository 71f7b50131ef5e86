// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import Vandrell.Controls

// A bold chevron pointing right.
SymbolShape {
    id: root

    ShapePath {
        scale: root.gridScale
        fillColor: "transparent"
        strokeColor: root.color
        strokeWidth: 3.4 * root.gridScale.width
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        PathSvg {
            path: "M8.5 3.5 L17 12 L8.5 20.5"
        }
    }
}
