// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAccessibleInterface;

// A state change that Qt's AT-SPI bridge does not pass on, sent as the bridge sends the ones it does: an
// object:state-changed event from the accessible's own object on the program's accessibility bus
// connection. Does nothing where there is no AT-SPI bus (macOS, assistive tools off).
namespace AtSpiStateEvent {

void send(QAccessibleInterface *accessible, const char *state, bool on);

} // namespace AtSpiStateEvent
