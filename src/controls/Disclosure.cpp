// SPDX-License-Identifier: GPL-3.0-or-later
#include "Disclosure.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Presents items that carry the attached Disclosure object to assistive tools as expandable
// buttons. The first attachment installs a factory; when Qt asks for an item's interface, the
// factory looks for the attached object and builds an interface only if there is one. That
// interface reads the item afresh on each query, while setExpanded() stores the flag and reports
// the change. A press goes the other way, from the tool to the item's clicked signal.
class DisclosureAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit DisclosureAccessible(QQuickItem *item)
        : QAccessibleObject(item)
        , m_item(item)
    {}

    QWindow *window() const override { return m_item ? m_item->window() : nullptr; }

    QRect rect() const override
    {
        if (!m_item || !m_item->window())
            return {};
        // The item's own bounds are taken through its transforms into the scene first, then moved
        // by the window's place on the screen.
        const QRectF scene = m_item->mapRectToScene(QRectF(0, 0, m_item->width(), m_item->height()));
        return QRect(m_item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    QAccessible::Role role() const override { return QAccessible::Button; }

    QString text(QAccessible::Text type) const override
    {
        if (!m_item)
            return {};
        if (type == QAccessible::Name)
            return attached("Accessible.name").toString();
        if (type == QAccessible::Description)
            return attached("Accessible.description").toString();
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!m_item)
            return state;
        state.focusable = m_item->activeFocusOnTab();
        state.focused = m_item->hasActiveFocus();
        state.invisible = !m_item->isVisible();
        state.disabled = !m_item->isEnabled();
        state.expandable = true;
        // The attached object can be missing, in which case the item counts as collapsed.
        const bool expanded = Disclosure::of(m_item) && Disclosure::of(m_item)->expanded();
        state.expanded = expanded;
        state.collapsed = !expanded;
        return state;
    }

    // The item's place among the accessible items: the nearest ancestor whose interface lists it.
    QAccessibleInterface *parent() const override
    {
        if (!m_item)
            return nullptr;
        for (QQuickItem *up = m_item->parentItem(); up; up = up->parentItem()) {
            QAccessibleInterface *candidate = QAccessible::queryAccessibleInterface(up);
            if (candidate && candidate->indexOfChild(this) >= 0)
                return candidate;
        }
        // Without an ancestor that lists the item, the window's interface stands in as parent.
        return m_item->window() ? QAccessible::queryAccessibleInterface(m_item->window()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes, the void pointer has to point at the action
        // part, not at the start of the object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // The signal is called by name, so the item may be of any type that has a clicked signal
        // without parameters.
        if (m_item && name == pressAction())
            QMetaObject::invokeMethod(m_item, "clicked");
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QVariant attached(const char *name) const
    {
        // The item's QML context is what lets the "Accessible." prefix be resolved to the attached
        // type.
        return QQmlProperty(m_item, QLatin1String(name), qmlContext(m_item)).read();
    }

    // Turns null when the item is destroyed, since an interface may still be queried after that;
    // hence the null checks in the methods above.
    QPointer<QQuickItem> m_item;
};

QAccessibleInterface *disclosureFactory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    // Null tells Qt that this factory does not handle the object, so that it goes on to others.
    return item && Disclosure::of(item) ? new DisclosureAccessible(item) : nullptr;
}

} // namespace

Disclosure::Disclosure(QObject *parent)
    : QObject(parent)
{}

Disclosure *Disclosure::qmlAttachedProperties(QObject *object)
{
    // Interfaces are made when first asked for: the factory has to be in place before the first item
    // with a disclosure is.
    static const bool installed = (QAccessible::installFactory(disclosureFactory), true);
    Q_UNUSED(installed);
    return new Disclosure(object);
}

Disclosure *Disclosure::of(QObject *object)
{
    // The false keeps the lookup from creating the object; otherwise the factory's question alone
    // would turn every item it is asked about into a disclosure.
    return qobject_cast<Disclosure *>(qmlAttachedPropertiesObject<Disclosure>(object, false));
}

void Disclosure::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    emit expandedChanged();
    if (auto *item = qobject_cast<QQuickItem *>(parent())) {
        // These flags name what has changed, not the new values: both flip together, and tools
        // read the new ones through state(). So m_expanded has to be set before the event is sent.
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    }
}
