// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes

// The frame of every symbol: drawn on a 24 × 24 grid scaled to a square of the given point size, in one
// colour, antialiased by multisampling.
Shape {
    id: root

    property color color: Theme.secondaryLabel
    property real pointSize: 11
    // The grid unit in points, for the ShapePaths that draw the symbol.
    readonly property size gridScale: Qt.size(root.width / 24, root.height / 24)

    implicitWidth: Math.round(root.pointSize * 1.15 * Theme.scale)
    implicitHeight: root.implicitWidth
    layer.enabled: true
    layer.samples: 4
    layer.smooth: true
}
