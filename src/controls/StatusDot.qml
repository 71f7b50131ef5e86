// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import Vandrell.Controls

// Whether a mapping is on: a teal-to-green dot with a soft green glow when on, a faint ring when off,
// cross-fading with the toggle's spring.
Item {
    id: root

    property bool on: true
    // Whether a change of `on` cross-fades; when not, the dot takes its new look at once.
    property bool animates: true

    implicitWidth: Theme.scaled(12)
    implicitHeight: Theme.scaled(12)

    Shape {
        id: glow

        anchors.centerIn: parent
        width: 15
        height: 15
        scale: Theme.scale
        opacity: root.on ? 1 : 0

        Behavior on opacity {
            enabled: root.animates

            Spring {
                response: 0.15
            }
        }

        ShapePath {
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: 7.5
                centerY: 7.5
                centerRadius: 7.5
                focalX: 7.5
                focalY: 7.5
                GradientStop {
                    position: 0.55
                    color: Theme.withAlpha(Theme.green, 0.5)
                }
                GradientStop {
                    position: 1
                    color: Theme.withAlpha(Theme.green, 0)
                }
            }
            PathAngleArc {
                centerX: 7.5
                centerY: 7.5
                radiusX: 7.5
                radiusY: 7.5
                sweepAngle: 360
            }
        }
    }

    Rectangle {
        id: filled

        objectName: "onMark"
        anchors.centerIn: parent
        width: Theme.scaled(9)
        height: width
        radius: width / 2
        // A horizontal gradient turned by 45 degrees runs from the top-leading to the bottom-trailing
        // corner; turning a circle leaves its outline unchanged.
        rotation: 45
        antialiasing: true
        opacity: root.on ? 1 : 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: Theme.tealMark
            }
            GradientStop {
                position: 1
                color: Theme.greenMark
            }
        }

        Behavior on opacity {
            enabled: root.animates

            Spring {
                response: 0.15
            }
        }
    }

    Rectangle {
        id: ring

        objectName: "offMark"
        anchors.centerIn: parent
        width: Theme.scaled(9)
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: Theme.offMark
        antialiasing: true
        opacity: root.on ? 0 : 1

        Behavior on opacity {
            enabled: root.animates

            Spring {
                response: 0.15
            }
        }
    }
}
