#include "TorvelDockGroup.h"

#include "DockSite.h"
#include "TorvelDockFormUnit.h"
#include "platform/IniFile.h"
#include "settings/SettingsReader.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {
// Room around the content for the border zone: floating, the window's own frame is the
// rest; docked, the border is as wide as the zone, within reason.
constexpr int BorderMargin = 4;
constexpr int WidestDockedBorder = 12;

QRect desktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

// Where a floating window may be let go: the screens' usable area, clear of panels.
QRect usableDesktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableVirtualGeometry() : QRect(0, 0, 1024, 768);
}

Qt::CursorShape cursorFor(DockZone z) {
    switch (z) {
    case DockZone::TopLeft:
    case DockZone::BottomRight:
        return Qt::SizeFDiagCursor;
    case DockZone::TopRight:
    case DockZone::BottomLeft:
        return Qt::SizeBDiagCursor;
    case DockZone::Edge:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}
} // namespace

TTorvelDockGroup::TTorvelDockGroup(const QString& section, const QString& caption, QWidget* parent)
    : QDockWidget(caption, parent) {
    setObjectName(section);
    // Floating and docking are ours (TTorvelDockForm, TDockSite); the title bar only closes.
    setFeatures(QDockWidget::DockWidgetClosable);
    setContentsMargins(BorderMargin, 0, BorderMargin, BorderMargin);
    setMouseTracking(true);
}

TTorvelDockGroup::~TTorvelDockGroup() {
    menuItem_ = nullptr; // the check mark stays as it was while the group goes
}

TTorvelDockForm* TTorvelDockGroup::host() const {
    return qobject_cast<TTorvelDockForm*>(parentWidget());
}

TDockSite* TTorvelDockGroup::site() const {
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* s = qobject_cast<TDockSite*>(p)) return s;
    return nullptr;
}

void TTorvelDockGroup::setEdgeSize(int pixels) {
    edgeSize_ = pixels;
    updateBorder();
}

void TTorvelDockGroup::updateBorder() {
    const int m =
        floating() ? BorderMargin : std::clamp(edgeSize_, BorderMargin, WidestDockedBorder);
    if (contentsMargins() != QMargins(m, 0, m, m)) setContentsMargins(m, 0, m, m);
    update();
}

void TTorvelDockGroup::paintEvent(QPaintEvent* e) {
    QDockWidget::paintEvent(e);
    if (floating()) return;
    // Docked, nothing else marks where one window ends and the next begins.
    QPainter p(this);
    const QMargins m = contentsMargins();
    const QColor band = palette().color(QPalette::Mid);
    // Beside the content only: the title bar keeps its caption.
    const int top = titleHeight();
    p.fillRect(0, top, m.left(), height() - top, band);
    p.fillRect(width() - m.right(), top, m.right(), height() - top, band);
    p.fillRect(0, height() - m.bottom(), width(), m.bottom(), band);
    p.setPen(palette().color(QPalette::Shadow));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TTorvelDockGroup::setAlwaysOnTop(bool on) {
    if (alwaysOnTop_ == on) return;
    alwaysOnTop_ = on;
    if (TTorvelDockForm* h = host()) h->setAlwaysOnTop(on);
}

void TTorvelDockGroup::floatAt(const QRect& bounds, QWidget* owner) {
    auto* h = new TTorvelDockForm(owner);
    h->dockGroup(this);
    h->setGeometry(bounds);
}

QRect TTorvelDockGroup::placedBounds() const {
    if (const TTorvelDockForm* h = host()) return h->geometry();
    return geometry();
}

void TTorvelDockGroup::setVisible(bool visible) {
    QDockWidget::setVisible(visible);
    if (menuItem_) menuItem_->setChecked(visible);
    // The floating window shows and hides with its group.
    if (TTorvelDockForm* h = host(); h && h->isVisible() != visible) h->setVisible(visible);
}

bool TTorvelDockGroup::toggle() {
    const bool show = isHidden();
    setVisible(show);
    if (show) {
        if (TTorvelDockForm* h = host()) {
            h->raise();
            h->activateWindow();
        }
        raise();
        setAlwaysOnTop(true);
    }
    return show;
}

void TTorvelDockGroup::setCaption(const QString& caption) {
    if (windowTitle() == caption) return;
    setWindowTitle(caption);
    ++captionWrites_;
}

int TTorvelDockGroup::titleHeight() const {
    return widget() ? widget()->geometry().top() : 0;
}

bool TTorvelDockGroup::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange && floating() != wasFloating_) {
        wasFloating_ = floating();
        updateBorder();
        emit floatingChanged(wasFloating_);
    }
    return QDockWidget::event(e);
}

void TTorvelDockGroup::changeEvent(QEvent* e) {
    QDockWidget::changeEvent(e);
    if (e->type() == QEvent::WindowTitleChange)
        if (TTorvelDockForm* h = host()) h->setWindowTitle(windowTitle().section('\n', 0, 0));
}

// ---- mouse ----------------------------------------------------------------------------------

DockZone TTorvelDockGroup::zoneAt(QPoint p) const {
    const DockZone z = ZoneAt(p, size(), edgeSize_);
    // The title bar moves the window: floating it is the window's caption, docked it is the
    // widest part of the border to take hold of.
    if (z == DockZone::Inside && p.y() < titleHeight()) return DockZone::Edge;
    return z;
}

void TTorvelDockGroup::mousePressEvent(QMouseEvent* e) {
    TTorvelDockForm* h = host();
    if (h) h->raise();
    raise();
    if (e->button() != Qt::LeftButton) return QDockWidget::mousePressEvent(e);
    const DockZone z = zoneAt(e->position().toPoint());
    if (z == DockZone::Inside) return QDockWidget::mousePressEvent(e);
    pressGlobal_ = e->globalPosition().toPoint();
    moved_ = false;
    startBounds_ = placedBounds();
    if (z == DockZone::Edge) {
        drag_ = Drag::Move;
        startPos_ = h ? h->pos() : pos();
    } else {
        drag_ = Drag::Corner;
        const QRect r = placedBounds();
        corner_ = CornerDrag{z,       e->position().toPoint(), r.left(),
                             r.top(), r.left() + r.width(),    r.top() + r.height()};
    }
    e->accept();
}

void TTorvelDockGroup::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (drag_ == Drag::None) {
        if (e->buttons() == Qt::NoButton) {
            setCursor(cursorFor(zoneAt(at)));
            // The content would inherit the border's cursor when the mouse moves on into it.
            if (QWidget* content = widget(); content && !content->testAttribute(Qt::WA_SetCursor))
                content->setCursor(Qt::ArrowCursor);
        }
        return QDockWidget::mouseMoveEvent(e);
    }
    if (drag_ == Drag::Corner) {
        const QRect r = corner_.step(at);
        if (TTorvelDockForm* h = host())
            h->setGeometry(r);
        else
            setGeometry(r);
    } else {
        const QPoint delta = e->globalPosition().toPoint() - pressGlobal_;
        if (!moved_ && delta.manhattanLength() < 1) return;
        moved_ = true;
        if (TTorvelDockForm* h = host())
            h->move(startPos_ + delta);
        else
            move(startPos_ + delta);
    }
    e->accept();
}

void TTorvelDockGroup::mouseReleaseEvent(QMouseEvent* e) {
    const Drag was = drag_;
    drag_ = Drag::None;
    unsetCursor();
    if (was == Drag::None) return QDockWidget::mouseReleaseEvent(e);
    if (was == Drag::Move && moved_) dropAt(e->globalPosition().toPoint());
    if (was == Drag::Corner && !floating())
        if (const TDockSite* own = site())
            setGeometry(ClipToNeighbours(startBounds_, geometry(), own->groupsBut(this)));
    e->accept();
}

void TTorvelDockGroup::dropAt(QPoint global) {
    TDockSite* target = TDockSite::at(global);
    if (TTorvelDockForm* h = host()) {
        // Dropped on a dock site: docked where the window was let go, in view and clear of
        // the windows docked there.
        if (h->DockClient() && target && target->window() != h) {
            const QPoint topLeft = target->surface()->mapFromGlobal(h->geometry().topLeft());
            target->dropIn(this, QRect(topLeft, size()));
            return;
        }
        // Let go anywhere else it stays wholly on the screen.
        h->setGeometry(KeepWhollyInside(h->geometry(), usableDesktop()));
        return;
    }
    TDockSite* own = site();
    if (target == own) {
        own->dropIn(this, geometry());
        return;
    }
    // Dragged out of its site: it floats at its current size where it was let go, on the
    // screen.
    floatAt(KeepWhollyInside(QRect(mapToGlobal(QPoint(0, 0)), size()), usableDesktop()), window());
}

void TTorvelDockGroup::contextMenuEvent(QContextMenuEvent* e) {
    if (TTorvelDockForm* h = host()) {
        h->showMenu(e->globalPos());
        e->accept();
        return;
    }
    QDockWidget::contextMenuEvent(e);
}

// ---- layout ---------------------------------------------------------------------------------

void TTorvelDockGroup::restoreLayout(const IniFile& ini, QWidget* main, const QRect& design,
                                     int edgeSize, bool visibleByDefault) {
    const QString s = IniSection();
    hide();
    // Floating at its design place, unless the window has docked it already.
    if (!floating() && !site()) floatAt(design, main);
    if (ini.readBool(s, "Floating", floating())) {
        if (!floating()) floatAt(QRect(mapToGlobal(QPoint(0, 0)), size()), main);
        host()->setDockClient(ini.readBool(s, "Dockable", true));
    } else {
        TDockSite* target = main->findChild<TDockSite*>(ini.readString(s, "FormParent", DockSite));
        if (!target) target = main->findChild<TDockSite*>(DockSite);
        if (target && target != site())
            target->dock(this, QRect(QPoint(0, 0), placedBounds().size()));
    }
    QRect r = placedBounds();
    setAlwaysOnTop(false);
    // A window never comes back too small to find and use.
    const QSize least = minimumSizeHint().expandedTo(QSize(60, titleHeight() + 20));
    SettingsReader read(ini);
    r = read.bounds(s, r, desktop(), least);
    SettingsReader::report(read.warnings());
    r.setSize(r.size().expandedTo(least));
    r = KeepOnDesktop(r, desktop());
    if (TTorvelDockForm* h = host())
        h->setGeometry(r);
    else
        setGeometry(r);
    setEdgeSize(edgeSize);
    setVisible(ini.readBool(s, "Visible", visibleByDefault));
}

void TTorvelDockGroup::restoreAlwaysOnTop(const IniFile& ini) {
    setAlwaysOnTop(ini.readBool(IniSection(), "AlwaysOnTop", alwaysOnTop_));
}

void TTorvelDockGroup::saveLayout(IniFile& ini) const {
    const QString s = IniSection();
    IniFile::Batch batch(ini);
    const TTorvelDockForm* h = host();
    ini.writeBool(s, "Floating", h != nullptr);
    if (h)
        ini.writeBool(s, "Dockable", h->DockClient());
    else if (const TDockSite* own = site())
        ini.writeString(s, "FormParent", own->objectName());
    const QRect r = placedBounds();
    ini.writeInteger(s, "FormLeft", r.left());
    ini.writeInteger(s, "FormTop", r.top());
    ini.writeInteger(s, "FormWidth", r.width());
    ini.writeInteger(s, "FormHeight", r.height());
    ini.writeBool(s, "Visible", menuItem_ ? menuItem_->isChecked() : !isHidden());
    ini.writeBool(s, "AlwaysOnTop", alwaysOnTop_);
}
