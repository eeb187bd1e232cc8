/*
 * Drives the command-line tool on a contest holding three 144 MHz QSOs, the third a zero-point
 * copy of the second. The tests cover EDI export, scoring, import into a new contest, refused
 * input, and an import killed part way through. SetUp writes the descriptor and closes the contest
 * so the tool process reads finished files from disk. A test that edits the contest itself opens
 * and closes it again around the change. Expected values are computed here with the same Distance
 * and RoundHalfEven the tool uses.
 */
#include "EdiTestSupport.h"
#include "common/TestSupport.h"
#include "core/Rounding.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

class EdiToolTest : public EdiContest {
  protected:
    void SetUp() override {
        EdiContest::SetUp();
        add(qso(1, "S51A", "JN86AH", "CW"));
        add(qso(2, "S52B", "JN75TX", "SSB"));
        // Zero points: counted in qsos=3 but left out of scoring_qsos and of every sum below.
        add(qso(3, "S52B", "JN75TX", "SSB", 0));
        contest.writeDescriptor();
        contest.close();
    }
};

TEST_F(EdiToolTest, ExportImportAndScoreOnTheSameCode) {
    const QString edi = dir.filePath("out.edi");
    auto r = runTool({"edi-export", path, "--band", "144 MHz", "-o", edi}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList lines = ediLines(readAll(edi));
    EXPECT_EQ(lines[0], "[REG1TEST;1]");
    // The header lines come in a fixed order, so the count line has a fixed index.
    EXPECT_EQ(lines[27], "CQSOs=3;1");

    const int km1 = Distance("JN76TO", "JN86AH"), km2 = Distance("JN76TO", "JN75TX");
    r = runTool({"score", path, "--band", "144 MHz"}, dir.path());
    ASSERT_EQ(r.exitCode, 0);
    const int odx = std::max(km1, km2);
    // The >= makes a tie go to the first record, S51A.
    const bool firstIsOdx = km1 >= km2;
    // The average is the km sum over the two scoring QSOs, rounded half to even: a sum of 301
    // gives 150.5 and prints 150. Points equal kilometres because qso() scores by distance.
    const QStringList expected{
        "ODX:  " + QString(firstIsOdx ? "S51A  JN86AH  " : "S52B  JN75TX  ") +
            QString::number(odx) + " km Points: " + QString::number(km1 + km2) + " " +
            QString::number(RoundHalfEven((km1 + km2) / 2.0)) + " km/QSO",
        "qsos=3",
        "scoring_qsos=2",
        "km_sum=" + QString::number(km1 + km2),
        "points_sum=" + QString::number(km1 + km2),
        "multipliers=0",
        "score=" + QString::number(km1 + km2),
        "average=" + QString::number(RoundHalfEven((km1 + km2) / 2.0)),
        QString("odx_call=") + (firstIsOdx ? "S51A" : "S52B"),
        QString("odx_locator=") + (firstIsOdx ? "JN86AH" : "JN75TX"),
        "odx_km=" + QString::number(odx),
        QString("odx_nr=") + (firstIsOdx ? "1" : "2")};
    EXPECT_EQ(r.lines(), expected);

    // Into a new contest: the count on success, the message and exit code 1 on failure.
    QTemporaryDir other;
    ContestFile fresh;
    ASSERT_TRUE(fresh.create(other.filePath("new.vhf")));
    // The new contest is created but not opened here, so the tool is its only writer until the
    // checks below open it.
    r = runTool({"edi-import", other.filePath("new.vhf"), edi}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.lines(), QStringList({"Imported 3 QSO's"}));
    ASSERT_TRUE(fresh.open(other.filePath("new.vhf")));
    EXPECT_EQ(fresh.header.TName, "Test Contest");
    EXPECT_TRUE(fresh.header.bands[2].Band);
    fresh.close();

    writeAll(dir.filePath("bad.edi"), "[REG1TEST;1]\r\nTname=x\r\n");
    r = runTool({"edi-import", other.filePath("new.vhf"), dir.filePath("bad.edi")}, dir.path());
    // Exit 1 for unusable file contents, against 2 for bad arguments as in the next test.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lines(), QStringList({"Error: file bad.edi is not an vaild edi file (line2 must "
                                      "be 'TName=')"}));
}

TEST_F(EdiToolTest, ExportRefusesAnUnreadableDateAndBadArguments) {
    ContestFile c;
    ASSERT_TRUE(c.open(path));
    c.header.TDateStart = "someday";
    c.writeDescriptor();
    c.close();
    const QString edi = dir.filePath("out.edi");
    auto r = runTool({"edi-export", path, "--band", "144 MHz", "-o", edi}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    // The export fails before writing, so no partial file is left.
    EXPECT_EQ(r.lines(), QStringList({"'someday' is not a valid date"}));
    EXPECT_FALSE(QFile::exists(edi));
    r = runTool({"edi-export", path, "--band", "2m", "-o", edi}, dir.path());
    EXPECT_EQ(r.exitCode, 2);
    r = runTool({"score", path}, dir.path());
    EXPECT_EQ(r.exitCode, 2);
}

// An import killed at any moment leaves header and rows both old or both new.
TEST_F(EdiToolTest, KilledImportLeavesHeaderAndRowsBothOldOrBothNew) {
    // The band's file under a new station call, with many QSOs so that a kill lands inside.
    const QString edi = dir.filePath("out.edi");
    ASSERT_EQ(runTool({"edi-export", path, "--band", "144 MHz", "-o", edi}, dir.path()).exitCode,
              0);
    QStringList lines = ediLines(readAll(edi));
    // Keeps every header line before the first [QSORecords line; new records are written after it.
    const int records = int(lines.indexOf(QRegularExpression(R"(^\[QSORecords;.*)")));
    ASSERT_GT(records, 0);
    lines = lines.mid(0, records);
    // The station call marks which version a trial ends with: S50NEW only if the new header is in
    // place.
    lines[lines.indexOf("PCall=S59ABC")] = "PCall=S50NEW";
    const int count = 20000;
    lines << "[QSORecords;" + QString::number(count) + "]";
    // The time field is HHMM derived from i: i = 20000 gives (333 % 24) * 100 + 20 = 2120, and i =
    // 61 gives 0101.
    for (int i = 1; i <= count; ++i)
        lines << QString("260502;%1;Q%2A;1;59;%3;59;001;;JN76TO;;;;;")
                     .arg((i / 60) % 24 * 100 + i % 60, 4, 10, QChar('0'))
                     .arg(i)
                     .arg(i);
    lines << "[END;Ostrelog]";
    writeAll(edi, (lines.join("\r\n") + "\r\n").toLatin1());

    const QString base = ContestPaths::base(path);
    auto trial = [&](int n, int killAfterMs) -> int {
        const QString folder = dir.filePath("trial" + QString::number(n));
        QDir().mkpath(folder);
        // Each trial starts from a copy of the fixture's three-record contest in its own folder.
        for (const char* ext : {".vhf", ".dat", ".idx"})
            EXPECT_TRUE(QFile::copy(base + ext, QDir(folder).filePath(QString("c") + ext)));
        const QString vhf = QDir(folder).filePath("c.vhf");
        QProcess p;
        QElapsedTimer took;
        took.start();
        // Run directly rather than through runTool so the process can be killed.
        p.start(OSTRELOG_TOOL_PATH, {"--home", dir.path(), "edi-import", vhf, edi});
        EXPECT_TRUE(p.waitForStarted());
        // A negative delay waits for the end without a kill. Otherwise the import gets that long,
        // is killed if still running, and is then waited for.
        if (killAfterMs < 0 || !p.waitForFinished(killAfterMs)) {
            if (killAfterMs >= 0) p.kill();
            p.waitForFinished(60000);
        }
        const int ms = int(took.elapsed());
        ContestFile after;
        EXPECT_TRUE(after.open(vhf)) << n;
        EXPECT_FALSE(QFileInfo::exists(vhf + ".tmp~")) << n;
        ContestFile::setBandRange(after.logTable, "144 MHz");
        // Header and rows are judged together: the new call must come with all 20000 rows and the
        // old one with the three old rows. The settings file read on disk must also agree with the
        // header.
        const bool isNew = after.header.PCall == "S50NEW";
        if (killAfterMs < 0) {
            EXPECT_TRUE(isNew);
        }
        EXPECT_EQ(after.logTable.recordCount(), isNew ? count : 3) << n;
        EXPECT_EQ(after.logTable.current().Call, isNew ? QString("Q%1A").arg(count) : "S52B") << n;
        EXPECT_EQ(IniFile(vhf).readString("General", "PCall"), after.header.PCall) << n;
        return ms;
    };
    // A whole run first: how long an import takes here; then kills spread over that time.
    const int whole = trial(0, -1);
    for (int k = 1; k <= 3; ++k)
        trial(k, whole * k / 4);
}

} // namespace
