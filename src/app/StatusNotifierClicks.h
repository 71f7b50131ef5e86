// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QPoint>
#include <QPointer>

#include <optional>

// Where a StatusNotifierItem host says the icon was clicked. A host passes the position with Activate(x, y) and
// ContextMenu(x, y), and QSystemTrayIcon drops it; on Wayland nothing else tells the program where its icon is
// (the pointer's position is known only over the program's own windows). This takes the place of Qt's object on
// the bus at the item's path: every call and property read goes on to Qt's item unchanged, its signals go out as
// before, and the position of each click is kept.
//
// It leans on how Qt's tray works inside (the item's bus connection is named "org.kde.StatusNotifierItem-PID-N"
// and holds the item at /StatusNotifierItem): where a Qt works otherwise, takeOver() finds nothing and the
// program learns no position, as before.
class StatusNotifierClicks : public QDBusVirtualObject {
    Q_OBJECT
public:
    using QDBusVirtualObject::QDBusVirtualObject;

    // Takes over the item that QSystemTrayIcon::show() registered; false when there is none to take over.
    bool takeOver();
    // The position of the host's last Activate or ContextMenu, in the desktop's coordinates.
    std::optional<QPoint> lastClick() const { return m_lastClick; }

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    Q_SLOT void relaySignal();
    Q_SLOT void relayStatus(const QString &status);
    void relayQtSignals();
    bool answerProperties(const QDBusMessage &message, const QDBusConnection &connection) const;

    QDBusConnection m_connection{QString()};
    // Qt's adaptor of the item's interface: the real item.
    QPointer<QObject> m_item;
    std::optional<QPoint> m_lastClick;
};
