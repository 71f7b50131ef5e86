// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Helper {

// Asks the resolver caches that are installed (systemd-resolved, nscd) to forget what they know, without a
// shell: fixed programs at fixed places, fixed arguments, an environment of our own. Failures are ignored;
// most Linux systems read /etc/hosts on every lookup.
void flushResolverCaches();

} // namespace Helper
