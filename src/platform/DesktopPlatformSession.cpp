// SPDX-License-Identifier: GPL-3.0-or-later
// What kind of session the program runs in: X11, Wayland, or X11 through XWayland.
#include "DesktopPlatform.h"

#include <QByteArray>
#include <QGuiApplication>

namespace {

bool waylandSession()
{
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool gnomeDesktop()
{
    // XDG_CURRENT_DESKTOP is a list such as "ubuntu:GNOME".
    for (const QByteArray &desktop : qgetenv("XDG_CURRENT_DESKTOP").split(':')) {
        if (desktop.compare("GNOME", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

namespace DesktopPlatform {

bool pointerSeenEverywhere()
{
    const QString platform = QGuiApplication::platformName();
    return !platform.startsWith(u"wayland") && !(platform == u"xcb" && waylandSession());
}

void choosePlatformForSession()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !waylandSession() || !gnomeDesktop() ||
        qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace DesktopPlatform
