/*
 * Turns the radio frequency and the paint height into the band map's pixel geometry, then places
 * the scale numbers and the spot labels against it. ComputeGeometry comes first: ScaleYOf,
 * ScaleNumbers and LayoutLabels all read the BandMapGeometry it returns. LayoutLabels also carries
 * placementCount from one call to the next, so the side a spot on the frequency takes keeps
 * alternating across paints. Pixel values go through Nearest, so equal inputs always land on equal
 * pixels.
 */
#include "BandMapLayout.h"

#include <algorithm>
#include <cmath>

int Nearest(double x) {
    const double down = std::floor(x);
    const double diff = x - down;
    if (diff < 0.5) return int(down);
    if (diff > 0.5) return int(down) + 1;
    // fmod keeps the sign, so an odd floor below zero gives -1 rather than 0: -2.5 floors to -3
    // and returns -2, the even neighbour.
    return std::fmod(down, 2.0) == 0 ? int(down) : int(down) + 1;
}

BandMapGeometry ComputeGeometry(double currentKHz, int paintHeight) {
    BandMapGeometry g;
    // A NaN or infinite frequency centres the map on 0; a finite one is clamped so that the edges
    // below stay finite.
    g.centre = std::isfinite(currentKHz) ? std::clamp(currentKHz, -FarKHz, FarKHz) : 0.0;
    g.height = paintHeight;
    g.halfHeight = Nearest(paintHeight / 2.0);
    g.lowEdge = g.centre - double(g.halfHeight) / PixelsPerKHz;
    g.highEdge = g.centre + double(g.halfHeight) / PixelsPerKHz;
    // Example: centre 144300, height 300 gives halfHeight 150, edges 144290 and 144310, firstTick
    // 144291, firstTickY Nearest(150 - 9*15) = 15, lastTick 144309 and markerY 150.
    g.firstTick = int(std::trunc(g.lowEdge)) + 1;
    g.firstTickY = Nearest(paintHeight / 2.0 - (g.centre - g.firstTick) * PixelsPerKHz);
    // lastTick mirrors firstTick about the centre, so the ticks are laid out evenly on both sides
    // of the marker.
    g.lastTick = Nearest(2 * g.centre - g.firstTick);
    g.markerY = Nearest((g.centre - g.firstTick) * PixelsPerKHz + g.firstTickY);
    return g;
}

int ScaleYOf(double kHz, const BandMapGeometry& g) {
    const double y = (kHz - g.lowEdge) * PixelsPerKHz;
    // The clamp comes before the rounding, so a spot far off the scale still converts to an int.
    return Nearest(std::clamp(y, -double(FarY), double(FarY)));
}

std::vector<ScaleNumber> ScaleNumbers(const BandMapGeometry& g, int textHeight,
                                      const std::function<int(const QString&)>& width) {
    std::vector<ScaleNumber> numbers;
    int first = g.firstTick;
    // Moves up to the first multiple of 10. This also works below zero, where % gives a negative
    // remainder: -13 steps up to -10.
    while (first % 10 != 0)
        ++first;
    for (qint64 n = first; n <= g.lastTick; n += 10) {
        ScaleNumber s;
        s.text = QString::number(n);
        s.width = width(s.text);
        s.left = NumberRight - s.width;
        // tickY puts the number's vertical centre on its tick; the left edge follows from the
        // measured width, so the number is right-aligned at NumberRight.
        s.top = g.tickY(int(n)) - Nearest(textHeight / 2.0);
        s.height = textHeight;
        numbers.push_back(std::move(s));
    }
    return numbers;
}

std::vector<TCall> LayoutLabels(const std::vector<BandMapRow>& rows, double currentKHz,
                                const BandMapGeometry& g, const BandMapMetrics& m,
                                quint64& placementCount) {
    std::vector<TCall> labels;
    // These two bounds mark the span the labels already fill, starting at the marker. Each label
    // is pushed outward past the bound on its own side and widens the span to cover itself.
    int topUsed = g.markerY, bottomUsed = g.markerY;
    for (const BandMapRow& row : rows) {
        const int y = ScaleYOf(row.Freq, g);
        const bool below =
            row.Freq > currentKHz || (row.Freq == currentKHz && placementCount % 2 == 1);
        int anchor;
        if (below) {
            // Example with lineHeight 12 and markerY 150: a spot below at y 155 is anchored at 155
            // and bottomUsed becomes 167. A second spot at y 158 is pushed to 167.
            anchor = std::max(bottomUsed, y);
            bottomUsed = anchor + m.lineHeight;
            topUsed = std::min(topUsed, anchor - m.lineHeight);
        } else {
            anchor = std::min(topUsed, y);
            topUsed = anchor - m.lineHeight;
            bottomUsed = std::max(bottomUsed, anchor + m.lineHeight);
        }
        ++placementCount;
        TCall label;
        label.top = anchor - Nearest(m.labelHeight / 2.0);
        label.bottom = label.top + m.labelHeight;
        const bool inBox = label.bottom > 0 && label.top < g.height;
        // The width is measured only for a label that overlaps the paint box and only when a
        // measuring function is given.
        label.right = LabelX + (inBox && m.labelWidth ? m.labelWidth(row.Call) : 0);
        label.anchorY = anchor;
        label.scaleY = y;
        label.call = row.Call;
        label.worked = row.Duplicate_QSO;
        label.freq = row.Freq;
        // The label is pushed before the window test below, so the first row beyond either edge is
        // still among the labels returned.
        labels.push_back(std::move(label));
        // Rows come nearest first: once one lies outside the window, so do the rest.
        if (row.Freq < g.lowEdge || row.Freq > g.highEdge) break;
    }
    return labels;
}
