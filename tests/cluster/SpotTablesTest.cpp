#include "cluster/SpotTables.h"
#include "cluster/BandMapLayout.h"
#include "cluster/ClusterLines.h"
#include "platform/IniFile.h"
#include "settings/Options.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(SpotIntake, LaterSpotReplacesTheBandMapRowAndAddsASpotListRow) {
    SpotTables t;
    std::vector<std::pair<QString, QString>> asked;
    const auto worked = [&](const QString& call, const QString& band) {
        asked.push_back({call, band});
        return call == "DL1ABC" && band == "144 MHz";
    };
    int added = 0;
    t.spotAdded = [&] { ++added; };
    EXPECT_EQ(t.AddBandMapSpot("DL1ABC", "12:00", "144300.0", "PA3ABC", worked), SpotIntake::Added);
    EXPECT_EQ(t.AddBandMapSpot("DL1ABC", "12:00", "144310.0", "G4ABC", worked),
              SpotIntake::NotLater);
    EXPECT_EQ(t.AddBandMapSpot("DL1ABC", "11:59", "144310.0", "G4ABC", worked),
              SpotIntake::NotLater);
    EXPECT_EQ(t.AddBandMapSpot("DL1ABC", "12:01", "432200.0", "G4ABC", worked),
              SpotIntake::Replaced);
    EXPECT_EQ(t.AddBandMapSpot("dl1abc", "12:01", "7000.0", "G4ABC", worked), SpotIntake::Added);
    EXPECT_EQ(t.AddBandMapSpot("X1", "12:01", "", "G4ABC", worked), SpotIntake::BadFreq);
    EXPECT_EQ(t.AddBandMapSpot("X1", "1a:01", "144300", "G4ABC", worked), SpotIntake::BadTime);
    EXPECT_EQ(added, 3);

    ASSERT_EQ(t.BandMapTable().size(), 2u);
    EXPECT_EQ(t.BandMapTable()[0].Call, "DL1ABC");
    EXPECT_EQ(t.BandMapTable()[0].Band, "432 MHz");
    EXPECT_EQ(t.BandMapTable()[0].DeCall, "G4ABC");
    EXPECT_FALSE(t.BandMapTable()[0].Duplicate_QSO);
    EXPECT_EQ(t.BandMapTable()[1].Band, ""); // 7 MHz is no cluster band
    ASSERT_EQ(t.PacketSpotsTable().size(), 3u);
    EXPECT_TRUE(t.PacketSpotsTable()[0].Duplicate_QSO);
    EXPECT_EQ(t.PacketSpotsTable()[1].Freq, 432200.0);
    // The worked check asks about the spot's band; an empty band asks about every band.
    const std::vector<std::pair<QString, QString>> want = {
        {"DL1ABC", "144 MHz"}, {"DL1ABC", "432 MHz"}, {"dl1abc", ""}};
    EXPECT_EQ(asked, want);
}

TEST(SpotIntake, AgingRemovesSpotsOlderThanTenMinutesAcrossMidnight) {
    struct Case {
        const char* spot;
        QTime now;
        bool kept;
    } cases[] = {
        {"12:00", QTime(12, 10, 0), true},                                   // 600 s
        {"12:00", QTime(12, 10, 1), false},                                  // 601 s
        {"23:55", QTime(0, 5, 0), true},                                     // 600 s over midnight
        {"23:55", QTime(0, 5, 1), false},   {"23:58", QTime(0, 0, 0), true}, // two minutes old
    };
    for (const Case& c : cases) {
        SpotTables t;
        ASSERT_EQ(t.AddBandMapSpot("DL1ABC", c.spot, "144300.0", "PA3ABC"), SpotIntake::Added);
        t.Age(c.now);
        EXPECT_EQ(t.BandMapTable().size(), c.kept ? 1u : 0u)
            << c.spot << " " << c.now.toString().toStdString();
        EXPECT_EQ(t.PacketSpotsTable().size(), c.kept ? 1u : 0u);
    }
}

TEST(SpotIntake, AfterMidnightAnEveningRowIsNotReplaced) {
    SpotTables t;
    t.AddBandMapSpot("DL1ABC", "23:58", "144300.0", "PA3ABC");
    EXPECT_EQ(t.AddBandMapSpot("DL1ABC", "00:02", "144305.0", "PA3ABC"), SpotIntake::NotLater);
}

namespace {
BandMapMetrics metrics() {
    return {14, 12, [](const QString& call) { return int(call.size()) * 8; }};
}
} // namespace

TEST(BandMap, GeometryOfA360PixelBoxCentredOn144300) {
    const BandMapGeometry g = ComputeGeometry(144300.0, 360);
    EXPECT_EQ(g.halfHeight, 180);
    EXPECT_DOUBLE_EQ(g.lowEdge, 144288.0);
    EXPECT_DOUBLE_EQ(g.highEdge, 144312.0);
    EXPECT_EQ(g.firstTick, 144289); // a tick exactly on the low edge is not drawn
    EXPECT_EQ(g.lastTick, 144311);
    EXPECT_EQ(g.firstTickY, 15);
    EXPECT_EQ(g.tickY(144300), 180);
    EXPECT_EQ(g.markerY, 180);
    // Halves go to the even neighbour.
    EXPECT_EQ(Nearest(2.5), 2);
    EXPECT_EQ(Nearest(3.5), 4);
    EXPECT_EQ(Nearest(-2.5), -2);
    EXPECT_EQ(ComputeGeometry(144300.0, 361).halfHeight, 180);
    EXPECT_EQ(ComputeGeometry(144300.0, 363).halfHeight, 182);
}

TEST(BandMap, NearSpotsArePushedApartAndSpotsOnTheFrequencyAlternate) {
    const BandMapGeometry g = ComputeGeometry(144300.0, 360);
    SpotTables t;
    t.AddBandMapSpot("NEAR", "12:00", "144302.0", "X");
    t.AddBandMapSpot("FAR", "12:00", "144302.1", "X");
    t.AddBandMapSpot("LOW", "12:00", "144295.0", "X");
    t.AddBandMapSpot("OUT", "12:00", "144400.0", "X");
    t.AddBandMapSpot("FARTHER", "12:00", "144500.0", "X");
    t.SortByOffset(144300.0);
    quint64 count = 0;
    const std::vector<TCall> l = LayoutLabels(t.BandMapTable(), 144300.0, g, metrics(), count);
    // Nearest first; the walk stops after the first label outside the window.
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].call, "NEAR");
    EXPECT_EQ(l[0].anchorY, 210); // at its true place
    EXPECT_EQ(l[1].call, "FAR");
    EXPECT_EQ(l[1].scaleY, Nearest(14.1 * 15));
    EXPECT_EQ(l[1].anchorY, 210 + 14); // one line further from the centre
    EXPECT_EQ(l[2].call, "LOW");
    EXPECT_EQ(l[2].anchorY, 105);
    EXPECT_EQ(l[3].call, "OUT");
    EXPECT_EQ(count, 4u);
    // The label's rectangle: centred on its anchor, 85 to 85 + text width.
    EXPECT_EQ(l[0].top, 204);
    EXPECT_EQ(l[0].bottom, 216);
    EXPECT_EQ(l[0].left, 85);
    EXPECT_EQ(l[0].right, 85 + 32);
    EXPECT_TRUE(l[0].contains(86, 210));
    EXPECT_FALSE(l[0].contains(85, 210)); // strictly inside
    EXPECT_FALSE(l[0].contains(86, 204));

    // Two spots on the frequency: both stacks start at the marker, so the first sits on it and
    // the second goes below when the count before it is odd, above when even.
    SpotTables on;
    on.AddBandMapSpot("ON1", "12:00", "144300.0", "X");
    on.AddBandMapSpot("ON2", "12:00", "144300.0", "X");
    on.SortByOffset(144300.0);
    for (quint64 placed = 0; placed < 4; ++placed) {
        quint64 c = placed;
        const auto pair = LayoutLabels(on.BandMapTable(), 144300.0, g, metrics(), c);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(pair[0].anchorY, 180);
        EXPECT_EQ(pair[1].anchorY, (placed + 1) % 2 == 1 ? 180 + 14 : 180 - 14) << placed;
        EXPECT_EQ(c, placed + 2);
    }
}

TEST(BandMap, SortIsByOffsetThenTime) {
    SpotTables t;
    t.AddBandMapSpot("B", "12:05", "144301.0", "X");
    t.AddBandMapSpot("A", "12:01", "144299.0", "X");
    t.AddBandMapSpot("C", "12:00", "144300.5", "X");
    t.SortByOffset(144300.0);
    ASSERT_EQ(t.BandMapTable().size(), 3u);
    EXPECT_EQ(t.BandMapTable()[0].Call, "C");
    EXPECT_EQ(t.BandMapTable()[1].Call, "A");
    EXPECT_EQ(t.BandMapTable()[2].Call, "B");
    EXPECT_DOUBLE_EQ(*t.BandMapTable()[2].OffSet, 1.0);
    EXPECT_EQ(t.PacketSpotsTable().size(), 3u); // the offsets add nothing to the list
}

TEST(ClusterSettings, HostsButtonsAndColoursComeFromTheOptions) {
    const IniFile ini = IniFile::fromBytes("[DXClusterList]\r\nClusterCount=2\r\n"
                                           "Cluster1=dx.example.net:7300\r\nCluster2=gb7xyz\r\n"
                                           "[DXCluster]\r\nDefaultDXCluster=1\r\n"
                                           "[DXClusterButtons]\r\nButton5Text=Login $m\r\n"
                                           "Button5Command=SET/NAME $M\r\n"
                                           "[BandMap]\r\nDupeColor=65280\r\n");
    Options o;
    o.Load(ini);
    EXPECT_EQ(o.dxClusters, QStringList({"dx.example.net:7300", "gb7xyz"}));
    EXPECT_EQ(o.defaultCluster(), "gb7xyz");
    EXPECT_EQ(o.clusterButtons[0].text, "&BYE"); // shipped defaults where the file has none
    EXPECT_EQ(o.clusterButtons[3].command, "SH/WWV");
    EXPECT_EQ(o.clusterButtons[9].text, "$M");
    EXPECT_EQ(FillStationCall(o.clusterButtons[4].text, "S51ABC"), "Login S51ABC");
    EXPECT_EQ(FillStationCall(o.clusterButtons[4].command, "S51ABC"), "SET/NAME S51ABC");
    EXPECT_EQ(o.dupeColor, 0x00FF00u);
    EXPECT_EQ(o.scaleColor, 16777088u);

    // A default index past the list means no default.
    Options none;
    none.Load(IniFile::fromBytes("[DXClusterList]\r\nClusterCount=1\r\nCluster1=a\r\n"
                                 "[DXCluster]\r\nDefaultDXCluster=3\r\n"));
    EXPECT_EQ(none.defaultDXCluster, -1);
    EXPECT_EQ(none.defaultCluster(), "");
}

TEST(BandMap, TheTableIsAlwaysInOrderOfDistanceFromTheCurrentFrequency) {
    // Spots arriving one by one and in batches, replaced, aged, and the frequency moved: the
    // band-map table is always ordered by |centre - Freq| (ties by time), whatever offsets an
    // earlier pass left behind.
    SpotTables t;
    double centre = 144300.0;
    const auto check = [&](int step) {
        const std::vector<BandMapRow>& rows = t.BandMapTable();
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_DOUBLE_EQ(*rows[i].OffSet, std::abs(centre - rows[i].Freq)) << step;
            if (i == 0) continue;
            const double before = std::abs(centre - rows[i - 1].Freq);
            const double here = std::abs(centre - rows[i].Freq);
            ASSERT_TRUE(before < here || (before == here && rows[i - 1].Time <= rows[i].Time))
                << "step " << step << " row " << i;
        }
    };
    QList<SpotText> batch;
    for (int i = 0; i < 400; ++i) {
        const QString time = QTime(12, 0).addSecs(60 * (i % 7)).toString("hh:mm");
        const QString freq = QString::number(144290.0 + (i * 37 % 200) * 0.1, 'f', 1);
        const QString call = "C" + QString::number(i % 50);
        if (i < 200) {
            t.AddBandMapSpot(call, time, freq, "X");
        } else {
            batch << SpotText{call, time, freq, "X"};
            if (i % 13 != 0) continue;
            t.AddBandMapSpots(batch);
            batch.clear();
        }
        // The frequency moves away and back across the spots, as a tuning radio does.
        if (i % 29 == 0) centre += (i % 58 == 0 ? 7.3 : -4.1);
        if (i % 61 == 0) t.Age(QTime(12, 13));
        t.SortByOffset(centre);
        check(i);
        // Every call is on the band map once.
        QSet<QString> calls;
        for (const BandMapRow& r : t.BandMapTable()) {
            ASSERT_FALSE(calls.contains(r.Call)) << i;
            calls.insert(r.Call);
        }
    }
}

TEST(SpotIntake, ABatchTakesSpotsAsOneByOneWouldAndWorkedMarksFollowTheLog) {
    const QList<SpotText> spots = {
        {"DL1ABC", "12:00", "144300.0", "A"}, {"OK1KIR", "12:00", "432200.0", "B"},
        {"DL1ABC", "12:01", "144305.0", "C"}, {"DL1ABC", "12:01", "144306.0", "D"},
        {"X1", "12:02", "-144300", "E"},      {"DL1ABC", "12:03", "144307.0", "F"},
        {"S51ZZ", "12:03", "7064.6", "G"},
    };
    QSet<QString> log{"OK1KIR\n432 MHz"};
    const auto worked = [&](const QString& call, const QString& band) {
        return log.contains(call + '\n' + band) || (band.isEmpty() && log.contains(call + '\n'));
    };
    SpotTables single, batch;
    std::vector<SpotIntake> one;
    for (const SpotText& s : spots)
        one.push_back(single.AddBandMapSpot(s.call, s.time, s.freq, s.spotter, worked));
    int added = 0;
    batch.spotAdded = [&] { ++added; };
    EXPECT_EQ(batch.AddBandMapSpots(spots, worked), one);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(one,
              (std::vector<SpotIntake>{SpotIntake::Added, SpotIntake::Added, SpotIntake::Replaced,
                                       SpotIntake::NotLater, SpotIntake::BadFreq,
                                       SpotIntake::Replaced, SpotIntake::Added}));
    for (const SpotTables* t : {&single, &batch}) {
        QStringList rows;
        for (const BandMapRow& r : t->BandMapTable())
            rows << r.Call + " " + r.DeCall + (r.Duplicate_QSO ? " worked" : "");
        EXPECT_EQ(rows, QStringList({"OK1KIR B worked", "DL1ABC F", "S51ZZ G"}));
        EXPECT_EQ(t->PacketSpotsTable().size(), 5u);
    }

    // DL1ABC is logged on 144 MHz, and S51ZZ on some band: their spots turn worked, in both
    // tables; a recheck with nothing new changes nothing.
    log << "DL1ABC\n144 MHz"
        << "S51ZZ\n";
    EXPECT_TRUE(batch.RecheckWorked(worked));
    for (const BandMapRow& r : batch.BandMapTable())
        EXPECT_TRUE(r.Duplicate_QSO) << r.Call.toStdString();
    for (const PacketSpotRow& r : batch.PacketSpotsTable())
        EXPECT_TRUE(r.Duplicate_QSO) << r.Call.toStdString();
    EXPECT_FALSE(batch.RecheckWorked(worked));
    // Deleted from the log again.
    log.remove("OK1KIR\n432 MHz");
    EXPECT_TRUE(batch.RecheckWorked(worked));
    EXPECT_FALSE(batch.BandMapTable()[0].Duplicate_QSO);
}

// A spot far from the centre (a typing error, or the other end of the microwave bands) is placed
// and ordered without overflowing the scale's integers.
TEST(BandMap, FarSpotsAreClampedOnTheScale) {
    SpotTables t;
    t.AddBandMapSpot("NEAR", "12:00", "144301.0", "X");
    t.AddBandMapSpot("TYPO", "12:00", "9330368887.0", "X");
    t.AddBandMapSpot("MW", "12:00", "248000000.0", "X");
    t.AddBandMapSpot("LOW", "12:00", "50.0", "X");
    for (const double centre : {144300.0, 248000000.0, 9330368887.0, 1e300}) {
        const BandMapGeometry g = ComputeGeometry(centre, 400);
        EXPECT_LE(g.lastTick - g.firstTick, 400 / 15 + 1) << centre;
        t.SortByOffset(centre);
        quint64 count = 0;
        const std::vector<TCall> l = LayoutLabels(t.BandMapTable(), centre, g, metrics(), count);
        ASSERT_FALSE(l.empty());
        for (const TCall& c : l) {
            EXPECT_LE(std::abs(c.scaleY), FarY) << c.call.toStdString() << " " << centre;
            EXPECT_LE(c.top, c.bottom);
        }
    }
    const BandMapGeometry g = ComputeGeometry(144300.0, 400);
    EXPECT_EQ(ScaleYOf(9330368887.0, g), FarY);
    EXPECT_EQ(ScaleYOf(-1e12, g), -FarY);
}

TEST(BandMap, ScaleNumbersEveryTenKHzEndLeftOfTheTicks) {
    const BandMapGeometry g = ComputeGeometry(144300.0, 360);
    const auto numbers = ScaleNumbers(g, 16, [](const QString& t) { return int(t.size()) * 7; });
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0].text, "144290");
    EXPECT_EQ(numbers[2].text, "144310");
    EXPECT_EQ(numbers[1].left + numbers[1].width, NumberRight);
    EXPECT_EQ(numbers[1].top, g.tickY(144300) - 8);
    // Around zero (no radio yet) the negative numbers are numbers too.
    const auto zero =
        ScaleNumbers(ComputeGeometry(0, 360), 16, [](const QString& t) { return int(t.size()); });
    ASSERT_EQ(zero.size(), 3u);
    EXPECT_EQ(zero[0].text, "-10");
    EXPECT_EQ(zero[1].text, "0");
}
