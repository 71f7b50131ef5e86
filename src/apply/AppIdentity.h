// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>

// The names under which the desktop knows the program. The reverse-DNS application id names the desktop
// file, the icon, the AppStream metainfo and the session-bus name, and starts the polkit action's id.
namespace AppIdentity {

inline constexpr QLatin1StringView applicationId{"org.vandrell.vandrell"};
inline constexpr QLatin1StringView sessionBusName{"org.vandrell.vandrell"};
// The object at which the running program answers a second start (org.freedesktop.Application).
inline constexpr QLatin1StringView sessionBusPath{"/org/vandrell/vandrell"};
inline constexpr QLatin1StringView iconName{"org.vandrell.vandrell"};
inline constexpr QLatin1StringView trayIconName{"org.vandrell.vandrell-tray-symbolic"};
inline constexpr QLatin1StringView dirtyTrayIconName{"org.vandrell.vandrell-tray-dirty-symbolic"};
inline constexpr QLatin1StringView writeHostsAction{"org.vandrell.vandrell.write-hosts"};

} // namespace AppIdentity
