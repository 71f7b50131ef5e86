// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import Vandrell.Controls

// A closed padlock: a filled body under a round shackle.
SymbolShape {
    id: root

    ShapePath {
        scale: root.gridScale
        fillColor: "transparent"
        strokeColor: root.color
        strokeWidth: 2.4 * root.gridScale.width
        capStyle: ShapePath.FlatCap
        PathSvg {
            path: "M7.5 11 V7.5 A4.5 4.5 0 0 1 16.5 7.5 V11"
        }
    }
    ShapePath {
        scale: root.gridScale
        fillColor: root.color
        strokeColor: "transparent"
        PathSvg {
            path: "M6.5 10 H17.5 Q19.5 10 19.5 12 V20 Q19.5 22 17.5 22 H6.5 Q4.5 22 4.5 20 V12 Q4.5 10 6.5 10 Z"
        }
    }
}
