/*
 * Tests the locator code. LocatorToPoint gives a subsquare centre in radians, Distance gives whole
 * km plus one, Azimuth gives a heading, and the multiplier set is checked with IsNewMultiplier.
 * Expected values come from great-circle formulas in the anonymous namespace, fed either by
 * LocatorToPoint or straight from the locator's characters. A sweep of pairs from a fixed-seed
 * generator compares both over the whole grid. Text that is not a full six-character locator gives
 * distance 1 and NoAzimuth throughout.
 */
#include "core/Locator.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {
// Great-circle distance by the haversine formula, as an independent check.
double haversineKm(const QString& a, const QString& b) {
    const GeoPoint p = *LocatorToPoint(a);
    const GeoPoint q = *LocatorToPoint(b);
    // The haversine h = sin²(Δφ/2) + cos φ1 cos φ2 sin²(Δλ/2) gives the central angle 2·asin(√h).
    // Multiplied by 20016/π, an angle of π radians (half the globe) is 20016 km.
    const double h = std::pow(std::sin((q.latitude - p.latitude) / 2), 2) +
                     std::cos(p.latitude) * std::cos(q.latitude) *
                         std::pow(std::sin((q.longitude - p.longitude) / 2), 2);
    return 20016 / M_PI * 2 * std::asin(std::sqrt(h));
}
// Degrees to radians: 90 * Degree is π/2.
constexpr double Degree = M_PI / 180;

// The centre of a locator's subsquare in degrees, read from its characters here, not through
// the code under test.
struct Centre {
    double lat, lon;
};
Centre centreOf(const QString& l) {
    const auto at = [&](int i, char base) { return l[i].unicode() - base; };
    // Latitude is the second letter times 10° from -90, plus the third character in degrees, plus
    // the sixth letter in 24ths of a degree, plus half of one. Longitude uses the first, fourth
    // and fifth characters at 20°, 2° and 1/12°. For JN76TO: latitude (13-9)·10+6+14/24+1/48 ≈
    // 46.604 and longitude 0+14+19/12+1/24 = 15.625, matching the first test.
    return {(at(1, 'A') - 9) * 10.0 + at(3, '0') + at(5, 'A') / 24.0 + 1 / 48.0,
            (at(0, 'A') - 9) * 20.0 + 2 * at(2, '0') + at(4, 'A') / 12.0 + 1 / 24.0};
}

// Great circle in double: haversine distance and the initial bearing of the forward formula.
double greatCircleKm(Centre a, Centre b) {
    const double p1 = a.lat * Degree, p2 = b.lat * Degree, dl = (b.lon - a.lon) * Degree;
    const double h = std::pow(std::sin((p2 - p1) / 2), 2) +
                     std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
    // The clamp keeps rounding from pushing √h past 1, where asin has no real value; this happens
    // near antipodes.
    return 20016 / M_PI * 2 * std::asin(std::min(1.0, std::sqrt(h)));
}
double bearingDegrees(Centre a, Centre b) {
    const double p1 = a.lat * Degree, p2 = b.lat * Degree, dl = (b.lon - a.lon) * Degree;
    // The initial bearing is atan2(sin Δλ cos φ2, cos φ1 sin φ2 − sin φ1 cos φ2 cos Δλ). Due east
    // along the equator gives y > 0 and x = 0, so 90.
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    const double deg = std::atan2(y, x) / Degree;
    // atan2 answers in (−180, 180]; a negative value moves into [0, 360).
    return deg < 0 ? deg + 360 : deg;
}
} // namespace

TEST(Locator, PointIsTheCentreOfTheSubsquare) {
    const GeoPoint jn76to = *LocatorToPoint("JN76TO");
    EXPECT_DOUBLE_EQ(jn76to.longitude / Degree, 14 + 19 / 12.0 + 1 / 24.0);
    EXPECT_DOUBLE_EQ(jn76to.latitude / Degree, 46 + 14 / 24.0 + 1 / 48.0);
    // The south-west corner of the grid: its centre is half a subsquare in from −180 and −90.
    const GeoPoint aa = *LocatorToPoint("AA00AA");
    EXPECT_DOUBLE_EQ(aa.longitude / Degree, -180 + 1 / 24.0);
    EXPECT_DOUBLE_EQ(aa.latitude / Degree, -90 + 1 / 48.0);
    const GeoPoint lower = *LocatorToPoint("jn76to");
    EXPECT_DOUBLE_EQ(lower.latitude, jn76to.latitude);
    for (const char* bad : {"JN76", "JN76T", "JN76TOX", "JN7?TO", "JN76T?", "?N76TO", "JNA6TO",
                            "JN7 TO", "", "J#76TO"})
        EXPECT_FALSE(LocatorToPoint(bad)) << bad;
}

TEST(Locator, DistanceAndAzimuthWithoutGeometry) {
    const struct {
        const char* from;
        const char* to;
    } cases[] = {{"JN76TO", "JN76"},   {"JN76", "JN76TO"}, {"JN76TO", "JN7?TO"},
                 {"??????", "JN76TO"}, {"JN76TO", ""},     {"JN76TO", "JNX6TO"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Distance(c.from, c.to), 1) << c.from << " " << c.to;
        EXPECT_EQ(Azimuth(c.from, c.to), NoAzimuth) << c.from << " " << c.to;
    }
}

TEST(Locator, SameSubsquareIsOneKmAndHeadsNorthAboveFortyFive) {
    EXPECT_EQ(Distance("JN76TO", "JN76TO"), 1);
    EXPECT_EQ(Azimuth("JN76TO", "JN76TO"), 0);
    // KP20LE lies near 60° north, above 45, so it heads 0 like JN76TO.
    EXPECT_EQ(Distance("KP20LE", "KP20LE"), 1);
    EXPECT_EQ(Azimuth("KP20LE", "KP20LE"), 0);
    // Below 45 degrees the formula gives 360 - arccos(tan(latitude)), west of itself.
    const struct {
        const char* locator;
        int heading;
    } below[] = {{"JJ00AA", 270}, {"JM00AA", 305}, {"AA00AA", 180}, {"JA00AA", 180}};
    // For JJ00AA the latitude is 1/48°, and tan of that is about 0.00036. arccos of that is about
    // 89.98, and 360 minus that rounds to 270.
    for (const auto& b : below) {
        EXPECT_EQ(Distance(b.locator, b.locator), 1) << b.locator;
        EXPECT_EQ(Azimuth(b.locator, b.locator), b.heading) << b.locator;
    }
}

TEST(Locator, DistanceIsTheWholeKmPlusOne) {
    const char* pairs[][2] = {
        {"JN76TO", "JN76TP"}, {"JN76TO", "JN75TO"}, {"JN76TO", "JN86AA"}, {"JN76TO", "JO60AA"},
        {"JN76TO", "IO91WM"}, {"JN76TO", "KP20LE"}, {"JN76TO", "FN31PR"}, {"JN76TO", "QF56OD"},
        {"JN76TO", "RB32ID"}, {"AA00AA", "RR99XX"}, {"JJ00AA", "JJ00AB"}, {"IO91WM", "JN58TD"},
    };
    for (const auto& p : pairs) {
        const double km = haversineKm(p[0], p[1]);
        const int d = Distance(p[0], p[1]);
        EXPECT_GE(d, 1);
        // The expected value is the truncated haversine plus one, and swapping the ends must not
        // change it.
        EXPECT_EQ(d, static_cast<int>(km) + 1) << p[0] << " " << p[1] << " " << km;
        EXPECT_EQ(Distance(p[1], p[0]), d);
    }
    // A neighbouring subsquare to the north: 2.5 minutes of latitude.
    EXPECT_EQ(Distance("JN76TO", "JN76TP"), static_cast<int>(20016.0 / 180 / 24) + 1);
}

TEST(Locator, DistanceGrowsSmoothlyPastAQuarterCircle) {
    // Along the equator from JJ00AA, one square (2 degrees) at a time, across 90 degrees.
    int previous = 0;
    bool crossed = false;
    for (int square = 40; square <= 50; ++square) {
        const QChar field = QChar('J' + square / 10);
        // Square n is 2n degrees east of JJ00AA: the field letter is 'J' plus n/10 and the digit
        // is n%10. n = 45 gives NJ50AA, 90°.
        const QString to = QString(field) + "J" + QString::number(square % 10) + "0AA";
        const int d = Distance("JJ00AA", to);
        EXPECT_GT(d, previous) << to.toStdString();
        // 20016/180·2 km per square: square 45 gives 10008, the quarter circle checked below.
        EXPECT_NEAR(d, 20016.0 / 180 * 2 * square, 1) << to.toStdString();
        crossed = crossed || (previous <= 10008 && d > 10008);
        previous = d;
    }
    EXPECT_TRUE(crossed);
    EXPECT_EQ(Distance("JJ00AA", "NJ50AA"), 10008); // a quarter circle
    // Nearly antipodal: close to half the circumference, never more.
    const int far = Distance("AA00AA", "RR99XX");
    EXPECT_GT(far, 19900);
    // The +1 over 20016 km of half circumference makes 20017 the most any pair can give.
    EXPECT_LE(far, 20017);
}

TEST(Locator, AntipodalPairsAreHalfTheCircumference) {
    // The quick way steps aside here and the exact one decides, on its branch for a negative
    // cosine: each pair is a subsquare centre and its antipode (the field letter of longitude
    // moves by 9, latitude's field, square and subsquare mirror).
    const std::vector<std::pair<QString, QString>> pairs{
        {"JN76TO", "AE73TJ"}, {"AE73TJ", "JN76TO"}, {"IO91WM", "RD98WL"},
        {"KP20LE", "BC29LT"}, {"JJ00AA", "AI09AX"}, {"FN31PR", "OE38PG"},
    };
    for (const auto& [from, to] : pairs) {
        const int d = Distance(from, to);
        EXPECT_GT(d, 19700) << from.toStdString() << " " << to.toStdString();
        EXPECT_LE(d, 20017) << from.toStdString() << " " << to.toStdString();
        // Within 1.5 km of haversine, since truncation and the +1 can add up to a little over one
        // km.
        EXPECT_NEAR(d, haversineKm(from, to), 1.5) << from.toStdString() << " " << to.toStdString();
    }
    EXPECT_NEAR(Distance("JN76TO", "AE73TJ"), 20017, 3);
}

TEST(Locator, AzimuthPointsTheWay) {
    const struct {
        const char* to;
        int low, high;
    } cases[] = {
        {"JN76TP", 0, 0},     {"JN76TN", 180, 180}, {"JN76UO", 89, 91},   {"JN76SO", 269, 271},
        {"JN76UP", 1, 89},    {"JN76SP", 271, 359}, {"JN76UN", 91, 179},  {"JN76SN", 181, 269},
        {"IO91WM", 300, 310}, {"KP20LE", 15, 30},   {"FN31PR", 295, 310},
    };
    for (const auto& c : cases) {
        const int a = Azimuth("JN76TO", c.to);
        EXPECT_GE(a, c.low) << c.to;
        EXPECT_LE(a, c.high) << c.to;
    }
}

TEST(Locator, MultiplierSetHasItsSquaresAndCounts) {
    const QStringList& all = MultiplierLocators();
    EXPECT_EQ(all.size(), 784);
    const struct {
        const char* square;
        int count;
    } squares[] = {{"JN65", 64}, {"JN66", 82}, {"JN75", 235}, {"JN76", 333}, {"JN86", 70}};
    // The five counts add up to 784, so the whole set lies in these five squares.
    for (const auto& s : squares)
        EXPECT_EQ(all.filter(QRegularExpression(QString("^") + s.square)).size(), s.count)
            << s.square;
    for (const char* yes : {"JN76TO", "JN65RX", "JN65SU", "JN66QF", "JN75QM", "JN75QP", "JN76UF",
                            "JN76XU", "JN86HL", "JN86CV"})
        EXPECT_TRUE(IsMultiplierLocator(yes)) << yes;
    // Lower case, a short text and a trailing space are not members, because membership compares
    // the text exactly.
    for (const char* no : {"JN76XV", "JN77AA", "JN65RW", "JN75QN", "JN76UC", "JN86HM", "jn76to",
                           "JN76T", "JN76TO ", ""})
        EXPECT_FALSE(IsMultiplierLocator(no)) << no;
}

TEST(Locator, NewMultiplierIsAMemberNotYetCounted) {
    const QStringList counted = {"JN76TO", "JN75AL"};
    EXPECT_FALSE(IsNewMultiplier(counted, "JN76TO"));
    EXPECT_TRUE(IsNewMultiplier(counted, "JN76TN"));
    // JN77AA is not in the set, so it is never new, whatever has been counted.
    EXPECT_FALSE(IsNewMultiplier(counted, "JN77AA"));
    EXPECT_TRUE(IsNewMultiplier({}, "JN86AH"));
}

TEST(Locator, AgreesWithAnIndependentGreatCircleOverTheWholeGrid) {
    // A fixed seed draws the same 5000 pairs on every run, so a failure repeats.
    std::mt19937 random(20240611);
    const auto pick = [&](char first, int count) {
        return QChar(first + static_cast<int>(random() % static_cast<unsigned>(count)));
    };
    const auto locator = [&] {
        QString l;
        // Field letters A–R (18), square digits 0–9, subsquare letters A–X (24): only locators
        // that can be read.
        l += pick('A', 18);
        l += pick('A', 18);
        l += pick('0', 10);
        l += pick('0', 10);
        l += pick('A', 24);
        l += pick('A', 24);
        return l;
    };
    int headings = 0;
    for (int i = 0; i < 5000; ++i) {
        const QString from = locator();
        const QString to = locator();
        const Centre a = centreOf(from), b = centreOf(to);
        const double km = greatCircleKm(a, b);
        const int d = Distance(from, to);
        // ASSERT stops at the first pair that disagrees and prints it.
        ASSERT_LE(std::fabs(d - km), 1.0) << from.toStdString() << " " << to.toStdString();
        // Headings are defined away from the poles, the antipode and the home square itself.
        if (std::fabs(a.lat) > 85 || std::fabs(b.lat) > 85 || km > 19900 || km < 1) continue;
        const double expected = bearingDegrees(a, b);
        const int heading = Azimuth(from, to);
        ASSERT_GE(heading, 0);
        ASSERT_LT(heading, 360);
        // Headings compare around the circle: 0 against an expected 359.6 is off by 359.6 one way
        // and 0.4 the other, and 0.4 is kept.
        const double off = std::fabs(heading - expected);
        ASSERT_LE(std::min(off, 360 - off), 1.0)
            << from.toStdString() << " " << to.toStdString() << " " << expected;
        ++headings;
    }
    // At least 4000 of the 5000 pairs must get through the filter, so the heading check cannot be
    // skipped almost entirely.
    EXPECT_GT(headings, 4000);
}

TEST(Locator, BadLocatorsHaveNoGeometry) {
    const char* bad[] = {
        "",
        "J",
        "JN76",
        "JN76T",
        "JN76TOX",
        "JN76TOJN76TO",
        "??????",
        "JN7?TO",
        "?N76TO",
        "JN76T?",
        "JNA6TO",
        "JN7ATO",
        "JN76 O",
        "JN76T#",
        "JN76T\xc3\x84",
        "1N76TO",
        "JN76-O",
        " JN76TO",
        "JN76TO ",
        "\t\t\t\t\t\t",
    };
    for (const char* b : bad) {
        const QString l = QString::fromUtf8(b);
        EXPECT_FALSE(LocatorToPoint(l)) << b;
        for (const auto& [from, to] :
             {std::pair(QString("JN76TO"), l), std::pair(l, QString("JN76TO")), std::pair(l, l)}) {
            EXPECT_EQ(Distance(from, to), 1) << b;
            EXPECT_EQ(Azimuth(from, to), NoAzimuth) << b;
        }
        EXPECT_FALSE(IsMultiplierLocator(l)) << b;
        EXPECT_FALSE(IsNewMultiplier({}, l)) << b;
    }
    // Lower case is read as upper case; the multiplier set compares exactly.
    EXPECT_EQ(Distance("jn76to", "io91wm"), Distance("JN76TO", "IO91WM"));
    EXPECT_EQ(Azimuth("jn76to", "Io91wM"), Azimuth("JN76TO", "IO91WM"));
    // Distance reads lower case, but the set does not, so jn76to is never a new multiplier.
    EXPECT_FALSE(IsNewMultiplier({}, "jn76to"));
    // Letters beyond the grid still give the formula's answer, and never crash.
    EXPECT_GE(Distance("ZZ99ZZ", "JN76TO"), 1);
    const int heading = Azimuth("ZZ99ZZ", "JN76TO");
    EXPECT_TRUE(heading >= 0 && heading < 360) << heading;
}
