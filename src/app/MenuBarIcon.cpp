// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuBarIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScreen>

#include <cmath>

namespace {

constexpr qreal side = 18.0;
constexpr qreal linkInset = 3.1;

struct Node {
    QPointF centre;
    qreal radius;
};

constexpr Node top{{9.0, 13.8}, 2.4};
constexpr Node bottomLeft{{3.4, 4.9}, 1.9};
constexpr Node bottomRight{{14.6, 4.9}, 1.9};
constexpr Node dirtyDot{{16.2, 16.0}, 1.6};

// The segment between two node centres, cut back by linkInset at both ends.
QLineF link(QPointF from, QPointF to)
{
    const QPointF delta = to - from;
    const qreal length = std::hypot(delta.x(), delta.y());
    const QPointF step = delta * (linkInset / length);
    return {from + step, to - step};
}

void fillNode(QPainter &painter, const Node &node)
{
    painter.drawEllipse(
        QRectF(node.centre.x() - node.radius, node.centre.y() - node.radius, 2 * node.radius, 2 * node.radius));
}

QIcon make(bool dirty)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QColor color = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
    QIcon icon(QPixmap::fromImage(MenuBarIcon::render(dirty, ratio, color)));
#ifdef Q_OS_MACOS
    icon.setIsMask(true);
#endif
    return icon;
}

} // namespace

namespace MenuBarIcon {

QImage render(bool dirty, qreal devicePixelRatio, const QColor &color)
{
    const int pixels = int(std::lround(side * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Points with the origin at the bottom left and y growing upwards.
    painter.translate(0, side);
    painter.scale(1, -1);

    QPainterPath links;
    for (const QLineF segment : {link(top.centre, bottomLeft.centre), link(bottomLeft.centre, bottomRight.centre),
                                 link(bottomRight.centre, top.centre)}) {
        links.moveTo(segment.p1());
        links.lineTo(segment.p2());
    }
    constexpr qreal lineWidth = 1.1;
    QPen pen(color, lineWidth, Qt::CustomDashLine, Qt::RoundCap);
    // Qt measures dash patterns in line widths: a 0.1-point dash and a 1.75-point gap. With round caps
    // each dash becomes a dot about one line width across.
    pen.setDashPattern({0.1 / lineWidth, 1.75 / lineWidth});
    pen.setDashOffset(0);
    painter.strokePath(links, pen);

    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    fillNode(painter, top);
    fillNode(painter, bottomLeft);
    fillNode(painter, bottomRight);
    if (dirty)
        fillNode(painter, dirtyDot);
    return image;
}

const QIcon &normal()
{
    static const QIcon icon = make(false);
    return icon;
}

const QIcon &dirty()
{
    static const QIcon icon = make(true);
    return icon;
}

} // namespace MenuBarIcon
