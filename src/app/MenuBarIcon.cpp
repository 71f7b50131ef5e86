// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuBarIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr qreal side = 18.0;
constexpr qreal linkInset = 3.1;
constexpr qreal lineWidth = 1.1;
constexpr qreal dashLength = 0.1;
constexpr qreal gapLength = 1.75;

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

QList<QLineF> links()
{
    return {link(top.centre, bottomLeft.centre), link(bottomLeft.centre, bottomRight.centre),
            link(bottomRight.centre, top.centre)};
}

void fillNode(QPainter &painter, const Node &node)
{
    painter.drawEllipse(
        QRectF(node.centre.x() - node.radius, node.centre.y() - node.radius, 2 * node.radius, 2 * node.radius));
}

// Draws the glyph in its own colour at any size: trays ask for many sizes (an XEmbed tray its slot at the
// screen's pixel ratio, a StatusNotifierItem host a set of pixmaps), and each is drawn sharp.
class GlyphEngine : public QIconEngine {
public:
    GlyphEngine(bool dirty, const QColor &color, const QString &themeName)
        : m_dirty(dirty)
        , m_color(color)
        , m_themeName(themeName)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        const int extent = std::min(rect.width(), rect.height());
        if (extent <= 0)
            return;
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage image = MenuBarIcon::render(m_dirty, extent * ratio / side, m_color);
        image.setDevicePixelRatio(ratio);
        const QRectF target(rect.x() + (rect.width() - extent) / 2.0, rect.y() + (rect.height() - extent) / 2.0, extent,
                            extent);
        painter->drawImage(target, image);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels already.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        const int extent = std::min(size.width(), size.height());
        if (extent <= 0)
            return {};
        QImage image = MenuBarIcon::render(m_dirty, extent / side, m_color);
        image.setDevicePixelRatio(scale);
        return QPixmap::fromImage(image);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int extent = std::min(size.width(), size.height());
        return {extent, extent};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}};
    }

    QString iconName() override { return m_themeName; }
    QString key() const override { return QStringLiteral("VandrellGlyph"); }
    QIconEngine *clone() const override { return new GlyphEngine(m_dirty, m_color, m_themeName); }

private:
    bool m_dirty;
    QColor m_color;
    QString m_themeName;
};

QString number(qreal value)
{
    return QString::number(value, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// Points in the glyph's coordinates (origin bottom left) as SVG coordinates (origin top left).
QPointF svgPoint(QPointF point)
{
    return {point.x(), side - point.y()};
}

QString svgCircle(const Node &node)
{
    const QPointF centre = svgPoint(node.centre);
    return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\"/>")
        .arg(number(centre.x()), number(centre.y()), number(node.radius));
}

// The dots of one link as the pen draws them: dashes of dashLength every dashLength + gapLength from the
// link's start, each widened by its round caps into a rounded rectangle lineWidth across.
QString svgDots(const QLineF &segment)
{
    const QLineF line(svgPoint(segment.p1()), svgPoint(segment.p2()));
    const qreal length = line.length();
    const qreal angle = std::atan2(line.dy(), line.dx()) * 180.0 / M_PI;
    const QPointF direction = (line.p2() - line.p1()) / length;
    QString dots;
    for (qreal start = 0; start < length; start += dashLength + gapLength) {
        const qreal dash = std::min(dashLength, length - start);
        const QPointF from = line.p1() + direction * start;
        dots += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                               "transform=\"rotate(%6 %7 %8)\"/>")
                    .arg(number(from.x() - lineWidth / 2), number(from.y() - lineWidth / 2), number(dash + lineWidth),
                         number(lineWidth), number(lineWidth / 2), number(angle), number(from.x()), number(from.y()));
    }
    return dots;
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

    QPainterPath path;
    for (const QLineF &segment : links()) {
        path.moveTo(segment.p1());
        path.lineTo(segment.p2());
    }
    QPen pen(color, lineWidth, Qt::CustomDashLine, Qt::RoundCap);
    // Qt measures dash patterns in line widths: a 0.1-point dash and a 1.75-point gap. With round caps
    // each dash becomes a dot about one line width across.
    pen.setDashPattern({dashLength / lineWidth, gapLength / lineWidth});
    pen.setDashOffset(0);
    painter.strokePath(path, pen);

    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    fillNode(painter, top);
    fillNode(painter, bottomLeft);
    fillNode(painter, bottomRight);
    if (dirty)
        fillNode(painter, dirtyDot);
    return image;
}

QIcon icon(bool dirty, const QColor &color, const QString &themeName)
{
    return QIcon(new GlyphEngine(dirty, color, themeName));
}

QByteArray symbolicSvg(bool dirty)
{
    QString shapes;
    for (const QLineF &segment : links())
        shapes += svgDots(segment);
    for (const Node &node : {top, bottomLeft, bottomRight})
        shapes += svgCircle(node);
    if (dirty)
        shapes += svgCircle(dirtyDot);
    // Desktops recolour symbolic icons in one of two ways: by filling every shape with the bar's
    // foreground, or by rewriting the colour of the ColorScheme-Text class in the current-color-scheme
    // style sheet. Every shape carries that class and fills with its colour, so both reach the whole glyph.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"18\" height=\"18\" "
                          "viewBox=\"0 0 18 18\">\n"
                          "<style id=\"current-color-scheme\" type=\"text/css\">"
                          ".ColorScheme-Text { color:#bebebe; }</style>\n"
                          "<g class=\"ColorScheme-Text\" fill=\"currentColor\" style=\"fill:currentColor\">%1</g>\n"
                          "</svg>\n")
        .arg(shapes)
        .toUtf8();
}

} // namespace MenuBarIcon
