// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class HostsStore;

// The diagnostic behind `vandrell --check-modules`, for packagers: a missing QML module only shows when the
// panel is built, so this compiles every QML file the program carries and builds the panel's window once
// (without showing it, on the offscreen platform), then reports on standard error whatever failed to load.
namespace ModuleCheck {

// Given as --check-modules.
inline constexpr char optionName[] = "check-modules";

// 0 when everything loaded without errors or warnings, 1 otherwise.
int run(HostsStore *store);

} // namespace ModuleCheck
