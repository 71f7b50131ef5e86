// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostsStore.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The header menu's hand-offs to the desktop. Neither waits for the program it starts.
class DesktopActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Opens /etc/hosts in the user's default text editor. When the desktop has no program for it, the
    // store reports so in its lastError, which the error banner shows.
    Q_INVOKABLE void openHostsInEditor(HostsStore *store) const;
    // Creates the folder with its parents when missing, then shows it in the file manager.
    Q_INVOKABLE void revealFolder(const QString &folder) const;
};
