// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelPlacement.h"

#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace PanelPlacement {

namespace {

// Top and bottom count as nearer by up to a tray's thickness: an icon in a corner belongs to a horizontal
// bar, which most trays are.
constexpr int horizontalBarBias = 48;

// The shortest stretch of a reserved strip along a monitor's edge that counts as a bar on that monitor.
constexpr int minimumBarLength = 2;

// Keeps [position, position + length) inside [low + gap, high - gap) where it fits; where it does not,
// its start stays inside.
int keepInside(int position, int length, int low, int high)
{
    return std::max(low + gap, std::min(position, high - gap - length));
}

} // namespace

Edge trayEdge(const QRect &anchor, const QRect &screen, const QRect &available)
{
    const QPoint centre = anchor.center();
    // Each edge with the anchor's distance from it and whether the anchor lies in its reserved strip.
    struct Candidate {
        Edge edge;
        int distance;
        bool inStrip;
    };
    const std::array<Candidate, 4> candidates{{
        {Edge::Top, centre.y() - screen.top() - horizontalBarBias, centre.y() < available.top()},
        {Edge::Bottom, screen.bottom() - centre.y() - horizontalBarBias, centre.y() > available.bottom()},
        {Edge::Left, centre.x() - screen.left(), centre.x() < available.left()},
        {Edge::Right, screen.right() - centre.x(), centre.x() > available.right()},
    }};
    const bool anyStrip =
        std::any_of(candidates.begin(), candidates.end(), [](const Candidate &c) { return c.inStrip; });
    const Candidate *best = nullptr;
    for (const Candidate &candidate : candidates) {
        if (anyStrip && !candidate.inStrip)
            continue;
        if (!best || candidate.distance < best->distance)
            best = &candidate;
    }
    return best->edge;
}

QRect place(const QRect &anchor, const QRect &screen, const QRect &available, const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    int x = 0;
    int y = 0;
    const Edge edge = trayEdge(anchor, screen, available);
    switch (edge) {
    case Edge::Top:
        x = anchor.left() + (anchor.width() - w) / 2;
        y = anchor.bottom() + 1 + gap;
        break;
    case Edge::Bottom:
        x = anchor.left() + (anchor.width() - w) / 2;
        y = anchor.top() - gap - h;
        break;
    case Edge::Left:
    case Edge::Right: {
        x = edge == Edge::Left ? anchor.right() + 1 + gap : anchor.left() - gap - w;
        // Along a vertical tray the panel hangs down from an icon in the upper half of the screen and
        // stands up from one in the lower half.
        const bool upperHalf = anchor.center().y() < screen.center().y();
        y = upperHalf ? anchor.top() : anchor.bottom() + 1 - h;
        break;
    }
    }
    x = keepInside(x, w, available.left(), available.right() + 1);
    y = keepInside(y, h, available.top(), available.bottom() + 1);
    return {QPoint(x, y), size};
}

QRect freeArea(const QRect &monitor, const QList<DesktopPlatform::ReservedStrip> &strips)
{
    int left = monitor.left();
    int top = monitor.top();
    int right = monitor.right();
    int bottom = monitor.bottom();
    for (const DesktopPlatform::ReservedStrip &strip : strips) {
        const QRect onMonitor = strip.area.intersected(monitor);
        // i3bar ends its strip one pixel past its monitor, where no bar stands.
        const bool horizontal = strip.edge == Qt::TopEdge || strip.edge == Qt::BottomEdge;
        if ((horizontal ? onMonitor.width() : onMonitor.height()) < minimumBarLength)
            continue;
        switch (strip.edge) {
        case Qt::TopEdge:
            top = std::max(top, onMonitor.bottom() + 1);
            break;
        case Qt::BottomEdge:
            bottom = std::min(bottom, onMonitor.top() - 1);
            break;
        case Qt::LeftEdge:
            left = std::max(left, onMonitor.right() + 1);
            break;
        case Qt::RightEdge:
            right = std::min(right, onMonitor.left() - 1);
            break;
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect availableArea(const QScreen &screen)
{
    const std::optional<QList<DesktopPlatform::ReservedStrip>> strips = DesktopPlatform::reservedStrips();
    if (!strips)
        return screen.availableGeometry();
    // Qt keeps a screen's top left corner in device pixels and divides distances from it by the screen's
    // scale.
    const QRect logical = screen.geometry();
    const qreal scale = screen.devicePixelRatio();
    const QPoint origin = logical.topLeft();
    const QRect device(origin,
                       QSize(int(std::lround(logical.width() * scale)), int(std::lround(logical.height() * scale))));
    const QRect free = freeArea(device, *strips);
    // Rounded inwards, so that no logical pixel of the area lies on a bar.
    const auto inward = [&](int offset, bool start) {
        const qreal scaled = offset / scale;
        return int(start ? std::ceil(scaled) : std::floor(scaled));
    };
    const QPoint topLeft(origin.x() + inward(free.left() - origin.x(), true),
                         origin.y() + inward(free.top() - origin.y(), true));
    const QPoint bottomRight(origin.x() + inward(free.right() + 1 - origin.x(), false) - 1,
                             origin.y() + inward(free.bottom() + 1 - origin.y(), false) - 1);
    return QRect(topLeft, bottomRight).intersected(logical);
}

QRect keptInside(const QRect &rect, const QRect &area)
{
    const int x = std::max(area.left(), std::min(rect.left(), area.right() + 1 - rect.width()));
    const int y = std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - rect.height()));
    return {QPoint(x, y), rect.size()};
}

} // namespace PanelPlacement
