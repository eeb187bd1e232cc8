/*
 * Tests the band statistics. DistanceClasses sorts scoring QSOs into distance classes of 100 km.
 * PrefixPass groups QSOs by country prefix, with counts per call digit, points, and a rounded
 * share of a given points total. The helpers build QSOs with only call, distance and points set,
 * and a small country table.
 */
#include "stats/BandStatistics.h"
#include "library/Country.h"

#include <gtest/gtest.h>

namespace {

QsoRecord scored(const QString& call, int km, int points) {
    QsoRecord q;
    q.Call = call;
    q.QSO_distance = km;
    q.QSO_points = points;
    return q;
}

// OE9 maps to OE, and HB0 is the only entry marked false; the HB0AA case shows that such a record
// is counted under HB.
CountryTable countries() {
    return CountryTable({{"S5", "S5", true, "Slovenia"},
                         {"9A", "9A", true, "Croatia"},
                         {"OE", "OE", true, "Austria"},
                         {"OE9", "OE", true, "Austria"},
                         {"HB0", "HB0", false, "Liechtenstein"},
                         {"HB", "HB", true, "Switzerland"}});
}

} // namespace

TEST(DistanceClasses, BoundsAndScoringQsosOnly) {
    // Classes are 100 km wide starting from 0, and class 8 takes 800 km and beyond. A QSO with 0
    // km, or without positive points, is counted in no class.
    const struct {
        int km;
        int points;
        int klass; // -1: counted nowhere
    } cases[] = {
        {1, 1, 0},   {99, 99, 0},   {100, 100, 1}, {199, 5, 1}, {200, 200, 2}, {700, 700, 7},
        {799, 1, 7}, {800, 800, 8}, {2500, 1, 8},  {0, 5, -1},  {150, 0, -1},  {150, -3, -1},
    };
    for (const auto& c : cases) {
        const DistanceCounts counts = DistanceClasses({scored("S51A", c.km, c.points)});
        for (int k = 0; k < DistanceClassCount; ++k)
            EXPECT_EQ(counts[size_t(k)], k == c.klass ? 1 : 0) << c.km << " km, class " << k;
    }
}

TEST(PrefixPass, RowsByCountryWithDigitsPointsAndShare) {
    const std::vector<QsoRecord> qsos{
        scored("S51A", 100, 100),
        scored("S53B", 200, 200),
        scored("9A2X", 300, 300),
        scored("OE9XYZ", 250, 250),
        scored("OE3ABC/P", 150, 150),
        scored("HB0AA", 50, 50), // only an unapproved record: counted as HB
        scored("S52DUP", 90, 0), // no points: left out
        scored("ZZ9ZZ", 5, 5),   // no country: a row of its own, empty prefix
    };
    // The band's points sum, zero-point QSOs included, divides.
    const auto rows = PrefixPass(qsos, countries(), 1000);
    // Rows are sorted by prefix with the empty one first, and the zero-point S52DUP adds neither a
    // row nor a count.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].prefix, "");
    EXPECT_EQ(rows[1].prefix, "9A");
    EXPECT_EQ(rows[2].prefix, "HB");
    EXPECT_EQ(rows[3].prefix, "OE");
    EXPECT_EQ(rows[4].prefix, "S5");
    const PrefixRow& oe = rows[3];
    // OE9XYZ and OE3ABC/P share the OE row, under digits 9 and 3, with 250 + 150 = 400 points,
    // which is 40 % of 1000.
    EXPECT_EQ(oe.sum, 2);
    EXPECT_EQ(oe.digits[9], 1);
    EXPECT_EQ(oe.digits[3], 1);
    EXPECT_EQ(oe.points, 400);
    EXPECT_EQ(oe.percentPoints, 40);
    const PrefixRow& s5 = rows[4];
    EXPECT_EQ(s5.sum, 2);
    EXPECT_EQ(s5.digits[1], 1);
    EXPECT_EQ(s5.digits[3], 1);
    // S5 holds 100 + 200 = 300 points, which is 30 % of 1000; S52DUP adds nothing to it.
    EXPECT_EQ(s5.percentPoints, 30);
    // 5 / 1000 = 0.5 % goes to the even neighbour 0; 50 / 1000 = 5 %.
    EXPECT_EQ(rows[0].percentPoints, 0);
    EXPECT_EQ(rows[2].percentPoints, 5);
    // Halves go to the even neighbour: 25 of 1000 is 2.5 %, 35 of 1000 is 3.5 %.
    EXPECT_EQ(PrefixPass({scored("S51A", 25, 25)}, countries(), 1000)[0].percentPoints, 2);
    EXPECT_EQ(PrefixPass({scored("S51A", 35, 35)}, countries(), 1000)[0].percentPoints, 4);
    // A points sum of 0 gives 0 rather than a division by zero.
    EXPECT_EQ(PrefixPass({scored("S51A", 35, 35)}, countries(), 0)[0].percentPoints, 0);
}

// Two runs on the same input must give rows in the same order with the same values.
TEST(PrefixPass, SameTableEveryRun) {
    const std::vector<QsoRecord> qsos{scored("S51A", 100, 100), scored("9A2X", 300, 300)};
    const auto a = PrefixPass(qsos, countries(), 400);
    const auto b = PrefixPass(qsos, countries(), 400);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].prefix, b[i].prefix);
        EXPECT_EQ(a[i].sum, b[i].sum);
        EXPECT_EQ(a[i].points, b[i].points);
    }
}
