// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Tells assistive tools that an alert has appeared, so that they read it out at once.
class AccessibleAlert : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Sends the alert event for `item`, which carries the alert role and the text to read.
    Q_INVOKABLE void announce(QQuickItem *item) const;
};
