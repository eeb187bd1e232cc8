/*
 * Computes the statistics window's results for one band's QSOs: hourly rates with running totals,
 * the distance reached in each antenna heading together with its three best directions, and the
 * worked locator squares. It also works out the geometry for placing diagrams and map tiles.
 * RunStatistics runs the passes in order and hands the hourly pass's total distance to the heading
 * pass as its hundred percent.
 */
#include "StatisticsPasses.h"

#include "core/Locator.h"
#include "core/Rounding.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace {

int hourOf(const QsoRecord& q) {
    // A record without a valid time is counted in hour 0 rather than looping for ever.
    return std::max(0, q.Time.hour());
}

int nearestInt(double x) {
    return int(RoundHalfEven(x));
}

} // namespace

HourlyResult HourlyRates(const std::vector<QsoRecord>& qsos) {
    HourlyResult r;
    r.classes = DistanceClasses(qsos);
    qint64 total = 0; // T
    qint64 p = 0;
    int c = 0;
    int previous = -1;
    // close ends hour k. Its bar takes the open counts and adds them to the running total, and the
    // counts are reset for the next hour.
    auto close = [&](int k, int cumulativeQsos) {
        HourBar bar;
        bar.hour = k;
        bar.qsos = c;
        // The bar's points are the hour's summed QSO_distance divided by 1000 and rounded: 12600
        // gives 13.
        bar.points = nearestInt(double(p) / 1000.0);
        bar.cumulativeQsos = cumulativeQsos;
        total += p;
        // Rounded as the hour's own bar is, so that the first hour shows the same on both.
        bar.cumulativePoints = nearestInt(double(total) / 1000.0);
        r.hours.push_back(bar);
        p = 0;
        c = 0;
    };
    for (size_t index = 0; index < qsos.size(); ++index) {
        const QsoRecord& q = qsos[index];
        // Every QSO with points counts towards the per-QSO average, whatever its hour.
        if (q.QSO_points > 0) ++r.scoringQsos;
        const int h = hourOf(q);
        // Only a QSO in the same hour as the one before it extends the open bar; any change of
        // hour closes it.
        if (h == previous) {
            if (q.QSO_points >= 1) {
                p += q.QSO_distance;
                ++c;
            }
        } else {
            // The loop closes the old hour and every hour skipped after it, wrapping at 24, with
            // the index of the first QSO of the new hour as the running QSO count. For example,
            // hours 23 then 1 close 23 and an empty 0.
            if (previous >= 0)
                for (int k = previous; k != h; k = (k + 1) % 24)
                    close(k, int(index));
            // The new hour opens with this QSO's distance and a count of one only when the QSO has
            // at least one point.
            p = q.QSO_points >= 1 ? q.QSO_distance : 0;
            c = q.QSO_points >= 1 ? 1 : 0;
        }
        previous = h;
    }
    // The last hour is closed with every QSO counted; with no QSOs there are no bars.
    if (previous >= 0) close(previous, int(qsos.size()));
    r.totalDistance = total;
    // Average distance per scoring QSO: 1000 km over 3 QSOs gives 333.
    r.qrbPerQso = r.scoringQsos == 0 ? 0 : nearestInt(double(total) / r.scoringQsos);
    return r;
}

const std::array<QString, DistanceClassCount>& DistanceBarCaptions() {
    // The captions run from the farthest class down, the reverse of the DistanceClasses index
    // order.
    static const std::array<QString, DistanceClassCount> captions{
        ">800 km",    "700-800 km", "600-700 km", "500-600 km", "400-500 km",
        "300-400 km", "200-300 km", "100-200 km", "<100 km"};
    return captions;
}

double HeadingStats::bestPercent(int k) const {
    // The share of the total distance held in the k-th best window, in tenths of a percent: 1234
    // km of 5000 km gives 246.8, rounded to 247, so 24.7. It is 0 when there is no k-th best or no
    // total.
    if (best[size_t(k)] < 0 || totalDistance == 0) return 0;
    return double(RoundHalfEven(double(bestDistance[size_t(k)]) * 1000.0 / totalDistance)) / 10.0;
}

int HeadingStats::bestAverage(int k) const {
    const int n = bestCount[size_t(k)];
    // The mean distance per QSO in the k-th best window, or 0 when the window holds none.
    return n == 0 ? 0 : nearestInt(double(bestDistance[size_t(k)]) / n);
}

HeadingStats HeadingPass(const std::vector<QsoRecord>& qsos, const QString& homeLocator,
                         int antennaAngle, qint64 totalDistance) {
    HeadingStats s;
    s.angle = antennaAngle;
    s.totalDistance = totalDistance;
    for (const QsoRecord& q : qsos) {
        // Only six-character locators with a positive distance are binned, one bin per whole
        // degree of azimuth, and an azimuth outside 0..359 is skipped.
        if (q.Received_WWL.size() != 6 || q.QSO_distance <= 0) continue;
        const int d = Azimuth(homeLocator, q.Received_WWL);
        if (d < 0 || d > 359) continue;
        s.distanceSum[size_t(d)] += q.QSO_distance;
        ++s.qsoCount[size_t(d)];
    }
    // The window runs from w1 to w2 degrees around each heading: an angle of 30 gives -15..15, so
    // 31 bins.
    s.w1 = nearestInt(-antennaAngle / 2.0);
    s.w2 = nearestInt(antennaAngle / 2.0);
    // at wraps any degree into 0..359, negatives included: -3 gives 357 and 362 gives 2.
    auto at = [](int degree) { return size_t(((degree % 360) + 360) % 360); };
    std::array<qint64, 360> windowDistance{};
    // Each heading sums the bins of its window. Its percent is that sum as a share of the total
    // distance, in tenths of a percent, or 0 when the total is 0.
    for (int i = 0; i < 360; ++i) {
        qint64 sum = 0;
        int count = 0;
        for (int j = s.w1; j <= s.w2; ++j) {
            sum += s.distanceSum[at(i + j)];
            count += s.qsoCount[at(i + j)];
        }
        windowDistance[size_t(i)] = sum;
        s.windowCount[size_t(i)] = count;
        s.percent[size_t(i)] =
            totalDistance == 0 ? 0.0
                               : double(RoundHalfEven(double(sum) * 1000.0 / totalDistance)) / 10.0;
    }
    // The arc from b - A to b + A, both ends included, taken round 0.
    auto inArc = [&](int d, int b) {
        // An angle of 180 or more covers the whole circle, so no second or third best can be
        // found.
        if (2 * antennaAngle >= 360) return true;
        // Example: with A 30 and b 350, d 10 gives (10 - 350 + 30) mod 360 = 50, which is at most
        // 60, so it is inside; d 25 gives 65, which is outside.
        return ((d - b + antennaAngle) % 360 + 360) % 360 <= 2 * antennaAngle;
    };
    // The three best headings are found in turn. Each is the highest-percent degree outside the
    // arcs of the bests already found, and the lowest degree wins ties. A heading at 0 percent
    // never qualifies, so a best stays -1 when no heading is left.
    for (int k = 0; k < 3; ++k) {
        int bestDegree = -1;
        for (int d = 0; d < 360; ++d) {
            bool excluded = false;
            for (int e = 0; e < k; ++e)
                if (s.best[size_t(e)] >= 0 && inArc(d, s.best[size_t(e)])) excluded = true;
            if (excluded || s.percent[size_t(d)] <= 0) continue;
            if (bestDegree < 0 || s.percent[size_t(d)] > s.percent[size_t(bestDegree)])
                bestDegree = d;
        }
        s.best[size_t(k)] = bestDegree;
        if (bestDegree >= 0) {
            s.bestDistance[size_t(k)] = windowDistance[size_t(bestDegree)];
            s.bestCount[size_t(k)] = s.windowCount[size_t(bestDegree)];
        }
    }
    const double top = s.best[0] >= 0 ? s.percent[size_t(s.best[0])] : 0.0;
    // The scale top is the best percent plus a half, rounded: 24.7 gives 25, and mid is then 12 by
    // integer division.
    s.max = nearestInt(top + 0.5);
    s.mid = s.max / 2;
    s.min = 0;
    return s;
}

HeadingGeometry HeadingDiagram(int width, int height) {
    // b is the width left after a 160-pixel strip on the left, and the circle is centred in that
    // space.
    const int b = width - 160;
    HeadingGeometry g;
    // The radius follows the tighter side. Height 400 and width 800 give b 640, radius 175 and
    // centre (480, 200).
    g.radius = height < b ? nearestInt((height - 50) / 2.0) : nearestInt((width - 210) / 2.0);
    g.cx = nearestInt(b / 2.0) + 160;
    g.cy = nearestInt(height / 2.0);
    return g;
}

QRgb RampColour(int p) {
    // p from 0 to 100 runs from cyan (0, 255, 255) through green and yellow to red (255, 0, 0);
    // the clamp keeps any p above 100 at red.
    const double x = p / 100.0;
    if (x < 1.0 / 3.0) return qRgb(0, 255, nearestInt((1 - 3 * x) * 255));
    if (x < 2.0 / 3.0) return qRgb(nearestInt((3 * x - 1) * 255), 255, 0);
    return qRgb(255, std::clamp(nearestInt((1 - (3 * x - 2)) * 255), 0, 255), 0);
}

namespace {

bool isSquare(const QString& s) {
    return s.size() >= 4 && s[0].toUpper() >= 'A' && s[0].toUpper() <= 'R' &&
           s[1].toUpper() >= 'A' && s[1].toUpper() <= 'R' && s[2].isDigit() && s[3].isDigit();
}

} // namespace

WorkedSquaresResult WorkedSquares(std::vector<QsoRecord> qsos) {
    // The QSOs arrive as the function's own copy, which is sorted by received locator so that
    // equal squares lie together.
    std::stable_sort(qsos.begin(), qsos.end(), [](const QsoRecord& a, const QsoRecord& b) {
        return a.Received_WWL < b.Received_WWL;
    });
    WorkedSquaresResult r;
    // Runs of equal squares among the QSOs that qualify, in locator order.
    auto walk = [&](auto qualifies, auto onRun) {
        QString current;
        int count = 0;
        for (const QsoRecord& q : qsos) {
            if (!qualifies(q)) continue;
            const QString square = q.Received_WWL.left(4).toUpper();
            if (count > 0 && square == current) {
                ++count;
                continue;
            }
            if (count > 0) onRun(current, count);
            current = square;
            count = 1;
        }
        if (count > 0) onRun(current, count);
    };
    // The first walk takes the longest run among QSOs with a distance as 100 percent; when there
    // is none, the result stays empty.
    walk([](const QsoRecord& q) { return q.QSO_distance > 0; },
         [&](const QString&, int n) { r.maxCount = std::max(r.maxCount, n); });
    if (r.maxCount < 1) return r;
    // The second walk adds one square for each run of scoring QSOs, with its count and its
    // percentage of that longest run: 2 of 8 gives 25.
    walk([](const QsoRecord& q) { return q.QSO_points > 0; },
         [&](const QString& square, int n) {
             ++r.distinct;
             r.squares.push_back({square, n, nearestInt(double(n) / r.maxCount * 100.0)});
         });
    return r;
}

std::optional<QPoint> SquareOffset(const QString& home, const QString& square) {
    if (!isSquare(home) || !isSquare(square)) return std::nullopt;
    const QString a = home.toUpper(), b = square.toUpper();
    // Letters step ten squares and digits one, case ignored: home JO62 and square JO71 give (1,
    // -1).
    return QPoint(10 * (b[0].unicode() - a[0].unicode()) + (b[2].digitValue() - a[2].digitValue()),
                  10 * (b[1].unicode() - a[1].unicode()) + (b[3].digitValue() - a[3].digitValue()));
}

std::optional<QPoint> SubSquareIndex(const QString& locator) {
    if (locator.size() != 6 || !isSquare(locator)) return std::nullopt;
    const QString l = locator.toUpper();
    if (l[4] < 'A' || l[4] > 'X' || l[5] < 'A' || l[5] > 'X') return std::nullopt;
    // The sub-square is counted from AA00aa: field letters step 240, digits 24 and sub-square
    // letters 1. JO62QM gives x (9·10 + 6)·24 + 16 = 2320 and y (14·10 + 2)·24 + 12 = 3420.
    const int x = ((l[0].unicode() - 'A') * 10 + l[2].digitValue()) * 24 + (l[4].unicode() - 'A');
    const int y = ((l[1].unicode() - 'A') * 10 + l[3].digitValue()) * 24 + (l[5].unicode() - 'A');
    return QPoint(x, y);
}

std::optional<QPoint> PlaceOnField(const QString& locator, const QString& field, int ox, int oy,
                                   int w, int h) {
    const auto point = SubSquareIndex(locator);
    // "09AX" is the north-west sub-square of the field named by the first two characters.
    const auto reference = SubSquareIndex(field.left(2) + "09AX");
    if (!point || !reference) return std::nullopt;
    // The field's 240 sub-squares fill w across and h down. The north-west sub-square lands at
    // (cx0, cy0), half a sub-square in from ox and oy, and y grows southward.
    const double sx = w / 240.0, sy = h / 240.0;
    const int cx0 = nearestInt(sx / 2) + ox;
    const int cy0 = nearestInt(sy / 2) + oy;
    return QPoint(nearestInt((point->x() - reference->x()) * sx) + cx0,
                  cy0 - nearestInt((point->y() - reference->y()) * sy));
}

QRect QsoMapRect(int width, int height, int pictureWidth, int pictureHeight) {
    // A picture with no size gives an empty rectangle.
    if (pictureWidth <= 0 || pictureHeight <= 0) return {};
    const double sx = double(width) / pictureWidth, sy = double(height) / pictureHeight;
    // With the scales taken from the area, the rectangle equals the area: 800 × 600 with a 480 ×
    // 240 picture gives (0, 0, 800, 600).
    const int w = nearestInt(pictureWidth * sx), h = nearestInt(pictureHeight * sy);
    const int ox = nearestInt(width / 2.0) - nearestInt(pictureWidth * sx / 2);
    const int oy = nearestInt(height / 2.0) - nearestInt(pictureHeight * sy / 2);
    return QRect(ox, oy, w, h);
}

WorkedMapLayout WorkedMapTiles(int width, int height, int tileWidth, int tileHeight) {
    WorkedMapLayout l{};
    if (tileWidth <= 0 || tileHeight <= 0) return l;
    // The centre tile is placed in the middle of the area, and columns and rows count the tiles
    // needed on each side. For example, 1000 × 720 with 480 × 240 tiles gives ox 260 and oy 240,
    // ca 3 and b 4, so 2 columns and 2 rows.
    l.ox = nearestInt(width / 2.0) - nearestInt(tileWidth / 2.0);
    l.oy = nearestInt(height / 2.0) - nearestInt(tileHeight / 2.0);
    const int ca = nearestInt(double(width) / tileWidth) + 1;
    const int b = nearestInt(double(height) / tileHeight) + 1;
    l.columns = nearestInt(ca / 2.0);
    l.rows = nearestInt(b / 2.0);
    return l;
}

QString NeighbourField(const QString& field, int dx, int dy) {
    if (field.size() < 2) return {};
    const int a = field[0].toUpper().unicode() + dx, b = field[1].toUpper().unicode() + dy;
    // A step off the A..R grid gives an empty string, with no wrap round the date line: "AA" with
    // dx -1 gives empty.
    if (a < 'A' || a > 'R' || b < 'A' || b > 'R') return {};
    return QString(QChar(a)) + QChar(b);
}

StatisticsRun RunStatistics(std::vector<QsoRecord> qsos, const QString& homeLocator,
                            int antennaAngle, qint64 bandPointsSum, const CountryTable& countries) {
    StatisticsRun run;
    run.homeLocator = homeLocator;
    run.hourly = HourlyRates(qsos);
    // The heading pass measures its percentages against the hourly pass's total distance.
    run.headings = HeadingPass(qsos, homeLocator, antennaAngle, run.hourly.totalDistance);
    run.prefixes = PrefixPass(qsos, countries, bandPointsSum);
    run.squares = WorkedSquares(qsos);
    // The QSOs are moved into the result last, after every pass has read them.
    run.qsos = std::move(qsos);
    return run;
}
