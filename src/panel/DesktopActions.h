// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The header menu's hand-offs to the desktop. Neither waits for the program it starts nor reports a failure.
class DesktopActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Opens /etc/hosts in the user's default text editor.
    Q_INVOKABLE void openHostsInEditor() const;
    // Creates the folder with its parents when missing, then shows it in the file manager.
    Q_INVOKABLE void revealFolder(const QString &folder) const;
};
