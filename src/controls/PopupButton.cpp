// SPDX-License-Identifier: GPL-3.0-or-later
#include "PopupButton.h"

#include "ButtonAccessible.h"

#include <QAccessible>
#include <QQuickItem>

namespace {

// Presents items carrying the PopupButton marker to assistive tools as menu buttons. Attaching the
// first marker installs the factory; the interface it makes reads opensMenu from the marker at
// each query and forwards a press to the item's QML function.
class PopupButtonAccessible : public ButtonAccessible {
public:
    explicit PopupButtonAccessible(QQuickItem *item)
        : ButtonAccessible(item, QAccessible::ButtonMenu)
    {}

protected:
    void addStates(QAccessible::State &state) const override
    {
        state.hasPopup = PopupButton::of(item()) && PopupButton::of(item())->opensMenu();
    }
    void press() override { QMetaObject::invokeMethod(item(), "accessiblePressAction"); }
};

QAccessibleInterface *popupButtonFactory(const QString &, QObject *object)
{
    // Null for an object without a marker leaves it to Qt's other factories.
    auto *item = qobject_cast<QQuickItem *>(object);
    return item && PopupButton::of(item) ? new PopupButtonAccessible(item) : nullptr;
}

} // namespace

PopupButton::PopupButton(QObject *parent)
    : QObject(parent)
{}

PopupButton *PopupButton::qmlAttachedProperties(QObject *object)
{
    // Interfaces are made when first asked for: the factory has to be in place before the first marked
    // item is.
    static const bool installed = (QAccessible::installFactory(popupButtonFactory), true);
    Q_UNUSED(installed);
    return new PopupButton(object);
}

PopupButton *PopupButton::of(QObject *object)
{
    // False keeps the lookup from creating a marker, or the factory would take every item it is
    // asked about for a menu button.
    return qobject_cast<PopupButton *>(qmlAttachedPropertiesObject<PopupButton>(object, false));
}
