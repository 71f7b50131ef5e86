// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayWatcher.h"

#include "platform/DesktopPlatform.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
} // namespace

TrayWatcher::TrayWatcher(QObject *parent)
    : QObject(parent)
    , m_watcherName(watcherService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForOwnerChange)
{
    connect(&m_watcherName, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayWatcher::ask);
    // The watcher may come before its host, and a host may go while another stays: the watcher announces
    // each, and is asked again. The signals are taken from any sender: naming the watcher's service would
    // make Qt ask the bus for its owner, blocking, and a stray signal costs no more than one more question.
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const QString &member :
         {QStringLiteral("StatusNotifierHostRegistered"), QStringLiteral("StatusNotifierHostUnregistered")})
        bus.connect(QString(), watcherPath, watcherService, member, this, SLOT(ask()));
    DesktopPlatform::watchXEmbedTray(this, [this] { emit changed(); });
    ask();
}

bool TrayWatcher::xembedTrayPresent() const
{
    return DesktopPlatform::xembedTrayPresent();
}

void TrayWatcher::ask()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        take(false);
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const quint64 question = ++m_questions;
    auto *reply = new QDBusPendingCallWatcher(bus.asyncCall(get), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this, reply, question] {
        reply->deleteLater();
        if (question != m_questions)
            return;
        // No watcher on the bus answers with an error: no host.
        const QDBusPendingReply<QDBusVariant> value = *reply;
        take(!value.isError() && value.value().variant().toBool());
    });
}

void TrayWatcher::take(bool hostPresent)
{
    const bool first = !m_answered;
    const bool moved = hostPresent != m_hostPresent;
    m_hostPresent = hostPresent;
    m_answered = true;
    if (first)
        emit answered();
    if (moved)
        emit changed();
}
