#pragma once
#include "SpotTables.h"

#include <QString>
#include <functional>
#include <vector>

// Where the band map draws its scale, marker and labels: 15 pixels per kHz, frequency growing
// downwards, centred on the radio's frequency. Font sizes come in as measured numbers, so the
// placement is computed (and tested) without a window.

constexpr int PixelsPerKHz = 15;
constexpr int ScaleX = 70;
constexpr int LabelX = 85;

// The integer nearest to x, halves going to the even neighbour.
int Nearest(double x);

struct BandMapGeometry {
    double centre = 0;
    int halfHeight = 0;
    double lowEdge = 0, highEdge = 0;
    int firstTick = 0;  // kHz
    int firstTickY = 0; // pixels
    int lastTick = 0;   // kHz
    int markerY = 0;
    // y of a whole kHz on the scale.
    int tickY(int kHz) const { return (kHz - firstTick) * PixelsPerKHz + firstTickY; }
};

BandMapGeometry ComputeGeometry(double currentKHz, int paintHeight);

struct TCall {
    int left = LabelX, top = 0, right = LabelX, bottom = 0;
    int anchorY = 0; // the y the label is centred on
    int scaleY = 0;  // its frequency's y on the scale
    QString call;
    bool worked = false;
    double freq = 0;
    // Strictly inside, as a double click tests it.
    bool contains(int x, int y) const { return left < x && x < right && top < y && y < bottom; }
};

struct BandMapMetrics {
    int lineHeight = 0;  // height of "0" in the paint box font: spacing of labels
    int labelHeight = 0; // height of "A" at 11 points
    std::function<int(const QString&)> labelWidth;
};

// Lays labels out from the rows in table order (nearest first), above the labels placed so far
// for spots below the frequency, below them for spots above it, alternating for spots on it.
// placementCount grows with every label and is never reset.
std::vector<TCall> LayoutLabels(const std::vector<BandMapRow>& rows, double currentKHz,
                                const BandMapGeometry& g, const BandMapMetrics& m,
                                quint64& placementCount);
