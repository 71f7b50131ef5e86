// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The desktop's reduce-motion setting, followed from when it is first used. When it is on, the panel's animated
// changes happen at once.
class ReduceMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit ReduceMotion(QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    // Tests switch motion off and on; the program only reads the desktop's setting.
    void setEnabled(bool enabled);
    Q_SIGNAL void enabledChanged();

private:
    bool m_enabled = false;
};
