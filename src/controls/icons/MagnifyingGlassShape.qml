// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import Vandrell.Controls

// A magnifying glass: a ring with a short handle to the lower right.
SymbolShape {
    id: root

    ShapePath {
        scale: root.gridScale
        fillColor: "transparent"
        strokeColor: root.color
        strokeWidth: 2.4 * root.gridScale.width
        capStyle: ShapePath.RoundCap
        PathSvg {
            path: "M10.5 3.5 A7 7 0 1 1 10.49 3.5 M15.6 15.6 L20.5 20.5"
        }
    }
}
