// SPDX-License-Identifier: GPL-3.0-or-later
// What a Wayland desktop tells of its bars and lets a client do with its windows: where Plasma's bars stand, read
// from plasmashell's scripting interface, or sway's, read from its IPC (the compositor's Wayland protocols tell a
// client nothing of them, and Qt reports each screen as wholly available), and the placement of a window on the
// compositors that allow it.
#include "DesktopPlatform.h"

#include "WaylandPlacement.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>
#include <QScreen>

namespace {

// A panel opening beside the icon asks again for each new height while it grows: one answer serves them all.
constexpr qint64 answerKeptMs = 2000;
// plasmashell answers within milliseconds; a shell too busy for that leaves the panel on the whole screen.
constexpr int answerTimeoutMs = 300;

// Each bar as "location thickness x y width height;", the last four its screen's geometry.
const QString barsScript = QStringLiteral(
    "panels().forEach(function (panel) {"
    "  var screen = screenGeometry(panel.screen);"
    "  print(panel.location + ' ' + panel.height + ' ' + screen.x + ' ' + screen.y + ' ' + screen.width + ' '"
    "        + screen.height + ';');"
    "});");

struct Bar {
    QString location;
    int thickness = 0;
    QRect screen;
};

QList<Bar> parsedBars(const QString &answer)
{
    QList<Bar> bars;
    for (const QString &line : answer.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = line.simplified().split(u' ');
        if (words.size() != 6)
            continue;
        bool allNumbers = true;
        int numbers[5] = {};
        for (int i = 0; i < 5; ++i) {
            bool ok = false;
            numbers[i] = words.at(i + 1).toInt(&ok);
            allNumbers = allNumbers && ok;
        }
        if (allNumbers)
            bars.append({words.first(), numbers[0], QRect(numbers[1], numbers[2], numbers[3], numbers[4])});
    }
    return bars;
}

std::optional<QList<Bar>> askPlasma()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                       QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << barsScript;
    // Never start a plasmashell that is not running (its service file may be installed outside Plasma).
    call.setAutoStartService(false);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, answerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return parsedBars(reply.arguments().constFirst().toString());
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The thickest of the strips beside `available` on `screen` that hold `position`; 0 where none does.
int stripThickness(QPoint position, const QRect &screen, const QRect &available)
{
    int thickness = 0;
    if (position.y() < available.top())
        thickness = std::max(thickness, available.top() - screen.top());
    if (position.y() > available.bottom())
        thickness = std::max(thickness, screen.bottom() - available.bottom());
    if (position.x() < available.left())
        thickness = std::max(thickness, available.left() - screen.left());
    if (position.x() > available.right())
        thickness = std::max(thickness, screen.right() - available.right());
    return thickness;
}

// swaybar and waybar from 0.10 pass the click's position in the layout; waybar before 0.10 (Debian 12's 0.9.17)
// passes its offset inside the icon's box, which says nothing of where the icon is: small numbers, which taken as a
// position lie within twice a bar's thickness of the layout's origin. A position that lies on no bar, or there, is
// not taken: a tray at the very start of a bar along the top or left edge opens the panel at the bar's far end.
std::optional<QPoint> fromSwayBarPosition(QPoint position)
{
    const QScreen *screen = QGuiApplication::screenAt(position);
    if (!screen)
        return std::nullopt;
    const std::optional<QRect> available = SwayPlacement::availableGeometry(*screen);
    if (!available)
        return position;
    const int thickness = stripThickness(position, screen->geometry(), *available);
    const bool byOrigin =
        position.x() >= 0 && position.y() >= 0 && position.x() < 2 * thickness && position.y() < 2 * thickness;
    if (thickness == 0 || byOrigin)
        return std::nullopt;
    return position;
}

} // namespace

namespace DesktopPlatform {

bool placeOnWaylandDesktop(QWindow &window, QPoint topLeft)
{
    return PlasmaPlacement::place(window, topLeft) || SwayPlacement::place(window, topLeft);
}

void whenPlacedOnWaylandDesktop(QWindow &window, std::function<void()> placed)
{
    SwayPlacement::whenPlaced(window, std::move(placed));
}

void releaseWaylandPlacement(QWindow &window)
{
    PlasmaPlacement::release(window);
    SwayPlacement::release(window);
}

std::optional<QPoint> fromTrayHostPosition(QPoint position)
{
    if (!onWayland())
        return position;
    if (!qgetenv("XDG_CURRENT_DESKTOP").split(':').contains("KDE"))
        return qEnvironmentVariableIsEmpty("SWAYSOCK") ? position : fromSwayBarPosition(position);
    // Qt keeps each screen's origin and scales what lies beyond it.
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal scale = screen->devicePixelRatio();
        const QRect devicePixels(logical.topLeft(), (QSizeF(logical.size()) * scale).toSize());
        if (devicePixels.contains(position))
            return logical.topLeft() + ((position - logical.topLeft()).toPointF() / scale).toPoint();
    }
    return position;
}

std::optional<QRect> waylandAvailableGeometry(const QScreen &screen)
{
    static QElapsedTimer since;
    static std::optional<QList<Bar>> bars;
    if (!onWayland())
        return std::nullopt;
    if (const std::optional<QRect> workspace = SwayPlacement::availableGeometry(screen))
        return workspace;
    if (!since.isValid() || since.elapsed() > answerKeptMs) {
        bars = askPlasma();
        since.start();
    }
    if (!bars)
        return std::nullopt;
    QRect available = screen.geometry();
    for (const Bar &bar : *bars) {
        if (bar.screen != screen.geometry())
            continue;
        if (bar.location == u"top")
            available.setTop(std::max(available.top(), bar.screen.top() + bar.thickness));
        else if (bar.location == u"bottom")
            available.setBottom(std::min(available.bottom(), bar.screen.bottom() - bar.thickness));
        else if (bar.location == u"left")
            available.setLeft(std::max(available.left(), bar.screen.left() + bar.thickness));
        else if (bar.location == u"right")
            available.setRight(std::min(available.right(), bar.screen.right() - bar.thickness));
    }
    return available;
}

} // namespace DesktopPlatform
