/*
 * Draws the band map and keeps the drawing up to date. T_BandMap owns the geometry, colours, label
 * layout and scale numbers and gives TBandMapBox pointers to them, so the box only paints and
 * reports double-clicks. Recompute refreshes all of them and runs on construction, on a new
 * frequency, on new colours and on each resize. It computes the geometry for the box's height,
 * sorts the spot table by offset, lays out the labels, picks a number font that fits and schedules
 * a repaint.
 */
#include "BandMapUnit.h"

#include "core/Bands.h"
#include "settings/Options.h"
#include "settings/gui/TorvelColor.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
QFont labelFont(const QFont& base) {
    QFont f = base;
    f.setPointSize(11);
    return f;
}
} // namespace

TBandMapBox::TBandMapBox(QWidget* parent) : QWidget(parent) {
    setObjectName("BandMap");
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true);
}

void TBandMapBox::paintEvent(QPaintEvent*) {
    // Nothing is painted, not even the background, until geometry, colours and labels are all set.
    if (!geometry || !colours || !labels) return;
    const BandMapGeometry& g = *geometry;
    QPainter p(this);
    p.fillRect(rect(), colours->background);
    const QColor scale = colours->scale;
    p.setPen(scale);
    p.drawLine(ScaleX, 0, ScaleX, height());

    // The arrow's tip sits at x 70, where the ticks end, at the vertical middle of the box.
    const int m = Nearest(height() / 2.0);
    QPen marker(colours->marker);
    marker.setWidth(3);
    p.setPen(marker);
    const QPoint arrow[] = {{70, m}, {55, m - 15}, {60, m}, {55, m + 15}};
    p.drawPolygon(arrow, 4);

    p.setPen(scale);
    for (int n = g.firstTick; n <= g.lastTick; ++n) {
        const int y = g.tickY(n);
        // Ticks whose number is a multiple of five start at x 60, the others at x 65, so every
        // fifth tick is longer.
        if (n % 5 != 0)
            p.drawLine(65, y, 70, y);
        else
            p.drawLine(60, y, 70, y);
    }
    if (numbers) {
        p.setFont(numberFont);
        for (const ScaleNumber& n : *numbers)
            p.drawText(QRect(n.left, n.top, n.width, n.height), Qt::AlignRight | Qt::AlignTop,
                       n.text);
    }
    p.setFont(labelFont(font()));
    for (const TCall& l : *labels) {
        // Labels that only overlap an edge are still drawn and are clipped by the widget.
        if (l.bottom <= 0 || l.top >= height()) continue; // wholly outside
        // Worked calls take the dupe colour and the rest the new-station colour; afterwards a
        // scale-coloured line joins the label's anchor to its point on the scale.
        p.setPen(l.worked ? colours->dupe : colours->newStation);
        p.drawText(QRect(l.left, l.top, l.right - l.left + 2, l.bottom - l.top),
                   Qt::AlignLeft | Qt::AlignTop, l.call);
        p.setPen(scale);
        p.drawLine(LabelX, l.anchorY, ScaleX, l.scaleY);
    }
}

void TBandMapBox::mouseMoveEvent(QMouseEvent* e) {
    mouse_ = e->position().toPoint();
}

void TBandMapBox::mouseDoubleClickEvent(QMouseEvent* e) {
    mouse_ = e->position().toPoint();
    if (!labels) return;
    for (const TCall& l : *labels) {
        // Only the first label in the list that contains the point is reported.
        if (l.contains(mouse_.x(), mouse_.y())) {
            if (labelDoubleClicked) labelDoubleClicked(l);
            return;
        }
    }
}

T_BandMap::T_BandMap(SpotTables& spots, QWidget* parent)
    : QWidget(parent), spots_(spots), colours_(BandMapColours::From(Options{})) {
    setObjectName("BandMapForm");
    setWindowTitle("Band Map");
    setMinimumWidth(120);
    Frekvenca = new QLabel("0.0 kHz");
    Frekvenca->setObjectName("Frekvenca");
    Frekvenca->setAutoFillBackground(true);
    Frekvenca->setStyleSheet("QLabel { background: teal; color: lime; font-size: 16pt; }");
    BandMap = new TBandMapBox;
    BandMap->labels = &labels_;
    BandMap->geometry = &geometry_;
    BandMap->colours = &colours_;
    BandMap->numbers = &numbers_;
    BandMap->labelDoubleClicked = [this](const TCall& l) { emit spotChosen(l.freq, l.call); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Frekvenca);
    layout->addWidget(BandMap, 1);
    Recompute();
}

BandMapMetrics T_BandMap::metrics() const {
    // Line heights, not the ink of "0" and "A": labels spaced by less would overlap.
    const QFontMetrics line(BandMap->font());
    const QFontMetrics label(labelFont(BandMap->font()));
    // The line spacing is the taller of the box font and the label font; the width function
    // captures the label metrics by value, so it stays usable after metrics returns.
    return {std::max(line.height(), label.height()), label.height(),
            [label](const QString& call) { return label.horizontalAdvance(call); }};
}

namespace {
// The label font, made smaller where the widest number would not fit left of the ticks.
QFont numberFont(const QFont& base, const BandMapGeometry& g) {
    QFont f = labelFont(base);
    const QString ends[] = {QString::number(g.firstTick), QString::number(g.lastTick)};
    const int room = NumberRight - NumberLeft;
    // Starts from the label size and steps down by half a point until both end numbers fit in the
    // room; if none fits, the last size tried, 4.5 points for an 11-point start, is kept.
    for (qreal points = f.pointSizeF(); points > 4; points -= 0.5) {
        f.setPointSizeF(points);
        const QFontMetrics m(f);
        if (m.horizontalAdvance(ends[0]) <= room && m.horizontalAdvance(ends[1]) <= room) break;
    }
    return f;
}
} // namespace

void T_BandMap::SetFrequency(double kHz) {
    current_ = kHz;
    Frekvenca->setText(FrequencyText(kHz));
    Recompute();
}

BandMapColours BandMapColours::From(const Options& o) {
    return {FromBgr(o.scaleColor), FromBgr(o.backGroundColor), FromBgr(o.markerColor),
            FromBgr(o.newStationColor), FromBgr(o.dupeColor)};
}

void T_BandMap::SetColours(const Options& options) {
    colours_ = BandMapColours::From(options);
    Recompute();
}

void T_BandMap::Recompute() {
    // The geometry depends on the box's height, and the labels and numbers depend on the geometry,
    // so it is computed first.
    geometry_ = ComputeGeometry(current_, BandMap->height());
    // Sorting before the layout hands the labels the rows nearest the current frequency first.
    spots_.SortByOffset(current_);
    labels_ = LayoutLabels(spots_.BandMapTable(), current_, geometry_, metrics(), placementCount_);
    BandMap->numberFont = numberFont(BandMap->font(), geometry_);
    const QFontMetrics numbers(BandMap->numberFont);
    numbers_ = ScaleNumbers(geometry_, numbers.height(), [&numbers](const QString& text) {
        return numbers.horizontalAdvance(text);
    });
    BandMap->update();
}

void T_BandMap::resizeEvent(QResizeEvent* e) {
    // The base handler runs first, then the recompute picks up the new height.
    QWidget::resizeEvent(e);
    Recompute();
}
