/*
 * Tests the statistics passes on hand-built QSO records: hourly rate bars and distance classes,
 * heading windows and their best headings, diagram geometry, the colour ramp, worked-square runs,
 * sub-square placement on field pictures and map tiles, and the statistics options read through
 * Options. Each test calls one free function and checks the fields of its result, mostly from a
 * table of cases with a name or input printed on failure. Records come from qso(), where zero
 * points stands for a duplicate and a zero distance for a QSO with no distance.
 */
#include "stats/StatisticsPasses.h"

#include "core/Locator.h"
#include "platform/IniFile.h"
#include "settings/Options.h"
#include "stats/StatisticsOptions.h"

#include <gtest/gtest.h>

namespace {

// Only time, distance, points and received locator vary between records. Every record gets the
// same call. An unparsable time gives an invalid QTime.
QsoRecord qso(const QString& time, int km, int points, const QString& wwl = {}) {
    QsoRecord q;
    q.Time = QTime::fromString(time, "hh:mm");
    q.QSO_distance = km;
    q.QSO_points = points;
    q.Received_WWL = wwl;
    q.Call = "S51A";
    return q;
}

// Expected values of one HourBar, in the same order as the case tables below list them.
struct Bar {
    int hour, qsos, points, cumulativeQsos, cumulativePoints;
};

} // namespace

// The points columns are in thousands of km, with halves rounded to even. In the first case, 100 +
// 200 gives 0 on hour 10, while the running total of 600 gives 1. In the midnight case, 2500 gives
// 2 and 3000 gives 3. qrbPerQso is the scoring distance over the scoring QSOs: (400 + 600) / 2 =
// 500 in the duplicate case, and 3000 / 2 = 1500 across midnight.
TEST(HourlyRates, BarsPerHourWithGapsMidnightAndDuplicates) {
    const struct {
        const char* name;
        std::vector<QsoRecord> qsos;
        std::vector<Bar> bars;
        int qrbPerQso;
    } cases[] = {
        {"gap hours get zero bars",
         {qso("10:05", 100, 100), qso("10:40", 200, 200), qso("13:20", 300, 300)},
         {{10, 2, 0, 2, 0}, {11, 0, 0, 2, 0}, {12, 0, 0, 2, 0}, {13, 1, 0, 3, 1}},
         200},
        {"1500 km goes to the even thousand, on the running total too",
         {qso("10:00", 1500, 1500)},
         {{10, 1, 2, 1, 2}},
         1500},
        {"one hour shows the same points on its bar and on the running total",
         {qso("10:00", 1300, 1300), qso("10:30", 1300, 1300)},
         {{10, 2, 3, 2, 3}},
         1300},
        {"a duplicate counts in the cumulative bar only",
         {qso("10:00", 400, 400), qso("10:10", 300, 0), qso("11:00", 600, 600)},
         {{10, 1, 0, 2, 0}, {11, 1, 1, 3, 1}},
         500},
        {"serial order running back in time steps through midnight",
         {qso("23:10", 2500, 2500), qso("01:00", 500, 500)},
         {{23, 1, 2, 1, 2}, {0, 0, 0, 1, 2}, {1, 1, 0, 2, 3}},
         1500},
        {"no scoring QSOs: the average is 0, not a division by zero",
         {qso("08:00", 120, 0)},
         {{8, 0, 0, 1, 0}},
         0},
        {"no QSOs, no bars", {}, {}, 0},
    };
    for (const auto& c : cases) {
        const HourlyResult r = HourlyRates(c.qsos);
        // ASSERT returns from the whole test, so a wrong bar count in one case leaves the later
        // cases unchecked.
        ASSERT_EQ(r.hours.size(), c.bars.size()) << c.name;
        for (size_t i = 0; i < c.bars.size(); ++i) {
            const HourBar& got = r.hours[i];
            const Bar& want = c.bars[i];
            EXPECT_EQ(got.hour, want.hour) << c.name << " bar " << i;
            EXPECT_EQ(got.qsos, want.qsos) << c.name << " bar " << i;
            EXPECT_EQ(got.points, want.points) << c.name << " bar " << i;
            EXPECT_EQ(got.cumulativeQsos, want.cumulativeQsos) << c.name << " bar " << i;
            EXPECT_EQ(got.cumulativePoints, want.cumulativePoints) << c.name << " bar " << i;
        }
        EXPECT_EQ(r.qrbPerQso, c.qrbPerQso) << c.name;
    }
}

// The duplicate at 650 km is left out of the classes, the total distance and the scoring count.
// The 0 km QSO with one point still scores, which makes five. 99 km and 100 km fall into classes 0
// and 1, so 100 is the boundary. The captions run the other way from the class indexes: caption 0
// is the far class and caption 8 the near one.
TEST(HourlyRates, DistanceClassesAndTotalCountScoringQsosOnly) {
    const HourlyResult r =
        HourlyRates({qso("10:00", 1500, 1500), qso("10:05", 99, 99), qso("10:06", 100, 100),
                     qso("10:07", 800, 800), qso("10:08", 650, 0), qso("10:09", 0, 1)});
    EXPECT_EQ(r.classes[8], 2); // 1500 and 800 km
    EXPECT_EQ(r.classes[0], 1);
    EXPECT_EQ(r.classes[1], 1);
    EXPECT_EQ(r.classes[6], 0); // the duplicate
    EXPECT_EQ(r.totalDistance, 1500 + 99 + 100 + 800);
    EXPECT_EQ(r.scoringQsos, 5);
    EXPECT_EQ(DistanceBarCaptions()[0], ">800 km");
    EXPECT_EQ(DistanceBarCaptions()[8], "<100 km");
}

namespace {

// A locator at roughly the given heading from home, found by search so the test does not
// depend on the geometry's own rounding.
QString locatorAt(const QString& home, int heading) {
    // Tries 18 × 18 field letters and 100 square digits with the sub-square fixed at LL, which is
    // 32400 candidates. It returns the first exact match, or an empty string when no candidate has
    // that heading.
    for (char a = 'A'; a <= 'R'; ++a)
        for (char b = 'A'; b <= 'R'; ++b)
            for (int d = 0; d < 100; ++d) {
                const QString l = QString(QChar(a)) + QChar(b) + QString::number(d / 10) +
                                  QString::number(d % 10) + "LL";
                if (Azimuth(home, l) == heading) return l;
            }
    return {};
}

} // namespace

// With a 30 degree window, a QSO at 350 degrees lights every degree from 335 through 5 inclusive,
// wrapping past 359. That is 31 degrees in all. The last argument is 500 in the first two blocks
// and 0 in the third.
TEST(HeadingPass, WindowRoundNorthBestHeadingsAndZeroDivisors) {
    const QString home = "JN76TO";
    const QString at350 = locatorAt(home, 350);
    ASSERT_FALSE(at350.isEmpty());
    {
        // One heading only: its window reaches 335..359 and 0..5; best 2 and 3 stay -1.
        const HeadingStats s = HeadingPass({qso("10:00", 500, 500, at350)}, home, 30, 500);
        for (int d = 0; d < 360; ++d) {
            const bool inside = d >= 335 || d <= 5;
            EXPECT_EQ(s.percent[size_t(d)], inside ? 100.0 : 0.0) << d;
            EXPECT_EQ(s.windowCount[size_t(d)], inside ? 1 : 0) << d;
        }
        EXPECT_EQ(s.best[0], 0); // the lowest of the equal degrees
        EXPECT_EQ(s.best[1], -1);
        EXPECT_EQ(s.best[2], -1);
        EXPECT_EQ(s.bestPercent(0), 100.0);
        EXPECT_EQ(s.bestAverage(0), 500);
        EXPECT_EQ(s.bestAverage(1), 0);
        EXPECT_EQ(s.max, 100); // 100.5 to the even neighbour
        EXPECT_EQ(s.mid, 50);
    }
    {
        // A duplicate with a distance counts in the sums; the total divides by scoring QSOs.
        const QString at90 = locatorAt(home, 90);
        const QString at200 = locatorAt(home, 200);
        ASSERT_FALSE(at90.isEmpty());
        ASSERT_FALSE(at200.isEmpty());
        const HeadingStats s =
            HeadingPass({qso("10:00", 400, 400, at90), qso("10:01", 300, 0, at200),
                         qso("10:02", 100, 100, at350), qso("10:03", 100, 100, "JN76"),
                         qso("10:04", 100, 100, "??76TO")},
                        home, 30, 500);
        EXPECT_EQ(s.best[0], 75);
        EXPECT_EQ(s.percent[75], 80.0);
        EXPECT_EQ(s.best[1], 185);
        EXPECT_EQ(s.percent[185], 60.0);
        EXPECT_EQ(s.best[2], 0);
        EXPECT_EQ(s.bestCount[2], 1);
    }
    {
        // Nothing scored: every percentage 0, no best heading, scale 0.
        const HeadingStats s = HeadingPass({qso("10:00", 300, 0, at350)}, home, 30, 0);
        EXPECT_EQ(s.percent[350], 0.0);
        EXPECT_EQ(s.best[0], -1);
        EXPECT_EQ(s.max, 0);
        EXPECT_EQ(s.bestPercent(0), 0.0);
    }
}

// All three cases agree with r = (min(H, W − 160) − 50) / 2, cx = 160 + (W − 160) / 2 and cy = H /
// 2, halves rounded to even. For example, 760 × 500 gives r = 225 and cx = 460. For 461 × 301,
// 125.5 becomes 126, 310.5 becomes 310 and 150.5 becomes 150.
TEST(HeadingDiagram, RadiusAndCentreBySize) {
    const struct {
        int w, h, r, cx, cy;
    } cases[] = {
        {760, 500, 225, 460, 250}, // H < W - 160: fits the height
        {460, 500, 125, 310, 250}, // narrow: fits the width
        {461, 301, 126, 310, 150}, // halves to the even neighbour
    };
    for (const auto& c : cases) {
        const HeadingGeometry g = HeadingDiagram(c.w, c.h);
        EXPECT_EQ(g.radius, c.r) << c.w << "x" << c.h;
        EXPECT_EQ(g.cx, c.cx) << c.w << "x" << c.h;
        EXPECT_EQ(g.cy, c.cy) << c.w << "x" << c.h;
    }
}

// 66 and 67 sit on either side of yellow. Red has risen to 250 at 66, and green starts falling at
// 67. This is why 67 comes last, out of order.
TEST(RampColour, CyanGreenYellowRed) {
    const struct {
        int p;
        QRgb colour;
    } cases[] = {
        {0, qRgb(0, 255, 255)},  {33, qRgb(0, 255, 3)},  {50, qRgb(128, 255, 0)},
        {66, qRgb(250, 255, 0)}, {100, qRgb(255, 0, 0)}, {67, qRgb(255, 252, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RampColour(c.p), c.colour) << c.p;
}

TEST(WorkedSquares, RunsOfSquaresScaledByTheBusiest) {
    // JN86 has three QSOs counting the duplicate, so maxCount is 3, but only two are drawn. JN76
    // shows 2 / 3, rounded to 67 percent. JO70 draws both QSOs, including the one without a
    // distance. The squares come out sorted, not in log order.
    const WorkedSquaresResult r = WorkedSquares({
        qso("10:00", 100, 100, "JN86AB"), qso("10:01", 100, 100, "JN76TO"),
        qso("10:02", 100, 100, "JN86XX"),
        qso("10:03", 100, 0, "JN86CC"), // duplicate: scales m, not drawn
        qso("10:04", 100, 100, "JN76AA"), qso("10:05", 100, 100, "JO70AA"),
        qso("10:06", 0, 5, "JO70AB"), // no distance: drawn, not in m
    });
    EXPECT_EQ(r.maxCount, 3);
    EXPECT_EQ(r.distinct, 3);
    ASSERT_EQ(r.squares.size(), 3u);
    EXPECT_EQ(r.squares[0].square, "JN76");
    EXPECT_EQ(r.squares[0].percent, 67);
    EXPECT_EQ(r.squares[1].square, "JN86");
    EXPECT_EQ(r.squares[1].count, 2);
    EXPECT_EQ(r.squares[2].square, "JO70");
    EXPECT_EQ(r.squares[2].count, 2);

    EXPECT_TRUE(WorkedSquares({qso("10:00", 0, 5, "JN76TO")}).squares.empty());
    // Offsets are counted in squares, east and north. JO70 against JN76 is (O·10 + 0) − (N·10 + 6)
    // = 4 north. IN99 is (I·10 + 9) − (J·10 + 7) = −8 east and 9 − 6 = 3 north. A bad character
    // gives no offset.
    EXPECT_EQ(SquareOffset("JN76", "JO70"), QPoint(0, 4));
    EXPECT_EQ(SquareOffset("JN76", "IN99"), QPoint(-8, 3));
    EXPECT_FALSE(SquareOffset("JN76", "J?70"));
}

TEST(MapPlacement, SubSquaresOnAFieldPicture) {
    // Sub-square indexes count 240 per field and 24 per square, growing east and north. JN09AX is
    // x = 9·240 and y = 13·240 + 9·24 + 23. X is the last valid sub-square letter and R the last
    // field letter, so AY, S and a 5-character locator all fail.
    EXPECT_EQ(SubSquareIndex("AA00AA"), QPoint(0, 0));
    EXPECT_EQ(SubSquareIndex("JN09AX"), QPoint(9 * 240, 13 * 240 + 9 * 24 + 23));
    EXPECT_FALSE(SubSquareIndex("JN09AY"));
    EXPECT_FALSE(SubSquareIndex("JN09A"));
    EXPECT_FALSE(SubSquareIndex("SN09AA"));

    // The cases agree with each point being the sub-square's centre, (index + 0.5) × scale,
    // measured from the field's north-west corner and cut to whole pixels. JN00AA is 239
    // sub-squares south, so 1 + 239·2. JN09BX at scale 1 × 0.5 gives 1.5 and 0.25, kept as 1 and
    // 0. A row north of the field gives a negative y.
    const struct {
        const char* locator;
        int w, h;
        QPoint point;
    } cases[] = {
        {"JN00AA", 480, 480, QPoint(1, 1 + 239 * 2)},   // sx = 2: x = 1
        {"JN09AX", 480, 480, QPoint(1, 1)},             // the reference sub-square
        {"JN90AX", 480, 480, QPoint(1 + 432, 1 + 432)}, // 9 squares east and south
        {"JN09BX", 240, 120, QPoint(1, 0)},             // sx = 1, sy = 0.5
        {"JO00AA", 480, 480, QPoint(1, 1 - 2)},         // just north: on the tile above
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceOnField(c.locator, "JN", 0, 0, c.w, c.h), c.point) << c.locator;
    // The two offsets are added to the point unchanged.
    EXPECT_EQ(PlaceOnField("JN09AX", "JN", 10, 20, 480, 480), QPoint(11, 21));
    EXPECT_FALSE(PlaceOnField("JN09", "JN", 0, 0, 480, 480));
}

TEST(MapPlacement, QsoMapStretchAndWorkedMapTiles) {
    // The QSO map fills the whole widget whatever the picture size, even an odd one such as 301 ×
    // 151.
    EXPECT_EQ(QsoMapRect(480, 240, 400, 200), QRect(0, 0, 480, 240));
    EXPECT_EQ(QsoMapRect(301, 151, 400, 200), QRect(0, 0, 301, 151));
    const WorkedMapLayout l = WorkedMapTiles(1000, 500, 400, 200);
    // The centre tile is placed at (1000 − 400) / 2 = 300 and (500 − 200) / 2 = 150.
    EXPECT_EQ(l.ox, 300);
    EXPECT_EQ(l.oy, 150);
    EXPECT_EQ(l.columns, 2); // nearest(2.5) + 1 = 3 columns wanted, 2 each side
    EXPECT_EQ(l.rows, 2);
    // dx steps east and dy north, so J + 2 is L and N − 1 is M. A step past R or before A gives an
    // empty name.
    EXPECT_EQ(NeighbourField("JN", 2, -1), "LM");
    EXPECT_EQ(NeighbourField("RN", 1, 0), "");
    EXPECT_EQ(NeighbourField("AA", 0, -1), "");
}

// The statistics options come through the settings' one reader, with its limits.
TEST(StatisticsOptions, DefaultsAndRoundTrip) {
    // Load on an empty file must restore every default, overwriting the false flags and the angle
    // of 5 that were set beforehand.
    IniFile empty = IniFile::fromBytes({});
    Options settings;
    settings.statisticsVisible.fill(false);
    settings.antennaAngle = 5;
    settings.Load(empty);
    StatisticsOptions o = settings.statistics();
    for (bool v : o.visible)
        EXPECT_TRUE(v);
    EXPECT_EQ(o.antennaAngle, 30);

    // QSOsByPrefix is the key of visible[6]. The neighbouring flag keeps its default.
    IniFile ini = IniFile::fromBytes("[Statistics]\r\nQSOsByPrefix=0\r\nAntennaAngle=45\r\n");
    settings.Load(ini);
    o = settings.statistics();
    EXPECT_FALSE(o.visible[6]);
    EXPECT_TRUE(o.visible[5]);
    EXPECT_EQ(o.antennaAngle, 45);
    settings.statisticsVisible[0] = false;
    // Save, then Load into a fresh Options, must bring back the flag changed in memory as well as
    // the keys read from the file.
    settings.Save(ini);
    Options back;
    back.Load(ini);
    EXPECT_EQ(back.statistics().visible, settings.statisticsVisible);
    EXPECT_EQ(back.statistics().antennaAngle, 45);

    // Outside 1 to 360 degrees: the default, and the key named.
    for (const char* angle : {"0", "361", "-30"}) {
        // A fresh Options for each value, so the default of 30 comes from Load alone. There is
        // exactly one warning per bad key.
        IniFile bad = IniFile::fromBytes(QByteArray("[Statistics]\r\nAntennaAngle=") + angle);
        Options read;
        const QStringList warnings = read.Load(bad);
        EXPECT_EQ(read.statistics().antennaAngle, 30) << angle;
        ASSERT_EQ(warnings.size(), 1) << angle;
        EXPECT_TRUE(warnings[0].contains("AntennaAngle")) << angle;
    }
}
