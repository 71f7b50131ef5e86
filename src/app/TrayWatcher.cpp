// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayWatcher.h"

#include "platform/DesktopPlatform.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
constexpr int replyTimeoutMs = 1000;
} // namespace

TrayWatcher::TrayWatcher(QObject *parent)
    : QObject(parent)
    , m_watcherName(watcherService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForRegistration)
{
    // Only registration is watched, so a StatusNotifierWatcher that leaves the bus emits nothing
    // here. The signal carries no state, and a listener has to query again.
    connect(&m_watcherName, &QDBusServiceWatcher::serviceRegistered, this, &TrayWatcher::changed);
    // The watcher may come before its host: the host's registration is announced by the watcher.
    QDBusConnection::sessionBus().connect(watcherService, watcherPath, watcherService,
                                          QStringLiteral("StatusNotifierHostRegistered"), this, SIGNAL(changed()));
    DesktopPlatform::watchXEmbedTray(this, [this] { emit changed(); });
}

// Asks the bus anew on every call. No session bus, an error reply and an empty reply all count as
// no host.
bool TrayWatcher::statusNotifierHostPresent() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Holds up the calling thread until the reply comes or a second has passed; a timeout comes
    // back as an error message and fails the type test below.
    const QDBusMessage reply = bus.call(get, QDBus::Block, replyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Properties.Get wraps the value in a D-Bus variant, which has to be unwrapped before
    // toBool(); an argument that is no variant gives false.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool TrayWatcher::xembedTrayPresent() const
{
    return DesktopPlatform::xembedTrayPresent();
}
