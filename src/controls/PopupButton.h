// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Marks an item drawn as a button that opens a menu, which Qt Quick's Accessible attached type cannot
// present as such: assistive tools see a menu button with the item's Accessible.name, its focus,
// visibility and enabled states, the has-popup state, and a press action that calls the item's
// accessiblePressAction() function.
//
//     PopupButton.opensMenu: true
class PopupButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PopupButton is an attached property.")
    QML_ATTACHED(PopupButton)
    Q_PROPERTY(bool opensMenu MEMBER m_opensMenu NOTIFY opensMenuChanged)
public:
    explicit PopupButton(QObject *parent = nullptr);

    static PopupButton *qmlAttachedProperties(QObject *object);
    // The marker of `object`, or null when it has none.
    static PopupButton *of(QObject *object);

    bool opensMenu() const { return m_opensMenu; }
    Q_SIGNAL void opensMenuChanged();

private:
    bool m_opensMenu = false;
};
