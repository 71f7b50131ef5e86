// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtSpiStateEvent.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// An AT-SPI object reference: the bus name of its program and its object path, "(so)".
struct ObjectReference {
    QString service;
    QDBusObjectPath path;
};

// qDBusRegisterMetaType works out the D-Bus signature from what this operator writes, so the
// structure with the name before the path is what makes it "(so)". The reading operator below has
// to take the fields in the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const ObjectReference &reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ObjectReference &reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside both
// namespaces.
Q_DECLARE_METATYPE(ObjectReference)

namespace AtSpiStateEvent {

void send(QAccessibleInterface *accessible, const char *state, bool on)
{
    // The connection Qt's bridge opens to the accessibility bus, by the name it gives it.
    const QDBusConnection bus(QStringLiteral("a11y"));
    // Constructing a QDBusConnection from a name only looks up an existing connection and opens
    // none, so without the bridge's connection the call ends here.
    if (!accessible || !bus.isConnected())
        return;
    // Registered once, by the first call that gets this far; QtDBus cannot marshal an
    // ObjectReference before that.
    static const QMetaType registered = qDBusRegisterMetaType<ObjectReference>();
    Q_UNUSED(registered);
    const QString prefix = QStringLiteral("/org/a11y/atspi/accessible/");
    // An accessible with id 42 gets the path /org/a11y/atspi/accessible/42.
    const QString path = prefix + QString::number(QAccessible::uniqueId(accessible));
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    const ObjectReference source{bus.baseService(), QDBusObjectPath(path)};
    const ObjectReference root{bus.baseService(), QDBusObjectPath(prefix + QStringLiteral("root"))};
    // The arguments go out as "siiv(so)": state name, 1 or 0, an unused 0, a variant and a
    // reference. QDBusVariant is what puts the source in a variant on the wire; the root goes as a
    // bare structure.
    signal << QString::fromLatin1(state) << int(on) << 0
           << QVariant::fromValue(QDBusVariant(QVariant::fromValue(source))) << QVariant::fromValue(root);
    bus.send(signal);
}

} // namespace AtSpiStateEvent
