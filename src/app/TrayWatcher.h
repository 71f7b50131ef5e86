// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusServiceWatcher>
#include <QObject>

// Whether a tray is there to hold the icon, and when one turns up: a StatusNotifierItem host behind the
// StatusNotifierWatcher on the session bus, or an XEmbed tray on the X display. Trays often start after
// the programs of a session (at login, Xfce's tray appears seconds after its panel).
//
// Nothing here waits for the bus: the watcher is asked without blocking, at the start and each time it or
// a host comes or goes, and its last answer is kept.
class TrayWatcher : public QObject {
    Q_OBJECT
public:
    explicit TrayWatcher(QObject *parent = nullptr);

    // Whether the bus has answered the first question (at once where there is no session bus).
    bool hasAnswered() const { return m_answered; }
    // As last heard: a StatusNotifierWatcher is on the session bus and a host has registered with it.
    bool statusNotifierHostPresent() const { return m_hostPresent; }
    bool xembedTrayPresent() const;
    bool trayPresent() const { return statusNotifierHostPresent() || xembedTrayPresent(); }

    // The first answer has come.
    Q_SIGNAL void answered();
    // A tray may have come or gone (or its colours changed); read the present state again.
    Q_SIGNAL void changed();

private:
    // Called by name from the bus's signals.
    Q_SLOT void ask();
    void take(bool hostPresent);

    QDBusServiceWatcher m_watcherName;
    // Only the answer to the latest question counts: it was asked after everything announced before it.
    quint64 m_questions = 0;
    bool m_hostPresent = false;
    bool m_answered = false;
};
