// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import Vandrell.Controls

// A filled warning triangle with the exclamation mark cut out.
SymbolShape {
    id: root

    ShapePath {
        scale: root.gridScale
        fillColor: root.color
        fillRule: ShapePath.OddEvenFill
        strokeColor: "transparent"
        PathSvg {
            path: "M10.5 3.6 Q12 1.2 13.5 3.6 L22.6 19 Q23.8 21.2 21.3 21.2 H2.7 Q0.2 21.2 1.4 19 Z"
                + "M10.9 8.2 H13.1 L12.8 15 H11.2 Z M12 16.4 A1.3 1.3 0 1 1 11.99 16.4 Z"
        }
    }
}
