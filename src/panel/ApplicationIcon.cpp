// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QQuickWindow>

// Each paint asks the program's window icon for a pixmap at the item's current size and the
// window's pixel ratio, so that it stays sharp on scaled screens.
ApplicationIcon::ApplicationIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ApplicationIcon::paint(QPainter *painter)
{
    const QRectF target = boundingRect();
    // An item that is in no window yet falls back to 1.0.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QPixmap pixmap = QGuiApplication::windowIcon().pixmap(target.size().toSize(), ratio);
    if (pixmap.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}
