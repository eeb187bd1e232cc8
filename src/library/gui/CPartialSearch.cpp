/*
 * Draws the callsigns that the search engine finds for the typed call, each in the colour of its
 * class, underlines the one under the mouse and emits the call that is clicked. Search and
 * LocatorSearch hand the query to engine_. When the window can be seen, the list is built and laid
 * out at once; otherwise the build waits for the next paint through pendingBuild_. relayout passes
 * the widget size and cached font metrics to the engine, which fills drawnItems with text and
 * rectangles. Painting and hit-testing both use those rectangles, and hover_ is an index into them
 * that is reset whenever they are replaced.
 */
#include "CPartialSearch.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

// Mouse tracking delivers move events with no button held, which the hover underline needs. The
// paint event fills the whole rectangle itself, so the widget is marked opaque.
TCPartialSearch::TCPartialSearch(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCPartialSearch::setLogDataSet(LogCursor* log) {
    engine_.setLog(log);
    // A new log or library clears the list, so nothing drawn stays from the previous source.
    resetResults();
}

void TCPartialSearch::setLibDataSet(const CallLibrary* library) {
    engine_.setLibrary(library);
    resetResults();
}

void TCPartialSearch::resetResults() {
    engine_.reset();
    // The items that hover_ indexed are gone, so it goes back to -1.
    hover_ = -1;
    update();
}

void TCPartialSearch::setInLogColor(const QColor& c) {
    inLog_ = c;
    update();
}

void TCPartialSearch::setInLog2BandColor(const QColor& c) {
    inLog2Band_ = c;
    update();
}

void TCPartialSearch::setInLibColor(const QColor& c) {
    inLib_ = c;
    update();
}

// Class 1 is in the log, 2 is in the log on another band, and any other value falls to the library
// colour.
QColor TCPartialSearch::colorOf(int cls) const {
    return cls == 1 ? inLog_ : cls == 2 ? inLog2Band_ : inLib_;
}

// Counts as shown only when the parent is visible and, if the parent has a parent of its own, that
// one is visible too.
bool TCPartialSearch::windowShown() const {
    const QWidget* p = parentWidget();
    if (!p || !p->isVisible()) return false;
    const QWidget* pp = p->parentWidget();
    return !pp || pp->isVisible();
}

void TCPartialSearch::Search(const QString& text, const QString& band, int currentNumber) {
    // When the engine reports false there is nothing new to draw, and the current list stays
    // unless the text is empty.
    if (!engine_.search(text, band, currentNumber)) {
        // An emptied call field (after a posting or clearing) leaves no station of the last
        // call on the list.
        if (text.isEmpty()) {
            engine_.reset();
            pendingBuild_ = false;
            update();
        }
        return;
    }
    if (windowShown()) {
        engine_.build();
        pendingBuild_ = false;
        relayout();
        update();
    } else {
        // A hidden window only computes; the drawn list is built by paintEvent once pendingBuild_
        // is set.
        engine_.computeHidden();
        // The list follows when the window is next painted.
        pendingBuild_ = true;
    }
}

void TCPartialSearch::LocatorSearch(const QString& locator, const QString& band) {
    engine_.locatorSearch(locator, band);
    // pendingBuild_ is set before the visibility test, so a hidden window builds on its next
    // paint; update() runs in both cases.
    pendingBuild_ = true;
    if (windowShown()) {
        engine_.build();
        pendingBuild_ = false;
        relayout();
    }
    update();
}

void TCPartialSearch::updateMetrics() {
    const QFontMetrics fm(font());
    metrics_.lineHeight = fm.height();
    // Advances are cached for codes 0 to 255 so that the engine can measure text without querying
    // the font for each character.
    for (int c = 0; c < 256; ++c)
        metrics_.advance[size_t(c)] = fm.horizontalAdvance(QChar(c));
    metricsValid_ = true;
}

void TCPartialSearch::relayout() {
    if (!metricsValid_) updateMetrics();
    metrics_.width = width();
    metrics_.height = height();
    engine_.layout(metrics_);
    // A new layout can move or renumber items, so any old hover index would point at the wrong
    // call.
    hover_ = -1;
}

void TCPartialSearch::paintEvent(QPaintEvent*) {
    // A build deferred by a hidden Search is done here, before anything is drawn.
    if (pendingBuild_) {
        engine_.build();
        pendingBuild_ = false;
        relayout();
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QFontMetrics fm(font());
    const int ascent = fm.ascent();
    const auto& items = engine_.drawnItems();
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (int(i) == hover_) {
            QFont f = font();
            f.setUnderline(true);
            painter.setFont(f);
        }
        painter.setPen(colorOf(item.cls));
        // drawText takes the baseline, so the ascent is added to the item's top edge.
        painter.drawText(QPoint(item.left, item.top + ascent), item.call);
        if (int(i) == hover_) painter.setFont(font());
    }
}

void TCPartialSearch::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void TCPartialSearch::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The cached advances belong to the old font, so they are marked stale before the new
        // layout.
        metricsValid_ = false;
        relayout();
        update();
    }
}

int TCPartialSearch::itemAt(const QPoint& p) const {
    const auto& items = engine_.drawnItems();
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        // The inequalities are strict, so a point exactly on an edge hits nothing; the first item
        // in drawn order wins, and -1 means no item.
        if (p.x() > it.left && p.x() < it.right && p.y() > it.top && p.y() < it.bottom)
            return int(i);
    }
    return -1;
}

void TCPartialSearch::setHover(int item) {
    if (item == hover_) return;
    const auto& items = engine_.drawnItems();
    // Only the old and new items are repainted, each rectangle grown by one pixel to the right and
    // bottom. Indexes out of range, including -1, are skipped.
    auto repaintItem = [&](int i) {
        if (i < 0 || size_t(i) >= items.size()) return;
        const auto& it = items[size_t(i)];
        update(QRect(QPoint(it.left, it.top), QPoint(it.right, it.bottom)).adjusted(0, 0, 1, 1));
    };
    repaintItem(hover_);
    hover_ = item;
    repaintItem(hover_);
}

void TCPartialSearch::mouseMoveEvent(QMouseEvent* event) {
    setHover(itemAt(event->position().toPoint()));
}

void TCPartialSearch::leaveEvent(QEvent*) {
    setHover(-1);
}

void TCPartialSearch::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release over an item emits its call; a release elsewhere does nothing.
    if (event->button() != Qt::LeftButton) return;
    const int i = itemAt(event->position().toPoint());
    if (i >= 0) emit OnCallClicked(engine_.drawnItems()[size_t(i)].call);
}
