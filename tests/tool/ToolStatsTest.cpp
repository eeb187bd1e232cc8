/*
 * Runs the tool's stats command on a small contest and checks both its tab-separated text report
 * and the GIF pictures it writes with --pictures. The pictures are read with giflib, with QImage
 * and, when installed, with ImageMagick's identify. The fixture gives each test a temporary folder
 * holding the contest file and a home folder for settings. add() logs one QSO on 144 MHz at a
 * given time and locator, and fails the test at once if the tool refuses. The second test rewrites
 * the antenna angle in the settings file before each run to see how the report responds.
 */
#include "common/TestSupport.h"
#include "stats/MapPictures.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gif_lib.h>
#include <gtest/gtest.h>

namespace {
// Member order matters: dir is constructed first, so vhf and home can take paths inside it.
struct ToolStatsTest : ::testing::Test {
    QTemporaryDir dir;
    QString vhf = dir.filePath("c.vhf");
    QString home = dir.filePath("home");
    ToolResult tool(const QStringList& args) { return runTool(args, home); }
    void add(const QString& call, const QString& time, const QString& locator) {
        ASSERT_EQ(
            tool({"add", vhf, "--band", "144 MHz", "--mode", "SSB", "--call", call, "--rcvd-nr",
                  "1", "--locator", locator, "--date", "2026-05-02", "--time", time, "--yes"})
                .exitCode,
            0)
            << call.toStdString();
    }
};
} // namespace

TEST_F(ToolStatsTest, PrintsThePassesAndWritesThePictures) {
    ASSERT_EQ(tool({"new", vhf, "--call", "Q9ABC", "--locator", "JN75DS", "--bands",
                    "144 MHz;432 MHz", "--name", "Stats"})
                  .exitCode,
              0);
    add("S51A", "10:05", "JN76TO");
    add("9A2X", "10:40", "JN85AA");
    add("S53B", "13:20", "JN96XX");

    const ToolResult r = tool({"stats", vhf, "--band", "144 MHz"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    // Twenty lines must be there before any index is read: 4 hours, the QRB/QSO line, 9 distance
    // classes, 3 QTF lines, the prefix header and 2 prefix rows.
    ASSERT_GE(lines.size(), 4 + 1 + 9 + 3 + 1 + 2);
    // Hours run from the first QSO to the last: 10:05 and 10:40 count in hour 10, 13:20 in hour
    // 13, and the hours between show 0.
    EXPECT_EQ(lines.mid(0, 4), QStringList({"10\t2", "11\t0", "12\t0", "13\t1"}));
    EXPECT_TRUE(lines[4].startsWith("QRB/QSO = ")) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith(">800 km\t"));
    EXPECT_TRUE(lines[13].startsWith("<100 km\t"));
    // The second column of the nine distance lines must add up to all 3 QSOs, whichever class each
    // one falls in.
    int classified = 0;
    for (int i = 5; i < 14; ++i)
        classified += lines[i].section('\t', 1).toInt();
    EXPECT_EQ(classified, 3);
    EXPECT_TRUE(lines[14].startsWith("QTF max 1\t"));
    EXPECT_NE(lines[14], "QTF max 1\t-1");
    EXPECT_TRUE(lines[16].startsWith("QTF max 3\t"));
    EXPECT_EQ(lines[17], "Prefix\t0\t1\t2\t3\t4\t5\t6\t7\t8\t9\tsum\tpts\t% pts");
    ASSERT_EQ(lines.size(), 20);
    // Each prefix row counts calls by the digit after the prefix: 9A2X adds one to column 2, and
    // S51A and S53B add one each to columns 1 and 3 of S5.
    EXPECT_TRUE(lines[18].startsWith("9A\t0\t0\t1\t")) << lines[18].toStdString();
    EXPECT_TRUE(lines[19].startsWith("S5\t0\t1\t0\t1\t")) << lines[19].toStdString();

    const QString pictures = dir.filePath("pictures");
    // Writing pictures must not change the printed report.
    const ToolResult p = tool({"stats", vhf, "--band", "144 MHz", "--pictures", pictures});
    ASSERT_EQ(p.exitCode, 0) << p.err.toStdString();
    EXPECT_EQ(p.lines(), lines);
    const QString identify = QStandardPaths::findExecutable("identify");
    // A missing identify fails this expectation, but the loop below still checks the pictures with
    // giflib and QImage.
    EXPECT_FALSE(identify.isEmpty()) << "scripts/install-deps installs ImageMagick";
    // Every picture the window saves, under its proposed name; a chart shows its bars in
    // their colour (its hue: the palette is reduced with error diffusion).
    auto ofHue = [](const QColor& pixel, const QColor& bars) {
        // Hue distance is taken around the circle: hues 350 and 10 give d 340 and a distance of
        // 20. Grey pixels have saturation 0 in QColor, so they never count.
        const int d = std::abs(pixel.hue() - bars.hue());
        return pixel.saturation() > 150 && std::min(d, 360 - d) < 30;
    };
    // A bars value of 0 marks a picture with no bar colour to look for.
    const struct {
        const char* name;
        QRgb bars; // 0: not a chart
    } saved[] = {{"QRBPerQSO.gif", qRgb(0, 128, 128)},
                 {"QSOsPerH.gif", qRgb(255, 0, 255)},
                 {"PointsPerH.gif", 0},
                 {"CumulativeQSOsPerH.gif", qRgb(0, 255, 0)},
                 {"CumulativePointsPerH.gif", 0},
                 {"StatByAzimuth.gif", 0},
                 {"WorkedULFields.gif", 0},
                 {"WorkedUL.gif", 0}};
    for (const auto& c : saved) {
        const QString path = QDir(pictures).filePath(c.name);
        int error = 0;
        // giflib reads the logical screen size stored in the file, which must match the size
        // QImage decodes.
        GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
        ASSERT_TRUE(gif) << c.name << ": " << GifErrorString(error);
        EXPECT_EQ(DGifSlurp(gif), GIF_OK) << c.name;
        EXPECT_EQ(QSize(gif->SWidth, gif->SHeight), QSize(760, 500)) << c.name;
        // DGifCloseFile frees the handle that DGifOpenFileName returned.
        DGifCloseFile(gif, &error);
        const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(image.size(), QSize(760, 500)) << c.name;
        if (c.bars) {
            int bar = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    bar += ofHue(QColor(image.pixel(x, y)), QColor(c.bars));
            // More than 200 pixels near the bar hue show the bars were drawn in their colour.
            EXPECT_GT(bar, 200) << c.name;
        }
        if (identify.isEmpty()) continue;
        QProcess id;
        // identify prints format, width and height on one line.
        id.start(identify, {"-format", "%m %w %h", path});
        ASSERT_TRUE(id.waitForFinished(30000));
        EXPECT_EQ(QString::fromLatin1(id.readAllStandardOutput()).trimmed(), "GIF 760 500")
            << c.name;
    }
    // The worked map shows the shipped map of the home field: not a blank picture.
    const QImage map =
        QImage(QDir(pictures).filePath("WorkedUL.gif")).convertToFormat(QImage::Format_RGB32);
    int land = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            land += (map.pixel(x, y) & 0xffffff) == (WorldMap::Land & 0xffffff);
    EXPECT_GT(land, 10000);

    // A picture that cannot be written fails the command, named on stderr; the others are
    // still written. A file where the folder should be fails it too.
    const QString blocked = dir.filePath("blocked");
    // A folder made under this picture's file name makes that one write fail.
    ASSERT_TRUE(QDir().mkpath(QDir(blocked).filePath("QSOsPerH.gif")));
    const ToolResult b = tool({"stats", vhf, "--band", "144 MHz", "--pictures", blocked});
    EXPECT_EQ(b.exitCode, 1);
    EXPECT_TRUE(b.err.contains("QSOsPerH.gif")) << b.err.toStdString();
    EXPECT_FALSE(QImage(QDir(blocked).filePath("WorkedUL.gif")).isNull());
    // Here the pictures folder named is the contest file itself.
    EXPECT_EQ(tool({"stats", vhf, "--band", "144 MHz", "--pictures", vhf}).exitCode, 1);

    // A band that is not in the contest is a usage error, exit 2.
    EXPECT_EQ(tool({"stats", vhf, "--band", "9 MHz"}).exitCode, 2);
    // A contest file that is not there is a bad argument, as for every command.
    EXPECT_EQ(tool({"stats", dir.filePath("none.vhf"), "--band", "144 MHz"}).exitCode, 2);
}

// The antenna angle comes through the window's own reading of the settings: outside 1 to 360
// degrees it is the default, and the key is named.
TEST_F(ToolStatsTest, AnAntennaAngleOutOfRangeIsTheDefaultAndNamed) {
    ASSERT_EQ(tool({"new", vhf, "--call", "Q9ABC", "--locator", "JN75DS", "--bands", "144 MHz",
                    "--name", "Stats"})
                  .exitCode,
              0);
    add("S51A", "10:05", "JN76TO");
    add("9A2X", "10:40", "JN85AA");
    add("OK1K", "13:20", "JO60AA");
    // The home folder is made here so that the settings file can be written into it.
    ASSERT_TRUE(QDir().mkpath(home));
    const auto run = [&](const QByteArray& angle) {
        // Each run rewrites the whole settings file, so only the angle differs between runs.
        writeAll(home + "/Ostrelog.ini", "[Statistics]\r\nAntennaAngle=" + angle + "\r\n");
        return tool({"stats", vhf, "--band", "144 MHz"});
    };
    // The run at 30 degrees is the reference and must leave stderr empty.
    const ToolResult standard = run("30");
    ASSERT_EQ(standard.exitCode, 0) << standard.err.toStdString();
    EXPECT_EQ(standard.err, "");
    const ToolResult wide = run("360");
    EXPECT_NE(wide.out, standard.out); // the angle counts
    // Angles above 360, zero and a negative one must each give the report of the 30-degree run
    // plus a one-line warning naming the value.
    for (const char* damaged : {"1000", "0", "-30"}) {
        const ToolResult r = run(damaged);
        EXPECT_EQ(r.exitCode, 0) << damaged;
        EXPECT_EQ(r.out, standard.out) << damaged;
        EXPECT_EQ(r.err.trimmed(),
                  QString("Settings: [Statistics] AntennaAngle=%1 is not valid, the default is "
                          "used")
                      .arg(damaged))
            << r.err.toStdString();
    }
}
