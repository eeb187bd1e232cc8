#include "BandMapLayout.h"

#include <algorithm>
#include <cmath>

int Nearest(double x) {
    const double down = std::floor(x);
    const double diff = x - down;
    if (diff < 0.5) return int(down);
    if (diff > 0.5) return int(down) + 1;
    return std::fmod(down, 2.0) == 0 ? int(down) : int(down) + 1;
}

BandMapGeometry ComputeGeometry(double currentKHz, int paintHeight) {
    BandMapGeometry g;
    g.centre = currentKHz;
    g.halfHeight = Nearest(paintHeight / 2.0);
    g.lowEdge = g.centre - double(g.halfHeight) / PixelsPerKHz;
    g.highEdge = g.centre + double(g.halfHeight) / PixelsPerKHz;
    g.firstTick = int(std::trunc(g.lowEdge)) + 1;
    g.firstTickY = Nearest(paintHeight / 2.0 - (g.centre - g.firstTick) * PixelsPerKHz);
    g.lastTick = Nearest(2 * g.centre - g.firstTick);
    g.markerY = Nearest((currentKHz - g.firstTick) * PixelsPerKHz + g.firstTickY);
    return g;
}

std::vector<TCall> LayoutLabels(const std::vector<BandMapRow>& rows, double currentKHz,
                                const BandMapGeometry& g, const BandMapMetrics& m,
                                quint64& placementCount) {
    std::vector<TCall> labels;
    int topUsed = g.markerY, bottomUsed = g.markerY;
    for (const BandMapRow& row : rows) {
        const int y = Nearest((row.Freq - g.lowEdge) * PixelsPerKHz);
        const bool below =
            row.Freq > currentKHz || (row.Freq == currentKHz && placementCount % 2 == 1);
        int anchor;
        if (below) {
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
        label.right = LabelX + (m.labelWidth ? m.labelWidth(row.Call) : 0);
        label.anchorY = anchor;
        label.scaleY = y;
        label.call = row.Call;
        label.worked = row.Duplicate_QSO;
        label.freq = row.Freq;
        labels.push_back(std::move(label));
        // Rows come nearest first: once one lies outside the window, so do the rest.
        if (row.Freq < g.lowEdge || row.Freq > g.highEdge) break;
    }
    return labels;
}
