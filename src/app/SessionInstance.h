// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QVariantMap>

// One program per user session: the first start holds the program's name on the session bus and answers
// org.freedesktop.Application's Activate there; a later start finds the name taken and asks the holder to
// open its panel instead of showing a second tray icon with staged edits of its own.
class SessionInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    enum class Claim {
        Held,          // this process holds the name
        HeldElsewhere, // a running program holds it
        NoBus,         // no session bus: the program runs on its own
    };

    explicit SessionInstance(QObject *parent = nullptr);

    Claim claim();
    // Asks the program holding the name to open its panel; false when it did not answer.
    static bool activateRunning();

    // Another start asked this one to open its panel.
    Q_SIGNAL void activated();

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData);
};
