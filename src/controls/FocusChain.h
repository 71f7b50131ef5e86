// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The Tab order of a view, written once as an ordered list of its stops: Tab moves the keyboard focus from
// a stop to the next one that is shown and enabled, Shift+Tab to the one before, and both wrap around.
// Stops may be null (a control that is not there now) and change while the view lives; a new control of
// the view becomes a stop by taking its place in the list.
class FocusChain : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The stops in order; null or anything but an item is no stop.
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
public:
    using QObject::QObject;

    QVariantList items() const;
    void setItems(const QVariantList &items);
    Q_SIGNAL void itemsChanged();

    // Whether `item` is a stop now: there, shown and enabled.
    Q_INVOKABLE static bool isStop(const QQuickItem *item);
    // The stop that Tab (forward) or Shift+Tab leads to from `from`; null when there is no other stop.
    Q_INVOKABLE QQuickItem *stopAfter(QQuickItem *from, bool forward) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QQuickItem>> m_items;
};
