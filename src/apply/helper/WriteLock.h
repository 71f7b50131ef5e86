// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileDescriptor.h"
#include "Outcome.h"

#include <chrono>
#include <string>
#include <variant>

namespace Helper {

// The lock that lets one helper write at a time: an exclusive flock on the file `name` in `folder`, made
// there with mode 0600 when missing. The folder and the file must belong to root and be closed to everyone
// else, so that no other user can open the file, let alone hold its lock. Waited for at most `limit`
// ("busy" after that); held until the descriptor is closed.
std::variant<FileDescriptor, Outcome> takeWriteLock(const std::string &folder, const std::string &name,
                                                    std::chrono::milliseconds limit);

} // namespace Helper
