// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import Vandrell.Controls

// A mini indeterminate spinner: an open ring turning once a second.
Shape {
    id: root

    property color color: "white"

    implicitWidth: 10
    implicitHeight: 10
    layer.enabled: true
    layer.samples: 8

    ShapePath {
        fillColor: "transparent"
        strokeColor: root.color
        strokeWidth: 1.6
        capStyle: ShapePath.RoundCap
        PathAngleArc {
            centerX: root.width / 2
            centerY: root.height / 2
            radiusX: root.width / 2 - 1
            radiusY: root.height / 2 - 1
            startAngle: 0
            sweepAngle: 270
        }
    }

    RotationAnimator on rotation {
        running: root.visible
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
    }
}
