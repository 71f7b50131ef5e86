// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleObject>
#include <QPointer>
#include <QQuickItem>

// A Qt Quick item presented to assistive tools as a button of a given role, for what Qt Quick's
// Accessible attached type cannot say: the item's Accessible.name and description, its focus,
// visibility and enabled states and a press action. Subclasses add their states and what a press does.
class ButtonAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    ButtonAccessible(QQuickItem *item, QAccessible::Role role);

    QWindow *window() const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return m_role; }
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

protected:
    virtual void addStates(QAccessible::State &state) const = 0;
    virtual void press() = 0;
    QQuickItem *item() const { return m_item; }

private:
    QVariant attached(const char *name) const;

    QPointer<QQuickItem> m_item;
    QAccessible::Role m_role;
};
