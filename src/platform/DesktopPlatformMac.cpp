// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopPlatform.h"

#include <QProcess>

namespace DesktopPlatform {

bool compositorActive()
{
    return true;
}

// The panel's glass stays the translucent fill; the program asks for no blur.
bool compositorBlursBehind()
{
    return false;
}

void requestBlurBehind(QWindow *) {}

void watchBlurBehind(QObject *, std::function<void()>) {}

// Tool windows stay out of the Dock and the window switcher by themselves.
void leaveOutOfTaskbars(QWindow &) {}

bool pointerSeenEverywhere()
{
    return true;
}

void choosePlatformForSession() {}

bool placeOnWaylandDesktop(QWindow &, QPoint)
{
    return false;
}

void whenPlacedOnWaylandDesktop(QWindow &, std::function<void()> placed)
{
    placed();
}

void releaseWaylandPlacement(QWindow &) {}

std::optional<QPoint> fromTrayHostPosition(QPoint position)
{
    return position;
}

std::optional<QRect> waylandAvailableGeometry(const QScreen &)
{
    return std::nullopt;
}

void watchInputFocus(QWindow &, std::function<void(bool)>) {}

void watchClicksOutside(QWindow &, std::function<void()>) {}

void watchShellOverview(QObject *, std::function<void()>) {}

// The file has no extension, so only `open -t` is sure to pick the text editor rather than ask.
bool openInTextEditor(const QString &path)
{
    return QProcess::startDetached(QStringLiteral("/usr/bin/open"), {QStringLiteral("-t"), path});
}

QString commandKeyPrefix()
{
    return QStringLiteral("\u2318");
}

bool fileManagerIsFinder()
{
    return true;
}

// The menu bar draws template images in its own colours.
bool trayColoursIcons()
{
    return true;
}

bool xembedTrayPresent()
{
    return false;
}

TrayColours xembedTrayColours(const QRect &)
{
    return {};
}

QScreen *serverScreen(QWindow &)
{
    return nullptr;
}

void watchXEmbedTray(QObject *, std::function<void()>) {}

void watchDesktopSettings(QObject *, std::function<void()>) {}

std::optional<QColor> barColour()
{
    return std::nullopt;
}

std::optional<QList<ReservedStrip>> reservedStrips()
{
    return std::nullopt;
}

} // namespace DesktopPlatform
