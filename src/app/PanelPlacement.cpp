// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelPlacement.h"

#include <algorithm>
#include <array>
#include <utility>

namespace PanelPlacement {

namespace {

// Top and bottom count as nearer by up to a tray's thickness: an icon in a corner belongs to a horizontal
// bar, which most trays are.
constexpr int horizontalBarBias = 48;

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

} // namespace PanelPlacement
