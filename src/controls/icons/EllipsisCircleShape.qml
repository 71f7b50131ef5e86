// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import Vandrell.Controls

// Three dots inside a circle.
SymbolShape {
    id: root

    ShapePath {
        scale: root.gridScale
        fillColor: "transparent"
        strokeColor: root.color
        strokeWidth: 1.6 * root.gridScale.width
        PathSvg {
            path: "M12 2.2 A9.8 9.8 0 1 1 11.99 2.2 Z"
        }
    }
    ShapePath {
        scale: root.gridScale
        fillColor: root.color
        strokeColor: "transparent"
        PathSvg {
            path: "M7.5 10.5 A1.5 1.5 0 1 1 7.49 10.5 Z M12 10.5 A1.5 1.5 0 1 1 11.99 10.5 Z"
                + "M16.5 10.5 A1.5 1.5 0 1 1 16.49 10.5 Z"
        }
    }
}
