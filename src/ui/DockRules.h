#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

// The pure rules of dock groups: which border zone the mouse is in, how a dragged corner
// changes the bounds, and how a saved window is brought back onto the desktop.

enum class DockZone { Inside, Edge, TopLeft, TopRight, BottomLeft, BottomRight };

// Within `edge` pixels of a corner: that corner; else within `edge` of a side: Edge.
DockZone ZoneAt(QPoint p, QSize size, int edge);

// A corner drag in the group's own coordinates: the mouse at the press (updated as the table
// of corners says) and the bounds (left, top, right, bottom; right and bottom exclusive).
struct CornerDrag {
    DockZone corner = DockZone::Inside;
    QPoint mouse;
    int left = 0, top = 0, right = 0, bottom = 0;
    // The next bounds for the mouse at `at`; they become the bounds of the next step.
    QRect step(QPoint at);
};

// A left or top before the desktop comes to its start; beyond its far side, the window's far
// edge comes to the desktop's far edge. The desktop is every screen together.
QRect KeepOnDesktop(QRect r, const QRect& desktop);

// Wholly inside `area` where it fits; a window larger than the area keeps its left and top
// edges in it.
QRect KeepWhollyInside(QRect r, const QRect& area);

// Where a group dropped at `wanted` goes in a dock site whose visible part is `view`, with
// the other groups at `others`: wholly in view where it fits, and clear of the others, at
// the free place nearest to where it was dropped. With no free place in view it goes below
// them all, where the site scrolls to it.
QRect PlaceDocked(const QRect& wanted, const QRect& view, const std::vector<QRect>& others);

// A docked group resized by a corner from `start` to `wanted` stops at the groups around it:
// a side that would cover one comes back to its edge.
QRect ClipToNeighbours(const QRect& start, QRect wanted, const std::vector<QRect>& others);
