// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

// Replaced by the apply workflow.
void HostsStore::apply() {}
