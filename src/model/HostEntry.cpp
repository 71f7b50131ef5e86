// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostEntry.h"

// Delegates system-name questions to SystemNames: the built-in set is always this machine's, while
// isSystem follows the caller's rule.
const QSet<QString> &HostEntry::systemHostnames()
{
    return SystemNames::ofThisMachine().builtInNames();
}

bool HostEntry::isSystem(const SystemNames &rule) const
{
    return rule.isSystemMapping(hostnames);
}
