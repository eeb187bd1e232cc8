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
// The scale's numbers end here, left of the ticks; they start no further left than NumberLeft.
constexpr int NumberRight = 50;
constexpr int NumberLeft = 2;
// However far a spot lies from the centre, its y is kept within this, so that the placement's
// sums never leave the range of int.
constexpr int FarY = 1 << 24;
// Radio frequencies beyond this (a typing error) are centred here.
constexpr double FarKHz = 1e9;

// The integer nearest to x, halves going to the even neighbour.
int Nearest(double x);

struct BandMapGeometry {
    double centre = 0;
    int height = 0; // of the paint box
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
// The y of a frequency on the scale (kept within FarY).
int ScaleYOf(double kHz, const BandMapGeometry& g);

// A number of the scale (every 10 kHz) and where it is drawn: its right edge at NumberRight,
// centred on its tick.
struct ScaleNumber {
    QString text;
    int left = 0, top = 0, width = 0, height = 0;
};
// textHeight and width measure the numbers in the font they are drawn in; the caller picks a
// font in which the widest number fits between NumberLeft and NumberRight.
std::vector<ScaleNumber> ScaleNumbers(const BandMapGeometry& g, int textHeight,
                                      const std::function<int(const QString&)>& width);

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
    int lineHeight = 0;  // spacing of labels: at least the label font's line height
    int labelHeight = 0; // the label font's line height (not the ink of its glyphs)
    std::function<int(const QString&)> labelWidth;
};

// Lays labels out from the rows in table order (nearest first), above the labels placed so far
// for spots below the frequency, below them for spots above it, alternating for spots on it.
// placementCount grows with every label and is never reset. Labels that fall wholly outside
// the paint box are placed but not measured (right = left): they are never drawn or clicked.
std::vector<TCall> LayoutLabels(const std::vector<BandMapRow>& rows, double currentKHz,
                                const BandMapGeometry& g, const BandMapMetrics& m,
                                quint64& placementCount);
