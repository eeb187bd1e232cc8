#include "EdiTestSupport.h"
#include "common/TestSupport.h"
#include "interchange/Adif.h"
#include "interchange/ContestReport.h"
#include "library/Country.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

class InterchangeToolTest : public EdiContest {
  protected:
    void SetUp() override {
        EdiContest::SetUp();
        QsoRecord a = qso(1, "S51A", "JN86AH", "CW");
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
        EXPECT_TRUE(r.out.isEmpty()) << k.command;
        // The same bytes as the window's command writes.
        const QString same = dir.filePath(QString("window.") + k.ext);
        const QString ext = k.ext;
        const bool written =
            ext == "adi" ? Adif::exportBand(c, "144 MHz", same).ok
            : ext == "rep"
                ? ContestReport::writeReport(c, "144 MHz", same, CountryTable::loadShipped()).ok
                : ContestReport::writeNotes(c, "144 MHz", same).ok;
        ASSERT_TRUE(written) << k.command;
        EXPECT_EQ(bytesOf(out), bytesOf(same)) << k.command;
        EXPECT_FALSE(bytesOf(out).isEmpty()) << k.command;
    }
    const QString rep = QString::fromLatin1(bytesOf(dir.filePath("tool.rep")));
    // The shipped country table names the countries of the report.
    EXPECT_TRUE(rep.contains("S5   2")) << rep.toStdString();
}

TEST_F(InterchangeToolTest, ArgumentsAndFailures) {
    const QString out = dir.filePath("x.adi");
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"adif-export", path, "-o", out}, 2},
        {{"adif-export", path, "--band", "2m", "-o", out}, 2},
        {{"report", path, "--band", "144 MHz"}, 2},
        {{"notes", dir.filePath("none.vhf"), "--band", "144 MHz", "-o", out}, 1},
        {{"adif-import", path}, 2},
        {{"adif-import", path, dir.filePath("none.adi")}, 1},
        {{"report", path, "--band", "144 MHz", "-o", dir.filePath("no/such/dir/x.rep")}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runTool(c.args, dir.path()).exitCode, c.exitCode)
            << c.args.join(' ').toStdString();
}

TEST_F(InterchangeToolTest, ImportPrintsTheCountOrTheFault) {
    ASSERT_TRUE(contest.open(path));
    contest.header.bands[3].Band = true; // 432 MHz
    contest.writeDescriptor();
    contest.close();
    const QString good = dir.filePath("in.adi");
    writeAll(good, "x<EOH>\r\n<CALL:4>S5AA<QSO_DATE:8>20260502<TIME_ON:4>1500<BAND:4>70CM<EOR>\r\n"
                   "<CALL:4>S5AB<QSO_DATE:8>20260502<TIME_ON:4>1501<FREQ:7>144.300<EOR>\r\n");
    auto r = runTool({"adif-import", path, good}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.lines(), QStringList{"Imported 2 QSO's"});
    const QString bad = dir.filePath("bad.adi");
    writeAll(bad, "no header\r\n");
    r = runTool({"adif-import", path, bad}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lines(),
              QStringList{"Error: ADIF file bad.adi, line 2: no <EOH> closes the header: "
                          "not an ADIF file"});
    ASSERT_TRUE(contest.open(path));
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
    EXPECT_EQ(band("144 MHz").size(), 2u);
    EXPECT_TRUE(band("1,3 GHz").empty());
}

namespace {
// Runs ostrelog-tool with its output thrown away; its peak memory in KiB.
long toolPeakKiB(const QStringList& args, int* exitCode) {
    std::vector<QByteArray> text{QByteArray(OSTRELOG_TOOL_PATH)};
    for (const QString& a : args)
        text.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& t : text)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return usage.ru_maxrss;
}
} // namespace

// The file is read as a stream: a value of 96 MB that the import does not read is skipped,
// never held, and the import's memory stays far below the file's size.
TEST_F(InterchangeToolTest, ImportMemoryStaysBoundedWhateverTheFileSize) {
    const QString file = dir.filePath("big.adi");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const qint64 size = 96LL * 1024 * 1024;
        f.write("x<EOH>\r\n<CALL:4>S5AA<QSO_DATE:8>20260502<TIME_ON:4>1500<BAND:2>2M<EOR>\r\n"
                "<COMMENT:" +
                QByteArray::number(size) + ">");
        const QByteArray block(1024 * 1024, 'c');
        for (qint64 written = 0; written < size; written += block.size())
            ASSERT_EQ(f.write(block), block.size());
        f.write("<CALL:4>S5AB<QSO_DATE:8>20260502<TIME_ON:4>1501<BAND:2>2M<EOR>\r\n");
    }
    int exitCode = -1;
    const long peak = toolPeakKiB({"--home", dir.path(), "adif-import", path, file}, &exitCode);
    QFile::remove(file);
    ASSERT_EQ(exitCode, 0);
    EXPECT_LT(peak, 64 * 1024) << peak << " KiB";
    ASSERT_TRUE(contest.open(path));
    EXPECT_EQ(band("144 MHz").size(), 4u);
}
