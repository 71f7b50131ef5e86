// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import Vandrell.Controls

// Three four-pointed stars: a large one low on the left, a small one above it on the right, a tiny one below.
SymbolShape {
    id: root

    ShapePath {
        scale: root.gridScale
        fillColor: root.color
        strokeColor: "transparent"
        PathSvg {
            path: "M9.5 5.5 Q10.5 13 18 14 Q10.5 15 9.5 22.5 Q8.5 15 1 14 Q8.5 13 9.5 5.5 Z"
                + "M18 1 Q18.6 4.9 22.5 5.5 Q18.6 6.1 18 10 Q17.4 6.1 13.5 5.5 Q17.4 4.9 18 1 Z"
                + "M20 14.5 Q20.3 16.7 22.5 17 Q20.3 17.3 20 19.5 Q19.7 17.3 17.5 17 Q19.7 16.7 20 14.5 Z"
        }
    }
}
