// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls

// The thin line between the panel's sections, drawn faint.
Rectangle {
    id: root

    implicitWidth: Theme.panelWidth
    implicitHeight: 1
    color: Theme.palette.mid
    opacity: 0.4
}
