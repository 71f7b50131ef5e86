// SPDX-License-Identifier: GPL-3.0-or-later
#include "Disclosure.h"

#include "AtSpiStateEvent.h"
#include "ButtonAccessible.h"

#include <QAccessible>
#include <QQuickItem>

namespace {

class DisclosureAccessible : public ButtonAccessible {
public:
    explicit DisclosureAccessible(QQuickItem *item)
        : ButtonAccessible(item, QAccessible::Button)
    {}

protected:
    void addStates(QAccessible::State &state) const override
    {
        state.expandable = true;
        const bool expanded = Disclosure::of(item()) && Disclosure::of(item())->expanded();
        state.expanded = expanded;
        state.collapsed = !expanded;
    }
    void press() override { QMetaObject::invokeMethod(item(), "clicked"); }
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
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
        // Qt's AT-SPI bridge passes on no change of the expanded state: it is sent here.
        if (QAccessible::isActive())
            AtSpiStateEvent::send(QAccessible::queryAccessibleInterface(item), "expanded", m_expanded);
    }
}
