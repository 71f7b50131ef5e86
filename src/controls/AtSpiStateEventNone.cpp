// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtSpiStateEvent.h"

namespace AtSpiStateEvent {

void send(QAccessibleInterface *, const char *, bool) {}

} // namespace AtSpiStateEvent
