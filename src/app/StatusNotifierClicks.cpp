// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusNotifierClicks.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMetaMethod>
#include <QMetaProperty>

namespace {

// Finds the tray item that Qt has put on D-Bus, registers a virtual object at its path instead,
// and passes traffic both ways through the adaptor's meta-object. Incoming calls reach
// handleMessage, which answers introspection and property reads from the adaptor's metadata and
// invokes its slots directly; the adaptor's signals leave through the two relay slots. Both
// directions rest on m_item and m_connection, which takeOver sets, so nothing is relayed until it
// has succeeded.
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString introspectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");
// Qt numbers its tray items from 1 in each process, and also counts the ones it makes to ask whether a tray exists.
constexpr int highestItemNumberLookedFor = 64;

// Looks through direct children only and tells the adaptor by the interface name in its class
// info, so no private Qt header is needed. Null is accepted because a connection may hold no
// object at the path.
QObject *itemAdaptor(QObject *item)
{
    if (!item)
        return nullptr;
    for (QObject *child : item->children()) {
        if (!qobject_cast<QDBusAbstractAdaptor *>(child))
            continue;
        const QMetaObject *meta = child->metaObject();
        const int info = meta->indexOfClassInfo("D-Bus Interface");
        if (info >= 0 && itemInterface == QLatin1String(meta->classInfo(info).value()))
            return child;
    }
    return nullptr;
}

// Methods of the item's interface that pass a position, and whether the call carries one.
bool isClickWithPosition(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    return (message.member() == u"Activate" || message.member() == u"ContextMenu") && arguments.size() == 2 &&
           arguments.at(0).canConvert<int>() && arguments.at(1).canConvert<int>();
}

} // namespace

bool StatusNotifierClicks::takeOver()
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // The newest item: earlier numbers belong to items Qt made and dropped again.
    for (int number = highestItemNumberLookedFor; number > 0; --number) {
        // Built from a name alone, this looks up a connection the process already has and opens
        // none. With pid 4242 and number 2 the name is org.kde.StatusNotifierItem-4242-2; an
        // unknown name gives a connection that is not connected.
        QDBusConnection connection(QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(pid).arg(number));
        if (!connection.isConnected())
            continue;
        QObject *adaptor = itemAdaptor(connection.objectRegisteredAt(itemPath));
        if (!adaptor)
            continue;
        // A path holds one object at a time, so Qt's has to go before the virtual one can be
        // registered. If that fails, the adaptor's parent is put back and the tray works as it
        // did.
        connection.unregisterObject(itemPath);
        if (!connection.registerVirtualObject(itemPath, this)) {
            connection.registerObject(itemPath, adaptor->parent());
            return false;
        }
        m_connection = connection;
        m_item = adaptor;
        relayQtSignals();
        return true;
    }
    return false;
}

void StatusNotifierClicks::relayQtSignals()
{
    // Qt's adaptor still emits the item's signals (NewIcon, NewToolTip, NewStatus ...); with its object no longer on
    // the bus, they go out from here.
    const QMetaObject *meta = m_item->metaObject();
    // The slots are found by their written signatures: after a rename that leaves these strings
    // behind, indexOfSlot gives -1 and the connections fail at run time, not at compile time.
    const QMetaMethod relay = metaObject()->method(metaObject()->indexOfSlot("relaySignal()"));
    const QMetaMethod relayStatus = metaObject()->method(metaObject()->indexOfSlot("relayStatus(QString)"));
    // Inherited methods come first in a meta-object, so starting at the base class's count leaves
    // out signals such as destroyed().
    for (int i = QDBusAbstractAdaptor::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        if (method.parameterCount() == 0)
            connect(m_item, method, this, relay);
        else if (method.parameterCount() == 1 && method.parameterType(0) == QMetaType::QString)
            connect(m_item, method, this, relayStatus);
    }
}

void StatusNotifierClicks::relaySignal()
{
    // One slot serves many signals: the name of the one that called it becomes the D-Bus member.
    // This works only while a signal is being delivered, so the slot must not be called directly.
    const QMetaMethod signal = sender()->metaObject()->method(senderSignalIndex());
    m_connection.send(QDBusMessage::createSignal(itemPath, itemInterface, QString::fromLatin1(signal.name())));
}

void StatusNotifierClicks::relayStatus(const QString &status)
{
    const QMetaMethod signal = sender()->metaObject()->method(senderSignalIndex());
    QDBusMessage message = QDBusMessage::createSignal(itemPath, itemInterface, QString::fromLatin1(signal.name()));
    message << status;
    m_connection.send(message);
}

QString StatusNotifierClicks::introspect(const QString &) const
{
    // m_item is a QPointer and turns null once Qt deletes the adaptor, which can happen while this
    // object is still registered.
    if (!m_item)
        return {};
    // The interface's description as Qt's adaptor gives it (moc writes it from the adaptor's declarations).
    const QMetaObject *meta = m_item->metaObject();
    const int info = meta->indexOfClassInfo("D-Bus Introspection");
    return info >= 0 ? QString::fromUtf8(meta->classInfo(info).value()) : QString();
}

bool StatusNotifierClicks::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (!m_item)
        return false;
    if (message.interface() == propertiesInterface)
        return answerProperties(message, connection);
    if (message.interface() == introspectableInterface && message.member() == u"Introspect") {
        connection.send(message.createReply(QStringLiteral("<node>%1</node>").arg(introspect(message.path()))));
        return true;
    }
    // D-Bus lets a caller leave the interface out; such a call is taken as meant for the item.
    if (!message.interface().isEmpty() && message.interface() != itemInterface)
        return false;
    // Stored before the call goes on, since code that the slot sets off runs inside the invoke
    // below and may already ask for lastClick().
    if (isClickWithPosition(message))
        m_lastClick = QPoint(message.arguments().at(0).toInt(), message.arguments().at(1).toInt());

    // The call goes on to Qt's item with its arguments as the host sent them.
    const QMetaObject *meta = m_item->metaObject();
    int index = -1;
    // The first slot with the same name and number of arguments is taken; types are checked only
    // by the conversion that follows.
    for (int i = QDBusAbstractAdaptor::staticMetaObject.methodCount(); i < meta->methodCount() && index < 0; ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Slot && QLatin1String(method.name()) == message.member() &&
            method.parameterCount() == message.arguments().size())
            index = i;
    }
    if (index < 0)
        return false;
    const QMetaMethod method = meta->method(index);
    QList<QVariant> arguments = message.arguments();
    QGenericArgument passed[2];
    // invoke() needs the exact parameter types, so each value is converted in place. The entries
    // of passed point into arguments, which must stay unchanged until the slot has run; entries
    // left unfilled count as absent.
    for (int i = 0; i < arguments.size() && i < 2; ++i) {
        if (!arguments[i].convert(QMetaType(method.parameterType(i))))
            return false;
        passed[i] = QGenericArgument(method.parameterMetaType(i).name(), arguments[i].constData());
    }
    if (arguments.size() > 2 || !method.invoke(m_item, Qt::DirectConnection, passed[0], passed[1]))
        return false;
    if (message.isReplyRequired())
        connection.send(message.createReply());
    return true;
}

// Reads m_item without a check, relying on handleMessage to have made it.
bool StatusNotifierClicks::answerProperties(const QDBusMessage &message, const QDBusConnection &connection) const
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.isEmpty() || arguments.constFirst().toString() != itemInterface)
        return false;
    const QMetaObject *meta = m_item->metaObject();
    if (message.member() == u"GetAll" && arguments.size() == 1) {
        QVariantMap properties;
        for (int i = QDBusAbstractAdaptor::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
            properties.insert(QString::fromLatin1(meta->property(i).name()), meta->property(i).read(m_item));
        connection.send(message.createReply(properties));
        return true;
    }
    if (message.member() == u"Get" && arguments.size() == 2) {
        const int index = meta->indexOfProperty(arguments.at(1).toString().toLatin1().constData());
        // One comparison covers two cases: an unknown name gives -1, and objectName, inherited
        // from QObject, gives an index below the base class's count.
        if (index < QDBusAbstractAdaptor::staticMetaObject.propertyCount()) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                                     QStringLiteral("No such property")));
            return true;
        }
        // Get has to return a D-Bus variant; without the QDBusVariant wrapper the bare value would
        // go out with its own type.
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(meta->property(index).read(m_item)))));
        return true;
    }
    // An error reply is an answer too, hence true: false would report the call as unhandled.
    if (message.member() == u"Set") {
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                                 QStringLiteral("The item's properties are read only")));
        return true;
    }
    return false;
}
