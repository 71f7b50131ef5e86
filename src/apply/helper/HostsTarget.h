// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Outcome.h"

#include <string>
#include <variant>

namespace Helper {

// The file a write replaces: a name in a folder, the folder given as an absolute path without links.
struct Target {
    std::string folder;
    std::string name;
};

// `name` in `root`, or the file it leads to when it is a symbolic link, which must lie inside `root`. A link
// that leads elsewhere is refused; a missing file, or a link that leads nowhere, is a conflict, since the
// program loaded a file from there.
std::variant<Target, Outcome> resolveTarget(const std::string &root, const std::string &name);

} // namespace Helper
