#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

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
