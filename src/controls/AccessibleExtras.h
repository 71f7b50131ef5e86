// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>

// What assistive tools learn of an item beyond the Accessible attached object's name, description, role
// and states: a value text, and named actions of its own. An item using it is presented by an accessible
// interface that adds both; choosing an action emits actionTriggered.
//
//     AccessibleExtras.value: "on"
//     AccessibleExtras.actions: ["Remove"]
//     AccessibleExtras.onActionTriggered: (name) => ...
class AccessibleExtras : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AccessibleExtras is an attached property.")
    QML_ATTACHED(AccessibleExtras)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QStringList actions READ actions WRITE setActions NOTIFY actionsChanged)
public:
    explicit AccessibleExtras(QObject *parent = nullptr);

    static AccessibleExtras *qmlAttachedProperties(QObject *object);
    // The extras of `object`, or null when it has none.
    static AccessibleExtras *of(QObject *object);

    QString value() const { return m_value; }
    void setValue(const QString &value);
    Q_SIGNAL void valueChanged();
    QStringList actions() const { return m_actions; }
    void setActions(const QStringList &actions);
    Q_SIGNAL void actionsChanged();

    Q_SIGNAL void actionTriggered(const QString &name);

private:
    QString m_value;
    QStringList m_actions;
};
