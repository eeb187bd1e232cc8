/*
 * Checks the command-line tool's ADIF, report and notes commands against a contest with two 144
 * MHz QSOs. Output files must match byte for byte what the library functions write for the same
 * open contest. Argument errors must exit 2 with nothing on stdout and a prefixed message on
 * stderr. Imports must print a count or one error line, refuse a whole file when the contest lacks
 * one of its bands, and read a huge file without holding it in memory. Each test that checks the
 * log afterwards opens the contest again, since SetUp leaves it closed.
 */
#include "EdiTestSupport.h"
#include "common/TestSupport.h"
#include "interchange/Adif.h"
#include "interchange/ContestReport.h"
#include "library/Country.h"

#include <QProcess>
#include <sys/resource.h>

namespace {

class InterchangeToolTest : public EdiContest {
  protected:
    void SetUp() override {
        EdiContest::SetUp();
        QsoRecord a = qso(1, "S51A", "JN86AH", "CW");
        // A frequency and a remark on one record, so the byte comparison also covers those fields.
        a.Freq = "144300.25";
        a.Remarks = "strong";
        add(a);
        add(qso(2, "S52B", "JN75TX", "SSB"));
        contest.writeDescriptor();
        contest.close();
    }
    QByteArray bytesOf(const QString& p) { return readAll(p); }
};

} // namespace

TEST_F(InterchangeToolTest, FilesWrittenOnTheWindowsCode) {
    const struct {
        const char* command;
        const char* ext;
    } cases[] = {{"adif-export", "adi"}, {"report", "rep"}, {"notes", "txt"}};
    ContestFile c;
    ASSERT_TRUE(c.open(path));
    for (const auto& k : cases) {
        const QString out = dir.filePath(QString("tool.") + k.ext);
        const auto r = runTool({k.command, path, "--band", "144 MHz", "-o", out}, dir.path());
        ASSERT_EQ(r.exitCode, 0) << k.command << r.out.toStdString() << r.err.toStdString();
        // A successful export prints nothing.
        EXPECT_TRUE(r.out.isEmpty()) << k.command;
        // The same bytes as the window's command writes.
        const QString same = dir.filePath(QString("window.") + k.ext);
        const QString ext = k.ext;
        // The extension picks the library call that matches the command.
        const bool written =
            ext == "adi" ? Adif::exportBand(c, "144 MHz", same).ok
            : ext == "rep"
                ? ContestReport::writeReport(c, "144 MHz", same, CountryTable::loadShipped()).ok
                : ContestReport::writeNotes(c, "144 MHz", same).ok;
        ASSERT_TRUE(written) << k.command;
        EXPECT_EQ(bytesOf(out), bytesOf(same)) << k.command;
        // Guards against both sides being empty and so equal.
        EXPECT_FALSE(bytesOf(out).isEmpty()) << k.command;
    }
    const QString rep = QString::fromLatin1(bytesOf(dir.filePath("tool.rep")));
    // The shipped country table names the countries of the report.
    EXPECT_TRUE(rep.contains("S5   2")) << rep.toStdString();
}

TEST_F(InterchangeToolTest, ArgumentsAndFailures) {
    const QString out = dir.filePath("x.adi");
    // Exit 2 for missing or bad arguments and for input files that do not exist; exit 1 when the
    // output cannot be written, as in the last case. Only the exit-2 cases are checked for empty
    // stdout and the stderr prefix.
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"adif-export", path, "-o", out}, 2},
        {{"adif-export", path, "--band", "2m", "-o", out}, 2},
        {{"report", path, "--band", "144 MHz"}, 2},
        // Files to read that are not there are bad arguments, told on stderr.
        {{"notes", dir.filePath("none.vhf"), "--band", "144 MHz", "-o", out}, 2},
        {{"adif-export", dir.filePath("none.vhf"), "--band", "144 MHz", "-o", out}, 2},
        {{"adif-import", dir.filePath("none.vhf"), out}, 2},
        {{"adif-import", path}, 2},
        {{"adif-import", path, dir.filePath("none.adi")}, 2},
        {{"report", path, "--band", "144 MHz", "-o", dir.filePath("no/such/dir/x.rep")}, 1},
    };
    for (const auto& c : cases) {
        const ToolResult r = runTool(c.args, dir.path());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        if (c.exitCode == 2) {
            EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
            EXPECT_TRUE(r.err.startsWith("ostrelog-tool: ")) << c.args.join(' ').toStdString();
        }
    }
}

TEST_F(InterchangeToolTest, ImportPrintsTheCountOrTheFault) {
    ASSERT_TRUE(contest.open(path));
    // The 70CM record below needs this band, otherwise the import would be refused.
    contest.header.bands[3].Band = true; // 432 MHz
    contest.writeDescriptor();
    contest.close();
    const QString good = dir.filePath("in.adi");
    // The second record has no BAND; its FREQ of 144.300 places it on 144 MHz.
    writeAll(good, "x<EOH>\r\n<CALL:4>S5AA<QSO_DATE:8>20260502<TIME_ON:4>1500<BAND:4>70CM<EOR>\r\n"
                   "<CALL:4>S5AB<QSO_DATE:8>20260502<TIME_ON:4>1501<FREQ:7>144.300<EOR>\r\n");
    auto r = runTool({"adif-import", path, good}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.lines(), QStringList{"Imported 2 QSO's"});
    const QString bad = dir.filePath("bad.adi");
    writeAll(bad, "no header\r\n");
    // The bad file must change nothing, so the counts below are those of the good import alone.
    r = runTool({"adif-import", path, bad}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lines(),
              QStringList{"Error: ADIF file bad.adi, line 2: no <EOH> closes the header: "
                          "not an ADIF file"});
    ASSERT_TRUE(contest.open(path));
    // Two QSOs from SetUp plus one import on 144 MHz, and one on 432 MHz. Sent numbers continue
    // per band: the first 432 MHz record gets 1 and the new 144 MHz record gets 3.
    EXPECT_EQ(band("144 MHz").size(), 3u);
    ASSERT_EQ(band("432 MHz").size(), 1u);
    EXPECT_EQ(band("432 MHz")[0].Sent_QSO_number, 1);
    EXPECT_EQ(band("144 MHz")[2].Sent_QSO_number, 3);
}

// A record on a band the contest does not have would land where no window shows it.
TEST_F(InterchangeToolTest, ImportRefusesABandOfAnotherContest) {
    const QString file = dir.filePath("23cm.adi");
    writeAll(file, "x<EOH>\r\n<CALL:4>S5AA<QSO_DATE:8>20260502<TIME_ON:4>1500<BAND:2>2M<EOR>\r\n"
                   "<CALL:4>S5AB<QSO_DATE:8>20260502<TIME_ON:4>1501<BAND:4>23CM<EOR>\r\n");
    const auto r = runTool({"adif-import", path, file}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lines(), QStringList{"Error: ADIF file 23cm.adi, line 3: 1,3 GHz is not a band "
                                     "of this contest"});
    ASSERT_TRUE(contest.open(path));
    // Only SetUp's two QSOs remain: nothing of the refused file is kept.
    EXPECT_EQ(band("144 MHz").size(), 2u);
    EXPECT_TRUE(band("1,3 GHz").empty());
}

// The file is read as a stream: a value of 96 MB that the import does not read is skipped,
// never held, and the import needs far less memory than the file's size.
TEST_F(InterchangeToolTest, ImportMemoryStaysBoundedWhateverTheFileSize) {
    const QString file = dir.filePath("big.adi");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const qint64 size = 96LL * 1024 * 1024;
        // A header, one complete record, then a COMMENT field announcing 96 MiB that opens the
        // second record.
        f.write("x<EOH>\r\n<CALL:4>S5AA<QSO_DATE:8>20260502<TIME_ON:4>1500<BAND:2>2M<EOR>\r\n"
                "<COMMENT:" +
                QByteArray::number(size) + ">");
        const QByteArray block(1024 * 1024, 'c');
        // 96 writes of 1 MiB fill the value exactly, since the size is a whole number of blocks;
        // the second record's other fields follow directly.
        for (qint64 written = 0; written < size; written += block.size())
            ASSERT_EQ(f.write(block), block.size());
        f.write("<CALL:4>S5AB<QSO_DATE:8>20260502<TIME_ON:4>1501<BAND:2>2M<EOR>\r\n");
    }
    // The tool may take 48 MB of data memory, half the file: holding the file would fail.
    QProcess tool;
    // Runs in the child before the tool starts, capping its data segment at 48 MiB for both the
    // soft and the hard limit.
    tool.setChildProcessModifier([] {
        const rlimit limit{48 << 20, 48 << 20};
        setrlimit(RLIMIT_DATA, &limit);
    });
    tool.start(OSTRELOG_TOOL_PATH, {"--home", dir.path(), "adif-import", path, file});
    ASSERT_TRUE(tool.waitForFinished(120000));
    // The 96 MiB file is removed as soon as the run ends, before the checks.
    QFile::remove(file);
    // A crash shows here as an abnormal exit status rather than as an exit code.
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(tool.readAllStandardOutput(), "Imported 2 QSO's\n");
    ASSERT_TRUE(contest.open(path));
    // Two QSOs from SetUp plus the two imported.
    EXPECT_EQ(band("144 MHz").size(), 4u);
}
