#pragma once
#include "stats/BandStatistics.h"

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The passes behind the statistics window, pure over the QSOs of one band in band-index order.

// One closed hour of the hourly pass.
struct HourBar {
    int hour = 0;
    int qsos = 0;             // scoring QSOs of the hour
    int points = 0;           // their distance sum in thousands, rounded
    int cumulativeQsos = 0;   // QSO records (of any points) up to this hour
    int cumulativePoints = 0; // running distance sum in thousands, rounded as points
};

struct HourlyResult {
    std::vector<HourBar> hours;
    DistanceCounts classes{};
    qint64 totalDistance = 0; // of the QSOs with at least 1 point
    int scoringQsos = 0;
    int qrbPerQso = 0; // 0 without scoring QSOs
};

// Hours are closed stepping forward from the previous QSO's hour, through midnight when the
// serial order runs back in time, so hours without QSOs between two QSOs get zero bars.
HourlyResult HourlyRates(const std::vector<QsoRecord>& qsos);

// Captions of the distance bars, in the order they are added (800 km or more first).
const std::array<QString, DistanceClassCount>& DistanceBarCaptions();

struct HeadingStats {
    int angle = 30; // antenna angle, degrees
    int w1 = -15, w2 = 15;
    qint64 totalDistance = 0;
    std::array<int, 360> qsoCount{};
    std::array<qint64, 360> distanceSum{};
    std::array<double, 360> percent{}; // one decimal
    std::array<int, 360> windowCount{};
    std::array<int, 3> best{-1, -1, -1};
    std::array<qint64, 3> bestDistance{};
    std::array<int, 3> bestCount{};
    int max = 0, mid = 0, min = 0;

    // Share of the total distance in a best heading's window, one decimal; 0 without distance.
    double bestPercent(int k) const;
    // Average distance in a best heading's window; 0 when the window holds no QSOs.
    int bestAverage(int k) const;
};

// totalDistance is the hourly pass's (scoring QSOs only); every division by it, by a window's
// QSO count or by the scale maximum gives 0 when the divisor is 0.
HeadingStats HeadingPass(const std::vector<QsoRecord>& qsos, const QString& homeLocator,
                         int antennaAngle, qint64 totalDistance);

// Heading diagram geometry for a picture of W x H.
struct HeadingGeometry {
    int radius, cx, cy;
};
HeadingGeometry HeadingDiagram(int width, int height);

// Cyan through green and yellow to red for p from 0 to 100.
QRgb RampColour(int p);

struct WorkedSquare {
    QString square; // the first four characters of the locator
    int count = 0;
    int percent = 0; // of the busiest square, for the ramp
};
struct WorkedSquaresResult {
    std::vector<WorkedSquare> squares; // by square name
    int maxCount = 0;                  // m: the busiest square's QSOs with distance
    int distinct = 0;
};
WorkedSquaresResult WorkedSquares(std::vector<QsoRecord> qsos);
// Squares east (dx) and north (dy) of the home square; empty unless both are letter, letter,
// digit, digit.
std::optional<QPoint> SquareOffset(const QString& home, const QString& square);

// Sub-squares eastwards from 180 W (x) and northwards from 90 S (y); empty for anything but a
// valid six-character locator.
std::optional<QPoint> SubSquareIndex(const QString& locator);
// A locator's point on the picture of a field (two letters) drawn at (ox, oy) with w x h
// pixels; empty when the locator or field is invalid.
std::optional<QPoint> PlaceOnField(const QString& locator, const QString& field, int ox, int oy,
                                   int w, int h);

// Where the QSO map stretches a picture of pw x ph into a paint box of W x H.
QRect QsoMapRect(int width, int height, int pictureWidth, int pictureHeight);

// Tiles of the worked map: the home tile's top-left and how many fields each way.
struct WorkedMapLayout {
    int ox, oy;
    int columns, rows; // a and m: fields drawn on each side of the home field
};
WorkedMapLayout WorkedMapTiles(int width, int height, int tileWidth, int tileHeight);
// The field dx east and dy north of a field; empty outside A to R.
QString NeighbourField(const QString& field, int dx, int dy);

// Every pass of the statistics window over one band, in the order the window runs them.
struct StatisticsRun {
    QString homeLocator;
    std::vector<QsoRecord> qsos; // band-index order
    HourlyResult hourly;
    HeadingStats headings;
    std::vector<PrefixRow> prefixes;
    WorkedSquaresResult squares;
};
StatisticsRun RunStatistics(std::vector<QsoRecord> qsos, const QString& homeLocator,
                            int antennaAngle, qint64 bandPointsSum, const CountryTable& countries);
