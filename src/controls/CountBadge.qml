// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Vandrell.Controls

// "+N" beside a mapping's first hostname, naming the further hostnames in its tooltip.
Rectangle {
    id: root

    required property int count
    required property string names

    implicitWidth: label.implicitWidth + 2 * Theme.badgeHorizontalPadding
    implicitHeight: label.implicitHeight + 2 * Theme.badgeVerticalPadding
    radius: root.height / 2
    color: Theme.primaryLabelAt(0.08)

    ToolTip.text: root.names
    ToolTip.visible: hover.hovered
    ToolTip.delay: Theme.tooltipDelay

    HoverHandler {
        id: hover
    }

    Text {
        id: label

        objectName: "badgeText"
        anchors.centerIn: parent
        text: "+" + root.count
        font.pixelSize: Theme.badgeSize
        font.weight: Font.DemiBold
        color: Theme.secondaryLabel
    }
}
