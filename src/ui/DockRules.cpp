#include "DockRules.h"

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
    const int farX = desktop.left() + desktop.width(), farY = desktop.top() + desktop.height();
    if (r.left() > farX) r.moveLeft(farX - r.width());
    if (r.top() > farY) r.moveTop(farY - r.height());
    // After the far side: a window wider than the desktop still shows its left edge.
    if (r.left() < desktop.left()) r.moveLeft(desktop.left());
    if (r.top() < desktop.top()) r.moveTop(desktop.top());
    return r;
}
