/*
 * Runs the tool's rig-telegram and rig commands and checks their results. rig-telegram is given a
 * model and one action and prints bytes, with no port among its arguments. rig talks over a
 * pseudo-terminal pair to a RadioSimulator that answers as the named model. Each table row runs in
 * a loop under SCOPED_TRACE, so a failure names its arguments. The simulator's frequency and mode
 * are set before a run and read after it, to see both what the tool read and what it tuned.
 */
#include "common/PtyPair.h"
#include "common/RadioSimulator.h"
#include "common/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(ToolRigTelegram, PrintsTheBytesOfEachModel) {
    struct Case {
        QStringList args;
        int exit;
        QStringList lines;
    };
    // Exit 0 rows give the exact lines printed, and IC-275 with --poll gives two. Exit 1 rows are
    // a frequency the model refuses and print nothing. Exit 2 rows are usage errors: no action,
    // two actions at once, an unknown model, or a frequency that is not a number.
    const Case cases[] = {
        {{"--model", "IC-275", "--set-freq", "144300"}, 0, {"FE FE 10 E0 05 00 00 30 44 01 FD"}},
        {{"--model", "IC-275", "--set-freq", "432200"}, 0, {"FE FE 10 E0 05 00 00 20 32 04 FD"}},
        {{"--model", "IC-275", "--set-freq", "2304100.5"}, 0, {"FE FE 10 E0 05 00 05 10 04 23 FD"}},
        {{"--model", "IC-275", "--poll"}, 0, {"FE FE 10 E0 03 FD", "FE FE 10 E0 04 FD"}},
        {{"--model", "IC-735", "--set-mode", "5"}, 0, {"FE FE 04 E0 06 03 FD"}},
        {{"--model", "IC-735", "--set-freq", "14200"}, 0, {"FE FE 04 E0 05 00 00 20 14 FD"}},
        {{"--model", "IC-735", "--set-freq", "144300"}, 1, {}},
        {{"--model", "FT-817", "--set-freq", "144300"}, 0, {"14 43 00 00 01"}},
        {{"--model", "FT-817", "--set-freq", "50150"}, 0, {"05 01 50 00 01"}},
        {{"--model", "FT-817", "--set-mode", "FM"}, 0, {"08 00 00 00 07"}},
        {{"--model", "FT-817", "--poll"}, 0, {"00 00 00 00 03"}},
        {{"--model", "FT-847", "--poll"}, 0, {"00 00 00 00 00 00 00 00 00 03"}},
        {{"--model", "FT-847", "--set-freq", "432200"}, 0, {"00 00 00 00 00 43 22 00 00 01"}},
        {{"--model", "FT-920", "--set-freq", "50150"}, 0, {"00 50 01 05 8A"}},
        {{"--model", "FT-1000MP", "--poll"}, 0, {"00 00 00 00 FA 00 00 00 03 10"}},
        {{"--model", "FT-1000MP", "--set-freq", "1296200"}, 1, {}},
        {{"--model", "FT-1000MP"}, 2, {}},
        {{"--model", "IC-275", "--poll", "--set-mode", "5"}, 2, {}},
        {{"--model", "TS-2000", "--poll"}, 2, {}},
        {{"--model", "FT-817", "--set-freq", "abc"}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolResult r = runTool(QStringList{"rig-telegram"} + c.args);
        EXPECT_EQ(r.exitCode, c.exit) << r.err.toStdString();
        EXPECT_EQ(r.lines(), c.lines);
        // Only the refusals are checked for their message; usage errors are checked by exit code
        // and empty output alone.
        if (c.exit == 1) {
            EXPECT_TRUE(r.err.contains("cannot be set")) << r.err.toStdString();
        }
    }
}

TEST(ToolRig, ReportsWhatTheRadioSaysAndTunesIt) {
    struct Case {
        const char* model;
        QStringList extra;
        qint64 radioHz;
        const char* radioMode;
        QStringList expected; // lines the output must hold
        qint64 tunedHz;
        const char* tunedMode;
    };
    // The radio holds Hz, while the command line and output use kHz: IC-735 at 14250120 Hz prints
    // freq=14250.12, and FT-817 given --set-freq 432200 must end at 432200000 Hz.
    const Case cases[] = {
        {"IC-275", {}, 144300000, "USB", {"freq=144300", "mode=USB"}, 144300000, "USB"},
        {"IC-735", {}, 14250120, "CW", {"freq=14250.12", "mode=CW"}, 14250120, "CW"},
        {"FT-817",
         {"--set-freq", "432200", "--set-mode", "9"},
         144300000,
         "USB",
         {"freq=432200", "mode=FM"},
         432200000,
         "FM"},
        {"FT-847",
         {"--baud", "4800"},
         145500000,
         "FM",
         {"freq=145500", "mode=FM"},
         145500000,
         "FM"},
        {"FT-920", {}, 50150000, "USB", {"freq=50150", "mode=USB"}, 50150000, "USB"},
        {"FT-1000MP",
         {"--set-freq", "28150"},
         14200000,
         "CW",
         {"freq=28150", "mode=CW"},
         28150000,
         "CW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // A fresh pair and simulator for each model, so no state of one case carries into the
        // next; without pseudo-terminals the test is skipped.
        PtyPair pair;
        if (!pair.ok()) GTEST_SKIP() << pair.why().toStdString();
        RadioSimulator radio(c.model, pair.endB());
        ASSERT_TRUE(radio.ok()) << radio.why().toStdString();
        radio.hz = c.radioHz;
        radio.mode = c.radioMode;
        // The tool is given endA as its port while the simulator sits on endB.
        const ToolResult r = runToolAlongside(
            QStringList{"rig", "--model", c.model, "--port", pair.endA(), "--seconds", "1"} +
                c.extra,
            30000);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        for (const QString& line : c.expected)
            EXPECT_TRUE(r.lines().contains(line)) << r.out.toStdString();
        EXPECT_EQ(radio.hz, c.tunedHz);
        EXPECT_EQ(radio.mode, c.tunedMode);
        // A positive poll count shows the radio was asked at least once during the run.
        EXPECT_GT(radio.polls, 0);
    }
}

TEST(ToolRig, SilenceAndBadPortsFail) {
    PtyPair pair;
    if (!pair.ok()) GTEST_SKIP() << pair.why().toStdString();
    RadioSimulator radio("FT-817", pair.endB());
    // With answering off, the simulator still counts polls but never replies, so the tool must
    // give up within its --seconds and fail with exit 1.
    radio.answering = false;
    ToolResult r = runToolAlongside(
        {"rig", "--model", "FT-817", "--port", pair.endA(), "--seconds", "0.8"}, 30000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), "no answer from the radio");
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_GT(radio.polls, 0); // it was asked

    // A port that cannot be opened fails with exit 1 and names the device on stderr.
    r = runTool({"rig", "--model", "FT-817", "--port", "/nonexistent/ttyUSB7", "--seconds", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("ttyUSB7")) << r.err.toStdString();
    // The refusal message names both the model and the frequency in kHz.
    r = runTool({"rig", "--model", "IC-735", "--port", pair.endA(), "--set-freq", "144300"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("IC-735 cannot be set to 144300 kHz")) << r.err.toStdString();
    // Without --port the command is a usage error, exit 2.
    r = runTool({"rig", "--model", "FT-817"});
    EXPECT_EQ(r.exitCode, 2);
}
