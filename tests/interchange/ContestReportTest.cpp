/*
 * Checks the contest report and notes writers from two directions. The formatters squareMap,
 * distanceLines, countryRow and bestQsoLines are fed hand-built QSO records. writeReport and
 * writeNotes are run on a stored test contest, and their CRLF files are read back line by line.
 * The report tests rebuild the band summary from the same table, limited to 144 MHz, so the score
 * and average lines are compared with what the scoring code computes rather than with fixed
 * numbers. Most report positions are offsets from the first distance line, so a change to the
 * header block shifts every later index.
 */
#include "interchange/ContestReport.h"
#include "EdiTestSupport.h"
#include "common/TestSupport.h"
#include "library/Country.h"

namespace {

// Twelve records, each made from its prefix and true, covering every call prefix the tests log.
CountryTable countries() {
    std::vector<CountryRecord> records;
    for (const char* p : {"S5", "9A", "OE", "DL", "I", "HA", "OK", "OM", "YU", "SP", "HB", "F"})
        records.push_back({p, p, true, p});
    return CountryTable(records);
}

// Only call, locator, distance and points are set; points above zero are what put a QSO's square
// on the map, as the last check in SquaresAroundTheHomeSquare shows.
QsoRecord scored(const QString& call, const QString& wwl, int km, int points) {
    QsoRecord q;
    q.Call = call;
    q.Received_WWL = wwl;
    q.QSO_distance = km;
    q.QSO_points = points;
    return q;
}

// Each line ends with CRLF, so splitting leaves one empty string after the last break, and only
// that one is dropped; blank lines inside stay, e.g. "a\r\n\r\nb\r\n" gives {"a", "", "b"}.
QStringList fileLines(const QByteArray& bytes) {
    QStringList l = QString::fromLatin1(bytes).split("\r\n");
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

class ReportContest : public EdiContest {
  protected:
    // Rebuilds the summary in this order: open the contest table, limit it to the 144 MHz band,
    // then run RebuildSummary, so the expected sums and averages follow the scoring code.
    TContest summaryOf(const std::vector<QsoRecord>&) {
        LogCursor rules;
        rules.setTable(contest.folder(), contest.tableName());
        rules.open();
        ContestFile::setBandRange(rules, "144 MHz");
        TContest s;
        RebuildSummary(s, rules);
        return s;
    }
};

} // namespace

// Each map row is a run of five-character cells, a space or marker followed by a four-character
// square. Columns run west to east by longitude digit, rows north to south by latitude digit. In
// the west-and-north case the squares span longitudes 7 to 9 and latitudes 7 to 5, so JN75 opens
// the bottom row and JN95 sits two cells to its right, after a blank cell.
TEST(ReportMap, SquaresAroundTheHomeSquare) {
    const struct {
        const char* name;
        std::vector<QString> worked; // locators of scoring QSOs
        int count;
        QStringList rows;
    } cases[] = {
        {"one square east", {"JN86AH"}, 1, {"<JN76>JN86"}},
        {"nothing worked", {}, 0, {"<JN76"}},
        {"home worked counts", {"JN76AA", "JN76TO"}, 1, {"<JN76"}},
        {"same square twice", {"JN86AH", "JN86BB"}, 1, {"<JN76>JN86"}},
        {"west and north, east cell empty",
         {"JN75AA", "JN87AA", "JN95AA"},
         3,
         {"      JN87", "<JN76>    ", " JN75      JN95"}},
        {"row with nothing is empty", {"JN74AA", "JN76XX"}, 2, {"<JN76", "", " JN74"}},
        {"lower case and a short locator stay apart",
         {"jn86ah", "JN8", "", "J?76AA"},
         1,
         {"<JN76>JN86"}},
    };
    // Every locator becomes a 100-point QSO. In the last case only "jn86ah" yields a square, JN86,
    // so the count is 1; the short, empty and '?' locators add nothing.
    for (const auto& c : cases) {
        std::vector<QsoRecord> qsos;
        for (const QString& w : c.worked)
            qsos.push_back(scored("S51A", w, 100, 100));
        // The home square JN76 is always drawn with '<', but it enters the count only when a
        // scoring QSO was made in it, as the "home worked counts" and "nothing worked" cases show.
        const auto map = ContestReport::squareMap("JN76TO", qsos);
        EXPECT_EQ(map.count, c.count) << c.name;
        EXPECT_EQ(map.rows, c.rows) << c.name << ": " << map.rows.join('|').toStdString();
    }
    // Squares of QSOs without points are not on the map.
    EXPECT_EQ(ContestReport::squareMap("JN76TO", {scored("S51A", "JN86AH", 100, 0)}).rows,
              QStringList{"<JN76"});
}

TEST(ReportMap, HomeSquareNotWorkedButWestRow) {
    // A row holding only the home square east of worked cells keeps the blanks before it.
    const auto map = ContestReport::squareMap(
        "JN76TO", {scored("A", "JN74AA", 1, 1), scored("B", "JN56AA", 1, 1)});
    // Columns run from longitude 5 (JN56) to 7 and rows from latitude 6 down to 4. The top row is
    // therefore " JN56", a blank cell, then "<JN76". The middle row is empty, and JN74 follows two
    // blank cells.
    EXPECT_EQ(map.rows, (QStringList{" JN56     <JN76", "", "           JN74"}))
        << map.rows.join('|').toStdString();
    // Only the two worked squares count, since no QSO was made in the home square.
    EXPECT_EQ(map.count, 2);
}

TEST(ReportRows, DistanceLinesCarryCountryRowsFromColumn38) {
    // Value-initialised, so every bucket not set below stays zero, which the check on bucket 2
    // relies on.
    DistanceCounts counts{};
    counts[0] = 3;
    counts[1] = 12;
    counts[8] = 1;
    std::vector<PrefixRow> rows;
    // Row i carries prefix P00 to P10, count i + 1, points 100 × (i + 1) and percent i, so each
    // expected line can be read back against its index.
    for (int i = 0; i < 11; ++i)
        rows.push_back(PrefixRow{
            QString("P%1").arg(i, 2, 10, QChar('0')), {}, i + 1, qint64(100 * (i + 1)), i});
    // Nine distance buckets give nine lines; the two country rows beyond them add lines of their
    // own, hence 11.
    const QStringList l = ContestReport::distanceLines(counts, rows);
    ASSERT_EQ(l.size(), 11);
    EXPECT_EQ(l[0], "    < 100 km : 3                     P00  1           100    0");
    EXPECT_EQ(l[1], "100 - 200 km : 12                    P01  2           200    1");
    EXPECT_EQ(l[8], "    > 800 km : 1                     P08  9           900    8");
    // indexOf is zero-based, so 37 puts each country row in the 38th column, after the padded
    // distance text.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(l[i].indexOf('P'), 37) << i;
    // Rows ten and later stand alone after 37 spaces.
    EXPECT_EQ(l[9], QString(37, ' ') + "P09  10         1000    9");
    EXPECT_EQ(l[10], QString(37, ' ') + "P10  11         1100   10");
    // Without country rows a line ends after its count.
    EXPECT_EQ(ContestReport::distanceLines(counts, {})[2], "200 - 300 km : 0");
    // A prefix too long for its field and numbers too wide write no negative fill.
    EXPECT_EQ(ContestReport::countryRow(PrefixRow{"LONGPX", {}, 1234567, 123456789, 100}),
              "LONGPX1234567123456789  100");
}

TEST(ReportRows, TenBestQsosByPoints) {
    std::vector<QsoRecord> qsos;
    for (int i = 1; i <= 12; ++i)
        qsos.push_back(scored("S5" + QString::number(i) + "A", "JN86AH", i * 10, i * 10));
    // Added last with 500 points, yet it must come first, so the order is by points, not by
    // insertion.
    qsos.push_back(scored("OE3ABCDEFGHIJKLMN", "JN8", 1, 500));
    const QStringList l = ContestReport::bestQsoLines(qsos);
    // Thirteen QSOs in, ten out: 500, then 120 down to 40, so S54A is the last one kept and S51A
    // to S53A drop.
    ASSERT_EQ(l.size(), 10);
    // A call longer than its field and a short locator are written as they are.
    EXPECT_EQ(l[0], "OE3ABCDEFGHIJKLMNJN8            500");
    EXPECT_EQ(l[1], "S512A           JN86            120");
    EXPECT_EQ(l[9], "S54A            JN86            40");
    EXPECT_EQ(ContestReport::bestQsoLines({}).size(), 0);
}

// QSO 4 repeats QSO 1 with zero points, so five QSOs are counted but only four are valid, and S5
// still shows a single QSO in the country rows.
TEST_F(ReportContest, ReportOfABand) {
    contest.header.setOperatorLines({"S59ABC", "S57XX"});
    add(qso(1, "S51XY", "JN86AH", "SSB"));
    add(qso(2, "9A1A", "JN75XS", "CW"));
    QsoRecord far = qso(3, "DL1XX", "JO62QM");
    add(far);
    add(qso(4, "S51XY", "JN86AH", "SSB", 0)); // a dupe without points
    QsoRecord shortWwl = qso(5, "OE3A", "JN8", "SSB", 50);
    add(shortWwl);
    const QString file = dir.filePath("c.rep");
    const auto r = ContestReport::writeReport(contest, "144 MHz", file, countries());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QByteArray bytes = readAll(file);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QStringList l = fileLines(bytes);
    const auto qsos = band("144 MHz");
    // The expected Sum of dist. and QRB/QSO values below come from this summary.
    const TContest s = summaryOf(qsos);
    const QStringList expectedHead{
        "Contest report: S59ABC from JN76TO at 144 MHz",
        "=============================================",
        "",
        "Contest       : Test Contest",
        "Date          : 02.05.2026/03.05.2026",
        "",
        "Call          : S59ABC",
        "UL            : JN76TO",
        "",
        "Frequency     : 144 MHz",
        "Category      : SINGLE",
        "Location      :Hill 1 - Ljubljana",
        QString(64, '-'),
        "QSOs          : 5",
        "Valid QSOs    : 4",
        "Sum of dist.  : " + QString::number(s.score) + " km",
        "QRB/QSO       : " + QString::number(s.average),
        "ODX           : DL1XX from JO62QM at " + QString::number(far.QSO_distance) + " km",
        QString(64, '-'),
        "Antenna(s)    : 2x 9el",
        "RX/TX         : IC-9700/IC-9700 PA - 100W",
        "",
        "OP's:S59ABC",
        "S57XX",
        QString(64, '-'),
        "",
        "",
        "QSO's/QRB:                           QSO's/DXCC      Pts   %Pts",
        ""};
    ASSERT_GE(l.size(), expectedHead.size());
    EXPECT_EQ(l.mid(0, expectedHead.size()), expectedHead);
    // at is 29, the index of the first distance line.
    const qsizetype at = expectedHead.size();
    // Three QSOs under 100 km (OE3A without a square among them); countries in prefix order.
    EXPECT_EQ(l[at].left(37), "    < 100 km : 3" + QString(21, ' ')) << l[at].toStdString();
    EXPECT_EQ(l[at].mid(37, 6), "9A   1");
    EXPECT_EQ(l[at + 1].mid(37, 6), "DL   1");
    EXPECT_EQ(l[at + 2].mid(37, 6), "OE   1");
    EXPECT_EQ(l[at + 3].mid(37, 6), "S5   1");
    // The 100-200 km line has no country row beside it, so it ends after a one-digit count, at 16
    // characters.
    EXPECT_EQ(l[at + 4].size(), 16);
    EXPECT_EQ(l[at + 9], "");
    EXPECT_EQ(l[at + 12], "Top ten per QRB:");
    // The lines up to at + 17 hold the five QSOs, the zero-point dupe among them; in the
    // empty-band test the map header sits five lines nearer the heading.
    EXPECT_TRUE(l[at + 13].startsWith("DL1XX           JO62            "))
        << l[at + 13].toStdString();
    EXPECT_EQ(l[at + 18], "");
    EXPECT_EQ(l[at + 19], "");
    // The QSO with points but a locator too short for a square is left off the map.
    EXPECT_EQ(l[at + 20], "Worked UL fields - 3");
    // The rows run N6, N7, N8, N9, O0, O1, O2, so JO62 is six rows above JN76, with five empty
    // rows between them. The columns run from longitude 6 (JO62) to 8 (JN86), which puts JN75 one
    // blank cell in.
    EXPECT_EQ(l[at + 21], "");
    // JO62 in the north row, five empty rows, home with JN86 east of it, JN75 south.
    EXPECT_EQ(l.mid(at + 22),
              (QStringList{" JO62", "", "", "", "", "", "     <JN76>JN86", "      JN75"}))
        << l.mid(at + 22).join('|').toStdString();
}

TEST_F(ReportContest, EmptyBandAndNoOperators) {
    // Once the second address line is cleared, the location reads "Hill 1" after ": ", unlike the
    // joined form in ReportOfABand.
    contest.header.PAdr2.clear();
    const QString file = dir.filePath("e.rep");
    ASSERT_TRUE(ContestReport::writeReport(contest, "144 MHz", file, countries()).ok);
    const QStringList l = fileLines(readAll(file));
    EXPECT_EQ(l[11], "Location      : Hill 1");
    EXPECT_EQ(l[13], "QSOs          : 0");
    EXPECT_EQ(l[14], "Valid QSOs    : 0");
    // Without QSOs the ODX call and locator are empty and the distance is 0.
    EXPECT_EQ(l[17], "ODX           :  from  at 0 km");
    // With no operator lines the OP's label runs straight into the rule. Everything below
    // therefore sits two lines higher than in ReportOfABand, with the first distance line at 27
    // instead of 29.
    EXPECT_EQ(l[22], "OP's:" + QString(64, '-'));
    EXPECT_EQ(l[23], "");
    EXPECT_EQ(l[26], "");
    EXPECT_EQ(l[27], "    < 100 km : 0");
    EXPECT_EQ(l[35], "    > 800 km : 0");
    // The best-QSO block is empty, so the map header comes three lines after this heading.
    EXPECT_EQ(l[39], "Top ten per QRB:");
    EXPECT_EQ(l[42], "Worked UL fields - 0");
    EXPECT_EQ(l[43], "");
    // The unworked home square forms the only map row and the last line, making 45 lines in all.
    EXPECT_EQ(l[44], "<JN76");
    EXPECT_EQ(l.size(), 45);
}

TEST_F(ReportContest, NotesListTheRemarks) {
    QsoRecord a = qso(1, "S51XY", "JN86AH");
    // Times are written as HH:MM:SS with leading zeros, so 9:05:07 appears as 09:05:07.
    a.Time = QTime(9, 5, 7);
    a.Remarks = "QSB, asked for 432";
    add(a);
    // This QSO has no remark, so it writes no note line.
    add(qso(2, "9A1A", "JN75XS"));
    QsoRecord c = qso(3, "DL1XX", "JO62QM");
    c.Remarks = "sked 1296";
    add(c);
    const QString file = dir.filePath("n.txt");
    ASSERT_TRUE(ContestReport::writeNotes(contest, "144 MHz", file).ok);
    EXPECT_EQ(
        fileLines(readAll(file)),
        (QStringList{"Notes for: S59ABC from JN76TO at 144 MHz",
                     "Contest Test Contest on 02.05.2026/03.05.2026",
                     "========================================", "", "",
                     "09:05:07 - S51XY : QSB, asked for 432", "14:03:00 - DL1XX : sked 1296"}));
}

TEST_F(ReportContest, PercentagesAreSharesOfThePointsSumNotOfTheScore) {
    // Type 1: the score is the points sum times two multipliers, the shares stay of the sum.
    contest.header.ContestType = 1;
    // Points 300 and 100 sum to 400; with two multipliers the score is 800, yet the rows must show
    // 75 and 25, the shares of 400.
    add(qso(1, "S51XY", "JN86AH", "SSB", 300));
    add(qso(2, "9A1A", "JN76TO", "SSB", 100));
    const QString file = dir.filePath("t.rep");
    ASSERT_TRUE(ContestReport::writeReport(contest, "144 MHz", file, countries()).ok);
    const QStringList l = fileLines(readAll(file));
    // Same rebuild as summaryOf, except that the contest type is set on the summary before
    // RebuildSummary runs.
    const TContest s = [&] {
        LogCursor rules;
        rules.setTable(contest.folder(), contest.tableName());
        rules.open();
        ContestFile::setBandRange(rules, "144 MHz");
        TContest t;
        t.contestType = 1;
        RebuildSummary(t, rules);
        return t;
    }();
    ASSERT_EQ(s.multiplierCount, 2);
    ASSERT_EQ(s.score, 2 * s.pointsSum);
    // The heading is found by its text. at + 1 is the blank line under it, so at + 2 and at + 3
    // are the first two country rows: 9A comes before S5 by prefix, although S5 has more points.
    const qsizetype at =
        l.indexOf("QSO's/QRB:                           QSO's/DXCC      Pts   %Pts");
    ASSERT_GE(at, 0);
    EXPECT_EQ(l[at + 2].mid(37), "9A   1           100   25") << l[at + 2].toStdString();
    EXPECT_EQ(l[at + 3].mid(37), "S5   1           300   75") << l[at + 3].toStdString();
}
