/*
 * Runs the cw command in virtual mode with --timeline, where each printed line is a time, ptt or
 * key, and 1 or 0. The tests check the default timing, the effect of the CW, speed and PTT-delay
 * values written to Ostrelog.ini in the given home, --wpm taking precedence over the stored speed,
 * refused arguments and ports, and a serial port that opens.
 */
#include "common/SocatPty.h"
#include "common/TestSupport.h"
#include "platform/IniFile.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(ToolKeyerTest, VirtualTimelineWithDefaultsAndSettings) {
    QTemporaryDir home;
    // With no settings file the first key-down comes 200 after PTT on; the run ends with the key
    // and PTT switched off twice at 1564.
    ToolResult r = runTool({"cw", "A B", "--virtual", "--timeline"}, home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(),
              QStringList({"0\tptt\t1", "200\tkey\t1", "262\tkey\t0", "324\tkey\t1", "510\tkey\t0",
                           "1006\tkey\t1", "1192\tkey\t0", "1254\tkey\t1", "1316\tkey\t0",
                           "1378\tkey\t1", "1440\tkey\t0", "1502\tkey\t1", "1564\tkey\t0",
                           "1564\tptt\t0", "1564\tkey\t0", "1564\tptt\t0"}));

    // The settings file's ratios, speed and PTT delay; --wpm before the stored speed.
    IniFile ini(QDir(home.path()).filePath("Ostrelog.ini"));
    ini.writeInteger("CW", "DashDotRatio", 40);
    ini.writeInteger("KeyerStatus", "CWSpeed", 25);
    ini.writeInteger("_PortSetup", "PTTDelay", 100);
    // The PTTDelay of 100 written above moves the first key-down to 100.
    r = runTool({"cw", "TE", "--virtual", "--timeline"}, home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines().mid(0, 6), QStringList({"0\tptt\t1", "100\tkey\t1", "300\tkey\t0",
                                                "450\tkey\t1", "500\tkey\t0", "500\tptt\t0"}));
    // --wpm 66 overrides the stored speed of 25: the single E element now lasts 19, from 100 to
    // 119.
    r = runTool({"cw", "E", "--wpm", "66", "--virtual", "--timeline"}, home.path());
    EXPECT_EQ(r.lines().mid(0, 3), QStringList({"0\tptt\t1", "100\tkey\t1", "119\tkey\t0"}));

    // Without --timeline nothing is printed.
    r = runTool({"cw", "E", "--virtual"}, home.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

TEST(ToolKeyerTest, RefusalsAndPorts) {
    QTemporaryDir home;
    const struct {
        QStringList args;
        int code;
        const char* error;
    } cases[] = {
        {{"cw"}, 2, ""},
        {{"cw", "E", "--wpm", "4"}, 2, "--wpm takes 5 to 70: 4"},
        {{"cw", "E", "--wpm", "fast"}, 2, "--wpm takes 5 to 70: fast"},
        {{"cw", "E", "--port", "/dev/parport7", "--virtual"},
         1,
         "The parallel port /dev/parport7 is missing"},
        {{"cw", "E", "--port", "/dev/ttyNoSuchPort", "--virtual"},
         1,
         "Cannot open the CW port /dev/ttyNoSuchPort: "},
    };
    for (const auto& c : cases) {
        const ToolResult r = runTool(c.args, home.path());
        EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.toStdString();
    }

    // A serial port that opens: the keying is timed as on no port.
    SocatPty pty;
    if (!pty.error.isEmpty()) GTEST_SKIP() << pty.error.toStdString();
    const ToolResult r =
        runTool({"cw", "E", "--port", pty.a, "--virtual", "--timeline"}, home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), QStringList({"0\tptt\t1", "200\tkey\t1", "262\tkey\t0", "262\tptt\t0",
                                      "262\tkey\t0", "262\tptt\t0"}));
}
