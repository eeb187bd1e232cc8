/*
 * Runs the tool's cluster-parse command as a child process with a node stream on stdin, and
 * compares its output lines. Each line holds call, time, frequency, spotter and band,
 * tab-separated, with an empty band where no band is known. clusterParse closes stdin after
 * writing, so the tool sees end of input and exits.
 */
#include "../cluster/SpotLines.h"
#include "common/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
struct ParseRun {
    int exitCode = -1;
    QStringList lines;
};
ParseRun clusterParse(const QByteArray& input) {
    QProcess p;
    p.start(OSTRELOG_TOOL_PATH, {"cluster-parse"});
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(),
            QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)};
}
} // namespace

TEST(ToolCluster, ClusterParseListsTheSpotsOfANodeStream) {
    // The stream starts with bytes and a prompt that are not spots. The BAD1 spot has no
    // frequency, and the NOEND spot has no line end. None of these three may yield a line.
    const QByteArray stream =
        QByteArray("\xff\xfd\x18\xff\xfb\x01login: ") + "\r\n" +
        Announcement("PA3ABC", "144300.0", "DL1ABC", "tropo", "1234").toLatin1() + "\r\n" +
        Announcement("OK1KIR", "10368100.0", "DL7QY", "EME", "2359").toLatin1() + "\r\n" +
        Announcement("S53M", "7064.6", "KL7SB", "rtty", "0302").toLatin1() + "\r\n" +
        Announcement("PA3ABC", "", "BAD1", "", "1200").toLatin1() + "\r\n" +
        Listing("432200.0", "OK1XYZ", "0815", "", "G4ABC").toLatin1() + "\r\n" +
        Announcement("PA3ABC", "144300.0", "NOEND", "", "1234").toLatin1();
    const ParseRun r = clusterParse(stream);
    EXPECT_EQ(r.exitCode, 0);
    const QStringList want = {
        "DL1ABC\t12:34\t144300.0\tPA3ABC\t144 MHz", "DL7QY\t23:59\t10368100.0\tOK1KIR\t10 GHz",
        "KL7SB\t03:02\t7064.6\tS53M\t", "OK1XYZ\t08:15\t432200.0\tG4ABC\t432 MHz"};
    EXPECT_EQ(r.lines, want);

    // Empty input must give no lines at all.
    EXPECT_EQ(clusterParse("").lines, QStringList());
    QProcess extra;
    extra.start(OSTRELOG_TOOL_PATH, {"cluster-parse", "x"});
    extra.closeWriteChannel();
    extra.waitForFinished(30000);
    // An extra argument is an argument error and exits with 2.
    EXPECT_EQ(extra.exitCode(), 2);
}

// Real VHF and microwave spots as a node sends them, telnet negotiation and prompts included.
TEST(ToolCluster, ClusterParseReadsRealNodeLines) {
    const ParseRun r = clusterParse(readAll(fixture("cluster/node.txt")));
    EXPECT_EQ(r.exitCode, 0);
    // A frequency with no known band, 9330368887.0, keeps an empty last column. Band names are
    // printed as the tool spells them, such as 1,3 GHz.
    const QStringList want = {"DL7VTX/B\t15:05\t10368887.0\tDL6NAA\t10 GHz",
                              "C0NTEST\t13:28\t144000.0\tOK1TEH\t144 MHz",
                              "EA5/ON4CAU\t12:06\t50099.0\tDK7UK\t50 MHz",
                              "DL7VTX/B\t15:05\t9330368887.0\tDK1CS\t",
                              "HC2AO\t21:32\t21004.8\tCT3FW\t",
                              "G4DDK\t09:25\t1296200.0\tPA3ABC-2\t1,3 GHz"};
    EXPECT_EQ(r.lines, want);
}
