// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>

// The floor of a load: the file at `path` parsed by a minimal C++ parser into 16-byte records of its mappings
// and a hash index of their hostnames. Nothing when it cannot be read or is not UTF-8.
struct ParseFloorResult {
    std::size_t mappings;
    std::size_t hostnames;
};
std::optional<ParseFloorResult> parseFloor(const char *path);
