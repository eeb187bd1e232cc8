/*
 * Docked groups live as children of one scrolled surface per site, and every site registers itself
 * so a drop can find the one under the mouse. dock and dropIn place a group. An event filter on
 * each group refits the surface whenever that group moves, resizes, shows or hides, and fitSurface
 * sets the scroll range from the bounds of the shown groups.
 */
#include "DockSite.h"

#include "DockRules.h"
#include "TorvelDockGroup.h"

#include <QEvent>

namespace {
// Every live site, for finding the one under a dropped group.
QList<TDockSite*>& sites() {
    // The constructor adds each site and the destructor removes it, so at() only walks live sites.
    static QList<TDockSite*> list;
    return list;
}
} // namespace

TDockSite::TDockSite(const QString& name, QWidget* parent)
    : QScrollArea(parent), surface_(new QWidget) {
    setObjectName(name);
    surface_->setObjectName(name + "Surface");
    setWidget(surface_);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    sites().append(this);
}

TDockSite::~TDockSite() {
    sites().removeAll(this);
}

void TDockSite::dock(TTorvelDockGroup* group, const QRect& bounds) {
    // setParent hides a widget, so the visibility is read first and put back after the move.
    const bool hidden = group->isHidden();
    group->setParent(surface_);
    group->setGeometry(bounds);
    group->setVisible(!hidden);
    group->installEventFilter(this);
    fitSurface();
}

void TDockSite::fitSurface() {
    QRect all;
    for (QWidget* w : surface_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden()) all |= w->geometry();
    // QRect::right() is inclusive, hence the +1. With no shown group the union is empty, right()
    // is -1 and the minimum becomes 0.
    surface_->setMinimumSize(std::max(0, all.right() + 1), std::max(0, all.bottom() + 1));
}

QRect TDockSite::visibleArea() const {
    return QRect(surface_->mapFrom(viewport(), QPoint(0, 0)), viewport()->size());
}

std::vector<QRect> TDockSite::groupsBut(const QWidget* except) const {
    std::vector<QRect> bounds;
    for (const auto* g : surface_->findChildren<TTorvelDockGroup*>(Qt::FindDirectChildrenOnly))
        if (g != except && !g->isHidden()) bounds.push_back(g->geometry());
    return bounds;
}

void TDockSite::dropIn(TTorvelDockGroup* group, const QRect& wanted) {
    const QRect place = PlaceDocked(wanted, visibleArea(), groupsBut(group));
    if (group->parentWidget() == surface_)
        group->setGeometry(place);
    else
        dock(group, place);
    ensureVisible(place.center().x(), place.center().y(), place.width() / 2, place.height() / 2);
}

bool TDockSite::eventFilter(QObject* watched, QEvent* event) {
    if (watched->parent() == surface_) {
        const auto t = event->type();
        if (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show || t == QEvent::Hide)
            fitSurface();
    } else {
        // A group reparented away from this surface, for example into a floating window, stops
        // being watched at its next event.
        watched->removeEventFilter(this);
    }
    return false;
}

TDockSite* TDockSite::at(QPoint global) {
    for (TDockSite* s : sites()) {
        QWidget* view = s->viewport();
        if (s->isVisible() && view->rect().contains(view->mapFromGlobal(global))) return s;
    }
    return nullptr;
}
