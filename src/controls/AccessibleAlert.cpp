// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleAlert.h"

#include <QAccessible>
#include <QQuickItem>

// Raises Qt's alert accessibility event for the given item; a null item is ignored.
void AccessibleAlert::announce(QQuickItem *item) const
{
    if (!item)
        return;
    QAccessibleEvent event(item, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}
