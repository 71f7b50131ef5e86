// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionInstance.h"

#include "apply/AppIdentity.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {
// Upper bound, in milliseconds, on how long a later start blocks in activateRunning() before it
// returns false.
constexpr int activateTimeoutMs = 5000;
} // namespace

SessionInstance::SessionInstance(QObject *parent)
    : QObject(parent)
{}

SessionInstance::Claim SessionInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return Claim::NoBus;
    // The object is there before the name, so that a start that finds the name can reach it at once.
    if (!bus.registerObject(AppIdentity::sessionBusPath, this, QDBusConnection::ExportScriptableSlots))
        return Claim::NoBus;
    // A taken name is refused at once instead of queueing for it, and a holder cannot be displaced
    // by a later start.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(AppIdentity::sessionBusName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Claim::Held;
    // Without the name, the object exported above is withdrawn again.
    bus.unregisterObject(AppIdentity::sessionBusPath);
    // A valid reply here means another owner has the name; an invalid one means the call itself
    // failed, which counts as having no bus.
    return reply.isValid() ? Claim::HeldElsewhere : Claim::NoBus;
}

bool SessionInstance::activateRunning()
{
    QDBusMessage activate =
        QDBusMessage::createMethodCall(AppIdentity::sessionBusName, AppIdentity::sessionBusPath,
                                       QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    // Activate takes one a{sv} argument, so an empty map is still sent to match the slot's
    // signature.
    activate << QVariantMap();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(activate, QDBus::Block, activateTimeoutMs);
    // A timeout or a D-Bus error comes back as an error message, which gives false.
    return reply.type() == QDBusMessage::ReplyMessage;
}

void SessionInstance::Activate(const QVariantMap &)
{
    emit activated();
}
