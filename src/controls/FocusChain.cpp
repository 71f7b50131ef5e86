// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusChain.h"

#include <QKeyEvent>

// Keeps the stops as guarded pointers and watches each existing one through an event filter. A Tab
// or Shift+Tab press on the focused stop asks stopAfter for a target, moves the focus there and
// swallows the key. Other events, and presses that find no target, go on to the default handling.
// Visibility and enabled state are looked up at each press, so changes to them need no new list.
QVariantList FocusChain::items() const
{
    QVariantList items;
    items.reserve(m_items.size());
    for (const QPointer<QQuickItem> &item : m_items)
        items.append(QVariant::fromValue(item.data()));
    return items;
}

void FocusChain::setItems(const QVariantList &items)
{
    QList<QPointer<QQuickItem>> stops;
    stops.reserve(items.size());
    // A value that is no item becomes a null entry, which keeps its place but is passed over.
    for (const QVariant &item : items)
        stops.append(qobject_cast<QQuickItem *>(item.value<QObject *>()));
    if (stops == m_items)
        return;
    // Old filters come off before new ones go on; the other way round, an item in both lists would
    // end up without one.
    for (const QPointer<QQuickItem> &item : std::as_const(m_items)) {
        if (item)
            item->removeEventFilter(this);
    }
    m_items = stops;
    for (const QPointer<QQuickItem> &item : std::as_const(m_items)) {
        if (item)
            item->installEventFilter(this);
    }
    emit itemsChanged();
}

bool FocusChain::isStop(const QQuickItem *item)
{
    return item && item->isVisible() && item->isEnabled();
}

QQuickItem *FocusChain::stopAfter(QQuickItem *from, bool forward) const
{
    const qsizetype count = m_items.size();
    const qsizetype start = m_items.indexOf(from);
    if (start < 0)
        return nullptr;
    // Steps 1 to count - 1 visit each other position once. With four stops, forward from 3 gives
    // 0, and backward from 0 gives (0 - 1 + 4) % 4 = 3; adding count keeps the remainder from
    // going negative.
    for (qsizetype step = 1; step < count; ++step) {
        const qsizetype at = forward ? (start + step) % count : (start - step + count) % count;
        QQuickItem *item = m_items.at(at);
        // The list may name an item twice, so `from` can turn up again at another position.
        if (item != from && isStop(item))
            return item;
    }
    return nullptr;
}

bool FocusChain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool tab = key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier;
    // Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift, so both are accepted.
    const bool backtab = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier);
    if (!tab && !backtab)
        return QObject::eventFilter(watched, event);
    auto *from = qobject_cast<QQuickItem *>(watched);
    if (!from || !from->hasActiveFocus())
        return QObject::eventFilter(watched, event);
    QQuickItem *to = stopAfter(from, tab);
    if (!to)
        return QObject::eventFilter(watched, event);
    to->forceActiveFocus(tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Consuming the key keeps Qt Quick from moving the focus a second time.
    return true;
}
