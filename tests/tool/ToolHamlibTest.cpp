// ostrelog-tool with Hamlib: rig --hamlib, rig-models and rotate, against rigctld and rotctld.
#include "common/HamlibDaemon.h"
#include "common/PtyPair.h"
#include "common/TestSupport.h"
#include "core/Locator.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// rig-models prints tab-separated number, maker and name: first the six built-in radios, then
// Hamlib's models in rising number order, more than 200 lines in all.
TEST(ToolHamlib, RigModelsListsOursThenHamlibsByNumber) {
    const ToolResult r = runTool({"rig-models"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    ASSERT_GT(lines.size(), 200);
    EXPECT_EQ(lines.mid(0, 6),
              QStringList({"IC-275\tICOM\tIC-275", "IC-735\tICOM\tIC-735", "FT-817\tYAESU\tFT-817",
                           "FT-847\tYAESU\tFT-847", "FT-920\tYAESU\tFT-920",
                           "FT-1000MP\tYAESU\tFT-1000MP"}));
    EXPECT_EQ(lines[6], "1\tHamlib\tDummy");
    EXPECT_EQ(lines[7], "2\tHamlib\tNET rigctl");
    EXPECT_TRUE(lines.contains("3004\tIcom\tIC-275"));
    EXPECT_TRUE(lines.contains("3081\tIcom\tIC-9700"));
    // Numbers rise after our own models.
    int last = 0;
    // The built-in lines are left out because their first field, such as "IC-275", is not a number
    // and toInt gives 0; from index 6 on, each number must be greater than the one before.
    for (const QString& line : lines.mid(6)) {
        const int id = line.section('\t', 0, 0).toInt();
        EXPECT_GT(id, last) << line.toStdString();
        last = id;
    }
    // Any extra argument is refused with exit 2.
    EXPECT_EQ(runTool({"rig-models", "extra"}).exitCode, 2);
}

// A Hamlib module that cannot be loaded is a Hamlib without models: our own radios are still
// listed, and asking for a Hamlib model is refused as for any unknown one.
TEST(ToolHamlib, UnloadableHamlibOffersOnlyOurOwnRadios) {
    // The full tool is copied into a temporary directory with an invalid ostrelog-hamlib.so beside
    // it; the copy is left readable and executable by its owner only.
    const QTemporaryDir dir;
    const QString tool = dir.filePath("ostrelog-tool-full");
    ASSERT_TRUE(QFile::copy(OSTRELOG_FULL_TOOL_PATH, tool));
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner));
    writeAll(dir.filePath("ostrelog-hamlib.so"), "not a library\n");

    const ToolResult models = runProgram(tool, {"rig-models"});
    EXPECT_EQ(models.exitCode, 0) << models.err.toStdString();
    // Without Hamlib the list equals the first six lines of the normal tool: the built-in radios
    // only.
    EXPECT_EQ(models.lines(), runTool({"rig-models"}).lines().mid(0, 6));
    const ToolResult rig = runProgram(tool, {"rig", "--hamlib", "1", "--port", "127.0.0.1:1"});
    EXPECT_EQ(rig.exitCode, 2);
    EXPECT_TRUE(rig.err.contains("not a Hamlib radio model: 1")) << rig.err.toStdString();
}

TEST(ToolHamlib, RigThroughRigctldPrintsAndTunes) {
    HamlibDaemon daemon(HamlibDaemon::Rig);
    if (!daemon.ok()) GTEST_SKIP() << daemon.why().toStdString();
    // Tunes the daemon directly with rigctl commands, so the first run below only has to read the
    // state back.
    daemon.client({"F", "144300000", "M", "USB", "0"});
    ToolResult r = runToolAlongside(
        {"rig", "--hamlib", "2", "--port", daemon.address(), "--seconds", "1"}, 60000);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The daemon holds 144300000 and the tool prints freq=144300, so the printed frequency is a
    // thousandth of the daemon's value.
    EXPECT_TRUE(r.lines().contains("freq=144300")) << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains("mode=USB")) << r.out.toStdString();

    r = runToolAlongside({"rig", "--hamlib", "2", "--port", daemon.address(), "--set-freq",
                          "432200.5", "--set-mode", "CW", "--seconds", "1"},
                         60000);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.lines().contains("freq=432200.5")) << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains("mode=CW")) << r.out.toStdString();
    // The same scale in the other direction: --set-freq 432200.5 reads back from the daemon as
    // 432200500.
    EXPECT_EQ(daemon.client({"f", "m"}).split('\n').mid(0, 2), QStringList({"432200500", "CW"}));

    // Nobody listening: Hamlib's reason and the usual failure.
    daemon.stop();
    r = runToolAlongside({"rig", "--hamlib", "2", "--port", daemon.address(), "--seconds", "1"},
                         60000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("no answer from the radio")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    struct Bad {
        QStringList args;
    };
    // An unknown model number, a model that is not a number, and a missing --port are all usage
    // errors with exit 2.
    const Bad bad[] = {{{"rig", "--hamlib", "987654", "--port", "x"}},
                       {{"rig", "--hamlib", "two", "--port", "x"}},
                       {{"rig", "--hamlib", "2"}}};
    for (const Bad& b : bad)
        EXPECT_EQ(runTool(b.args).exitCode, 2) << b.args.join(' ').toStdString();
}

TEST(ToolHamlib, RotateTurnsToAHeadingOrALocatorAndReadsIt) {
    HamlibDaemon daemon(HamlibDaemon::Rotator);
    if (!daemon.ok()) GTEST_SKIP() << daemon.why().toStdString();
    const QStringList rotator{"--rotator", "2", "--port", daemon.address()};
    ToolResult r = runToolAlongside(QStringList{"rotate", "--get"} + rotator, 60000);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A fresh rotctld daemon reports heading 0 before any turn.
    EXPECT_EQ(r.lines(), QStringList({"heading=0"}));

    r = runToolAlongside(QStringList{"rotate", "--to", "12"} + rotator, 60000);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), QStringList({"heading=12"}));
    // Reading position p from the daemon checks that the tool really turned the rotator, not just
    // printed the target.
    EXPECT_EQ(daemon.client({"p"}).split('\n').value(0).toDouble(), 12.0);

    // From JN75DS to JN77KX: the heading the log window shows for that QSO.
    const int target = Azimuth("JN75DS", "JN77KX");
    r = runToolAlongside(QStringList{"rotate", "--locator", "jn77kx", "--from", "JN75DS"} + rotator,
                         60000);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), QStringList({"heading=" + QString::number(target)}));

    // Not there within the time given: the heading reached, and exit 1.
    r = runToolAlongside(QStringList{"rotate", "--to", "200", "--seconds", "1.5"} + rotator, 60000);
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.lines().size(), 1);
    EXPECT_TRUE(r.lines()[0].startsWith("heading=")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("did not reach 200")) << r.err.toStdString();

    daemon.stop();
    r = runToolAlongside(QStringList{"rotate", "--get"} + rotator, 60000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    // With the daemon stopped, --get prints nothing and stderr names the Hamlib rotator model.
    EXPECT_TRUE(r.err.contains("Hamlib NET rotctl")) << r.err.toStdString();

    // Usage errors: --get with --to, --locator without --from, heading 400, the short locator JN7,
    // an unknown rotator number, and no --port.
    const QStringList bad[] = {
        {"rotate", "--get", "--to", "10", "--rotator", "2", "--port", "x"},
        {"rotate", "--locator", "JN77KX", "--rotator", "2", "--port", "x"},
        {"rotate", "--to", "400", "--rotator", "2", "--port", "x"},
        {"rotate", "--locator", "JN7", "--from", "JN75DS", "--rotator", "2", "--port", "x"},
        {"rotate", "--get", "--rotator", "987654", "--port", "x"},
        {"rotate", "--get", "--rotator", "2"},
    };
    for (const QStringList& args : bad)
        EXPECT_EQ(runTool(args).exitCode, 2) << args.join(' ').toStdString();
}
