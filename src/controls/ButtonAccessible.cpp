// SPDX-License-Identifier: GPL-3.0-or-later
#include "ButtonAccessible.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>

// Answers accessibility queries live from the Qt Quick item, keeping only a guarded pointer and
// the role. An interface can outlive its item, so the methods test the pointer first and give an
// empty or null answer once the item is gone. Name and description are read through the item's
// attached QML properties, while a requested action reaches the subclass's press only if its name
// matches.
ButtonAccessible::ButtonAccessible(QQuickItem *item, QAccessible::Role role)
    : QAccessibleObject(item)
    , m_item(item)
    , m_role(role)
{}

QWindow *ButtonAccessible::window() const
{
    return m_item ? m_item->window() : nullptr;
}

QRect ButtonAccessible::rect() const
{
    if (!m_item || !m_item->window())
        return {};
    // The item's rectangle goes to scene coordinates, then its corner to the screen: an unscaled
    // 80x24 item at (10, 20) in a window at (100, 50) gives (110, 70), 80x24.
    const QRectF scene = m_item->mapRectToScene(QRectF(0, 0, m_item->width(), m_item->height()));
    return QRect(m_item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

QString ButtonAccessible::text(QAccessible::Text type) const
{
    if (!m_item)
        return {};
    if (type == QAccessible::Name)
        return attached("Accessible.name").toString();
    if (type == QAccessible::Description)
        return attached("Accessible.description").toString();
    return {};
}

QAccessible::State ButtonAccessible::state() const
{
    QAccessible::State state;
    if (!m_item)
        return state;
    state.focusable = m_item->activeFocusOnTab();
    state.focused = m_item->hasActiveFocus();
    state.invisible = !m_item->isVisible();
    state.disabled = !m_item->isEnabled();
    // Called last, so a subclass sees the common states and can still change them.
    addStates(state);
    return state;
}

// The item's place among the accessible items: the nearest ancestor whose interface lists it.
QAccessibleInterface *ButtonAccessible::parent() const
{
    if (!m_item)
        return nullptr;
    for (QQuickItem *up = m_item->parentItem(); up; up = up->parentItem()) {
        QAccessibleInterface *candidate = QAccessible::queryAccessibleInterface(up);
        if (candidate && candidate->indexOfChild(this) >= 0)
            return candidate;
    }
    // Reached when no ancestor's interface lists this one; the window then stands in as parent.
    return m_item->window() ? QAccessible::queryAccessibleInterface(m_item->window()) : nullptr;
}

void *ButtonAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the action interface is the second base, at another address than the
    // object's start, and a void pointer cannot be adjusted later.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
}

void ButtonAccessible::doAction(const QString &name)
{
    if (m_item && name == pressAction())
        press();
}

QVariant ButtonAccessible::attached(const char *name) const
{
    // The item's QML context is needed to resolve the "Accessible" type in the name. Callers check
    // m_item beforehand.
    return QQmlProperty(m_item, QLatin1String(name), qmlContext(m_item)).read();
}
