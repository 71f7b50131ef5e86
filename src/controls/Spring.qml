// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls

// A spring with damping fraction 0.85 started from rest, given by its response time in seconds. It settles
// to within 1% after 0.75 of its response; the curve follows the spring's motion over that time to within
// 1% of the distance. With reduce motion on it takes no time.
PropertyAnimation {
    id: root

    property real response: 0.15

    duration: ReduceMotion.enabled ? 0 : Math.round(root.response * 750)
    easing.type: Easing.BezierSpline
    easing.bezierCurve: [0.2, 0.05, 0.375, 1.0, 1.0, 1.0]
}
