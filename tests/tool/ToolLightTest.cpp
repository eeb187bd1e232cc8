#include "common/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

// ostrelog-tool holds the file and log commands and starts without the GUI, device and network
// libraries; it runs the full tool for everything else.
namespace {

// A contest of one band in the folder; its descriptor's path.
QString makeContest(const QTemporaryDir& home) {
    const QString vhf = home.filePath("c.vhf");
    const ToolResult r = runTool({"new", vhf, "--call", "Q9ABC", "--locator", "JN75DS", "--bands",
                                  "144 MHz", "--name", "Light"},
                                 home.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return vhf;
}

} // namespace

TEST(ToolLight, AnswersLikeTheFullToolForEveryKindOfCommand) {
    const QTemporaryDir home;
    const QString vhf = makeContest(home);
    ASSERT_EQ(
        runTool({"add", vhf, "--band", "144 MHz", "--mode", "SSB", "--call", "S51A", "--rcvd-nr",
                 "1", "--locator", "JN76TO", "--date", "2026-05-02", "--time", "10:05", "--yes"},
                home.path())
            .exitCode,
        0);
    const QStringList h = {"--home", home.path()};
    struct Case {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        // Help and the way in without a command, as the full tool has every command.
        {{"--help"}, 0},
        {{"help"}, 0},
        {{}, 2},
        // Device, network and picture commands: usage errors and real runs.
        {{"rig"}, 2},
        {{"cw"}, 2},
        {{"chat"}, 2},
        {{"rotate"}, 2},
        {{"map-pictures"}, 2},
        {{"stats", vhf, "--pictures"}, 2},
        {h + QStringList{"stats", vhf, "--band", "144 MHz"}, 0},
        {h + QStringList{"--yes", "rig-models"}, 0},
        {{"no-such-command"}, 2},
        // Answered by the light tool itself.
        {{"--version"}, 0},
        {{"band", "144300"}, 0},
        {h + QStringList{"list", vhf}, 0},
        {{"info", home.filePath("missing.vhf")}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolResult light = runProgram(OSTRELOG_TOOL_PATH, c.args);
        const ToolResult full = runProgram(OSTRELOG_FULL_TOOL_PATH, c.args);
        EXPECT_EQ(light.exitCode, c.exitCode) << light.err.toStdString();
        EXPECT_EQ(light.exitCode, full.exitCode);
        EXPECT_EQ(light.out, full.out);
        EXPECT_EQ(light.err, full.err);
        if (c.exitCode == 0)
            EXPECT_FALSE(light.out.isEmpty());
        else
            EXPECT_TRUE(light.err.contains("ostrelog-tool: ") || light.out.startsWith("usage: "))
                << light.err.toStdString();
    }
}

TEST(ToolLight, HelpListsTheCommandsOfBothTools) {
    const ToolResult r = runTool({"--help"});
    ASSERT_EQ(r.exitCode, 0);
    const QStringList lines = r.lines();
    for (const char* name : {"new",           "info",          "list",       "header",
                             "score",         "band",          "qrb",        "basecall",
                             "prefix",        "country",       "call",       "library-import",
                             "partial",       "add",           "edit",       "note",
                             "delete",        "edi-export",    "edi-import", "adif-export",
                             "adif-import",   "report",        "notes",      "edi-check",
                             "cluster-parse", "country-table", "chat",       "cw",
                             "rig",           "rig-telegram",  "rig-models", "rotate",
                             "stats",         "map-pictures"}) {
        const QString start = QString("  ") + name + " ";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
            return l.startsWith(start);
        })) << name;
    }
}

namespace {

// The dynamic loader names every library that a run starts, whether linked or opened later;
// the run of the full tool that the light one hands over to is included.
QStringList startedLibraries(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "libs");
    p.setProcessEnvironment(env);
    p.start(OSTRELOG_TOOL_PATH, args);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString();
    QStringList libraries;
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardError()).split('\n')) {
        const int at = line.indexOf("calling init: ");
        if (at >= 0) libraries << line.mid(at + 14).section('/', -1);
    }
    return libraries;
}

bool hasLibrary(const QStringList& libraries, const QString& name) {
    return std::any_of(libraries.begin(), libraries.end(),
                       [&](const QString& l) { return l.startsWith(name + "."); });
}

} // namespace

// The file and log commands run on Qt Core and SQLite alone: none of the libraries of windows,
// pictures, serial ports, the network, sound or Hamlib is loaded.
TEST(ToolLight, RunsWithoutTheGuiDeviceAndNetworkLibraries) {
    const QTemporaryDir home;
    const QString vhf = makeContest(home);
    const QStringList heavy = {
        "libQt6Gui",        "libQt6Widgets", "libQt6Charts", "libQt6Multimedia", "libQt6Network",
        "libQt6SerialPort", "libQt6OpenGL",  "libhamlib",    "libasound",        "libpulse",
        "libX11",           "libxcb",        "libgif"};
    for (const QStringList& args :
         {QStringList{"info", vhf}, QStringList{"--home", home.path(), "country", "OK1KHL"},
          QStringList{"band", "144300"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const QStringList libraries = startedLibraries(args);
        EXPECT_TRUE(hasLibrary(libraries, "libQt6Core")) << libraries.join(' ').toStdString();
        EXPECT_TRUE(hasLibrary(libraries, "libsqlite3"));
        for (const QString& name : heavy)
            EXPECT_FALSE(hasLibrary(libraries, name)) << name.toStdString();
    }
    // The same watch sees the full tool's libraries when a device command is handed over.
    const QStringList handedOver = startedLibraries({"rig-models"});
    EXPECT_TRUE(hasLibrary(handedOver, "libhamlib")) << handedOver.join(' ').toStdString();
    EXPECT_TRUE(hasLibrary(handedOver, "libQt6Widgets"));
}

// Without the full tool beside it or in its installed place, the light one still does its own
// commands, and says in one line that the others cannot be run.
TEST(ToolLight, SaysSoWhenTheFullToolIsMissing) {
    const QTemporaryDir dir;
    const QString lonely = dir.filePath("ostrelog-tool");
    ASSERT_TRUE(QFile::copy(OSTRELOG_TOOL_PATH, lonely));
    ASSERT_TRUE(QFile::setPermissions(lonely, QFile::ReadOwner | QFile::ExeOwner));

    for (const QStringList& args : {QStringList{"rig-models"}, QStringList{"--help"}}) {
        const ToolResult r = runProgram(lonely, args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("ostrelog-tool: ")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("ostrelog-tool-full")) << r.err.toStdString();
    }
    const ToolResult band = runProgram(lonely, {"band", "144300"});
    EXPECT_EQ(band.exitCode, 0);
    EXPECT_EQ(band.out, "144 MHz\n");
    EXPECT_EQ(runProgram(lonely, {"--version"}).out, runTool({"--version"}).out);
}
