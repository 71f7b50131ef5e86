// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Marks a button that shows and hides a section, so that assistive tools learn whether it is expanded,
// which Qt Quick's Accessible attached type cannot say. Such an item is presented by an accessible
// interface built on Qt's public accessibility classes: a button with the item's Accessible.name, its
// focus, visibility and enabled states, expandable and expanded or collapsed, and a press action that
// emits the item's clicked signal.
//
//     Disclosure.expanded: root.expanded
class Disclosure : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Disclosure is an attached property.")
    QML_ATTACHED(Disclosure)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
public:
    explicit Disclosure(QObject *parent = nullptr);

    static Disclosure *qmlAttachedProperties(QObject *object);
    // The disclosure of `object`, or null when it has none.
    static Disclosure *of(QObject *object);

    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    Q_SIGNAL void expandedChanged();

private:
    bool m_expanded = false;
};
