// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the panel's texts write differently on each desktop: the shortcut modifier (Command on macOS, Ctrl
// elsewhere) and the name of the file manager.
class DesktopConventions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString commandKeyPrefix READ commandKeyPrefix CONSTANT)
    Q_PROPERTY(bool fileManagerIsFinder READ fileManagerIsFinder CONSTANT)
public:
    using QObject::QObject;

    // "⌘" on macOS, "Ctrl+" elsewhere: written before a key, as in "Ctrl+↩".
    QString commandKeyPrefix() const;
    bool fileManagerIsFinder() const;
};
