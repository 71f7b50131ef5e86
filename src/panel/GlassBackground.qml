// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Vandrell.Controls

// The panel's backing.
Rectangle {
    id: root

    color: Theme.panelBackground
    radius: 10
}
