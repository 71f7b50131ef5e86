// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusServiceWatcher>
#include <QObject>

// Whether a tray is there to hold the icon, and when one turns up: a StatusNotifierItem host behind the
// StatusNotifierWatcher on the session bus, or an XEmbed tray on the X display. Trays often start after
// the programs of a session (at login, Xfce's tray appears seconds after its panel).
class TrayWatcher : public QObject {
    Q_OBJECT
public:
    explicit TrayWatcher(QObject *parent = nullptr);

    // A StatusNotifierWatcher is on the session bus and a host has registered with it.
    bool statusNotifierHostPresent() const;
    bool xembedTrayPresent() const;
    bool trayPresent() const { return statusNotifierHostPresent() || xembedTrayPresent(); }

    // A tray may have appeared (or its colours changed); read the present state again.
    Q_SIGNAL void changed();

private:
    QDBusServiceWatcher m_watcherName;
};
