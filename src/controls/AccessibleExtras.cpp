// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleExtras.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QtQuick/private/qaccessiblequickitem_p.h>

namespace {

// Qt Quick's own interface for an item, with the value text and the actions of its extras added.
class ExtendedItemAccessible : public QAccessibleQuickItem {
public:
    ExtendedItemAccessible(QQuickItem *item, AccessibleExtras *extras)
        : QAccessibleQuickItem(item)
        , m_extras(extras)
    {}

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value && m_extras)
            return m_extras->value();
        return QAccessibleQuickItem::text(type);
    }

    // Qt Quick leaves out that an item is disabled.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        if (!item()->isEnabled())
            state.disabled = true;
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleQuickItem::actionNames();
        if (m_extras)
            names += m_extras->actions();
        return names;
    }

    void doAction(const QString &name) override
    {
        if (m_extras && m_extras->actions().contains(name))
            emit m_extras->actionTriggered(name);
        else
            QAccessibleQuickItem::doAction(name);
    }

private:
    QPointer<AccessibleExtras> m_extras;
};

QAccessibleInterface *extendedItemFactory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    AccessibleExtras *extras = item ? AccessibleExtras::of(item) : nullptr;
    return extras ? new ExtendedItemAccessible(item, extras) : nullptr;
}

} // namespace

AccessibleExtras::AccessibleExtras(QObject *parent)
    : QObject(parent)
{}

AccessibleExtras *AccessibleExtras::qmlAttachedProperties(QObject *object)
{
    // Accessible interfaces are made when first asked for, so the factory only has to be in place before
    // the first item with extras is.
    static const bool installed = (QAccessible::installFactory(extendedItemFactory), true);
    Q_UNUSED(installed);
    return new AccessibleExtras(object);
}

AccessibleExtras *AccessibleExtras::of(QObject *object)
{
    return qobject_cast<AccessibleExtras *>(qmlAttachedPropertiesObject<AccessibleExtras>(object, false));
}

void AccessibleExtras::setValue(const QString &value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
    if (auto *item = qobject_cast<QQuickItem *>(parent())) {
        QAccessibleValueChangeEvent event(item, value);
        QAccessible::updateAccessibility(&event);
    }
}

void AccessibleExtras::setActions(const QStringList &actions)
{
    if (m_actions == actions)
        return;
    m_actions = actions;
    emit actionsChanged();
}
