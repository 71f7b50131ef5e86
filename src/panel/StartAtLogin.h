// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class HostsStore;

// Whether the program starts when the user logs in, kept where the desktop's session looks for it: the
// user's XDG autostart entry, $XDG_CONFIG_HOME/autostart/org.vandrell.vandrell.desktop. Nothing is written
// until setActive is called. macOS starts programs at login through a login item of its Service Management
// framework instead, which this type does not make: there `available` is false and the menu has no item.
class StartAtLogin : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool available READ isAvailable CONSTANT)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
public:
    explicit StartAtLogin(QObject *parent = nullptr);

    static bool isAvailable();
    // The entry's path, under the configuration folder that XDG_CONFIG_HOME names at the time of the call.
    static QString entryPath();
    // The entry that starts `program`: a tray program, started a little after the session's panel where the
    // desktop has a setting for it, so that its tray is there when the program looks for one.
    static QByteArray entryText(const QString &program);

    // The entry exists and is not switched off (Hidden=true, or GNOME's X-GNOME-Autostart-enabled=false), as
    // read at construction or at the last reread.
    bool isActive() const { return m_active; }
    // Reads the entry again, which the desktop's own settings may have changed or removed.
    Q_INVOKABLE void reread();
    // Writes the entry for the installed program, or removes it. When that fails, `store` reports why in its
    // lastError and the state stays as the file shows it.
    Q_INVOKABLE void setActive(bool active, HostsStore *store);

    Q_SIGNAL void activeChanged();

private:
    void setFromFile(bool active);

    bool m_active = false;
};
