// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppIcon.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>

#include <array>

namespace {

// The same teal and green as the panel's light palette.
const QColor tileTeal(0x30, 0xb0, 0xc7);
const QColor tileGreen(0x34, 0xc7, 0x59);

// Node centres as fractions of the side, and their radius.
const std::array<QPointF, 3> nodes{QPointF(0.30, 0.33), QPointF(0.71, 0.43), QPointF(0.41, 0.72)};
constexpr qreal nodeRadius = 0.085;

// Lengths are fractions of the side, so the tile keeps its shape at each size.
void drawTile(QPainter &painter, qreal side)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, side, side), side * 0.225, side * 0.225);
    QLinearGradient fill(0, 0, side, side);
    fill.setColorAt(0, tileTeal);
    fill.setColorAt(1, tileGreen);
    painter.fillPath(tile, fill);

    // A white sheen over the colours, strongest at the top edge and gone at 55% of the height.
    QLinearGradient sheen(0, 0, 0, side);
    sheen.setColorAt(0, QColor(255, 255, 255, 46));
    sheen.setColorAt(0.55, QColor(255, 255, 255, 0));
    painter.fillPath(tile, sheen);
}

void drawLinks(QPainter &painter, qreal side)
{
    QPen dots(QColor(255, 255, 255, 220));
    dots.setWidthF(side * 0.05);
    dots.setCapStyle(Qt::RoundCap);
    // Zero-length dashes with round caps draw round dots; the gap is in pen widths.
    dots.setDashPattern({0.01, 1.7});
    painter.setPen(dots);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The modulo closes the triangle: 0 to 1, 1 to 2, 2 to 0.
        QLineF link(nodes[i] * side, nodes[(i + 1) % nodes.size()] * side);
        // Measured from the node's centre: at side 256 it is 0.135 * 256, about 35 pixels, of
        // which the node covers 22.
        const qreal inset = side * (nodeRadius + 0.05);
        // unitVector() keeps the start point, so subtracting it leaves a bare direction of length
        // one.
        const QPointF step = link.unitVector().p2() - link.unitVector().p1();
        painter.drawLine(QLineF(link.p1() + step * inset, link.p2() - step * inset));
    }
}

void drawNodes(QPainter &painter, qreal side)
{
    // Clears the dotted pen left by drawLinks, which would otherwise outline the nodes.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const QPointF &node : nodes)
        painter.drawEllipse(node * side, side * nodeRadius, side * nodeRadius);
}

} // namespace

namespace AppIcon {

QImage image(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the corners outside the tile are not painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawTile(painter, side);
    drawLinks(painter, side);
    drawNodes(painter, side);
    return image;
}

QIcon icon()
{
    QIcon icon;
    // Each size is drawn afresh instead of scaled. QPixmap needs a running QGuiApplication, which
    // image() does not.
    for (int side : {16, 22, 24, 32, 48, 60, 64, 90, 128, 256})
        icon.addPixmap(QPixmap::fromImage(image(side)));
    return icon;
}

} // namespace AppIcon
