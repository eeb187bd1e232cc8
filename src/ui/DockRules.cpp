/*
 * Geometry helpers for placing windows. ZoneAt sorts a point into corners, edges or the inside of
 * a size. CornerDrag resizes a rectangle by one dragged corner. The Keep, Place and Clip functions
 * shift or trim rectangles so they stay on a desktop or inside a view, or keep clear of other
 * rectangles. Only CornerDrag keeps state between calls.
 */
#include "DockRules.h"

#include <algorithm>
#include <climits>

// Corners win over edges and are tested in the order TopLeft, BottomRight, BottomLeft, TopRight;
// this order matters only when the size is under twice the edge.
DockZone ZoneAt(QPoint p, QSize size, int edge) {
    const bool left = p.x() < edge, right = p.x() >= size.width() - edge;
    const bool top = p.y() < edge, bottom = p.y() >= size.height() - edge;
    if (top && left) return DockZone::TopLeft;
    if (bottom && right) return DockZone::BottomRight;
    if (bottom && left) return DockZone::BottomLeft;
    if (top && right) return DockZone::TopRight;
    if (left || right || top || bottom) return DockZone::Edge;
    return DockZone::Inside;
}

QRect CornerDrag::step(QPoint at) {
    const int dx = at.x() - mouse.x(), dy = at.y() - mouse.y();
    // A corner moved at the left or top moves the group's origin with the mouse, so the
    // mouse keeps its place in the group's coordinates; at the right or bottom it moves on.
    switch (corner) {
    case DockZone::TopLeft:
        left += dx, top += dy;
        break;
    case DockZone::TopRight:
        top += dy, right += dx;
        mouse.setX(at.x());
        break;
    case DockZone::BottomLeft:
        left += dx, bottom += dy;
        mouse.setY(at.y());
        break;
    // Example: dragging from (100,50) to (110,55) adds 10 to right and 5 to bottom, and the mouse
    // is recorded as (110,55).
    case DockZone::BottomRight:
        right += dx, bottom += dy;
        mouse = at;
        break;
    default:
        break;
    }
    return QRect(left, top, right - left, bottom - top);
}

QRect KeepOnDesktop(QRect r, const QRect& desktop) {
    // farX and farY lie one past the right and bottom edges; a rectangle starting beyond them is
    // pulled back so that it ends there.
    const int farX = desktop.left() + desktop.width(), farY = desktop.top() + desktop.height();
    if (r.left() > farX) r.moveLeft(farX - r.width());
    if (r.top() > farY) r.moveTop(farY - r.height());
    // After the far side: a window wider than the desktop still shows its left edge.
    if (r.left() < desktop.left()) r.moveLeft(desktop.left());
    if (r.top() < desktop.top()) r.moveTop(desktop.top());
    return r;
}

// Right and bottom are fixed first, so a rectangle larger than the area ends with its top-left
// inside it.
QRect KeepWhollyInside(QRect r, const QRect& area) {
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    return r;
}

namespace {
bool clear(const QRect& r, const std::vector<QRect>& others) {
    return std::none_of(others.begin(), others.end(),
                        [&](const QRect& o) { return o.intersects(r); });
}
} // namespace

QRect PlaceDocked(const QRect& wanted, const QRect& view, const std::vector<QRect>& others) {
    // A dock site has no place left of or above its start.
    const QRect area(QPoint(std::max(0, view.left()), std::max(0, view.top())), view.bottomRight());
    const QRect fit = KeepWhollyInside(wanted, area);
    if (clear(fit, others)) return fit;
    // Beside or under each of the others, and along the view's edges.
    const int w = fit.width(), h = fit.height();
    // Candidates lie beside, above and below each other rectangle, both level with the wanted
    // place and aligned with that rectangle, plus spots along the area's left and top edges.
    std::vector<QPoint> tries;
    for (const QRect& o : others) {
        for (const int x : {o.right() + 1, o.left() - w})
            tries.insert(tries.end(), {QPoint(x, fit.top()), QPoint(x, o.top())});
        for (const int y : {o.bottom() + 1, o.top() - h})
            tries.insert(tries.end(), {QPoint(fit.left(), y), QPoint(o.left(), y)});
        tries.push_back({area.left(), o.bottom() + 1});
        tries.push_back({o.right() + 1, area.top()});
    }
    QRect best;
    int bestDistance = INT_MAX;
    // The chosen place is the one nearest to the fitted spot by Manhattan distance of the top-left
    // corners that overlaps nothing; on a tie, the first candidate tried is kept.
    for (const QPoint at : tries) {
        const QRect r = KeepWhollyInside(QRect(at, fit.size()), area);
        const int d = (r.topLeft() - fit.topLeft()).manhattanLength();
        if (d < bestDistance && clear(r, others)) {
            best = r;
            bestDistance = d;
        }
    }
    if (bestDistance != INT_MAX) return best;
    // If no candidate is clear, the rectangle goes just below the lowest other rectangle at the
    // fitted x, without being kept inside the area.
    int bottom = area.top() - 1;
    for (const QRect& o : others)
        bottom = std::max(bottom, o.bottom());
    return QRect(QPoint(fit.left(), bottom + 1), fit.size());
}

// Only rectangles that the wanted one newly reaches, overlapping it but not the start, trim it;
// each trims the side on which it lies relative to the start, with left and right tested before
// below and above.
QRect ClipToNeighbours(const QRect& start, QRect wanted, const std::vector<QRect>& others) {
    for (const QRect& o : others) {
        if (!o.intersects(wanted) || o.intersects(start)) continue;
        if (o.left() > start.right())
            wanted.setRight(o.left() - 1);
        else if (o.right() < start.left())
            wanted.setLeft(o.right() + 1);
        else if (o.top() > start.bottom())
            wanted.setBottom(o.top() - 1);
        else if (o.bottom() < start.top())
            wanted.setTop(o.bottom() + 1);
    }
    return wanted;
}
