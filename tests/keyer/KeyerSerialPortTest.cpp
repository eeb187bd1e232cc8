#include "common/SocatPty.h"
#include "keyer/KeyLine.h"

#include <gtest/gtest.h>

// The real Qt SerialPort calls: a pseudo-terminal has no modem lines, so only opening,
// closing and refusals are checked here; the DTR and RTS keying is the test double's.
TEST(KeyerSerialPort, OpensClosesAndExplainsRefusals) {
    SocatPty pty;
    if (!pty.error.isEmpty()) GTEST_SKIP() << pty.error.toStdString();
    QtKeyerSerialPort port;
    SerialKeyLine line(port);
    EXPECT_EQ(line.open(""), "No CW port is set");
    EXPECT_EQ(line.open(pty.a), "");
    EXPECT_TRUE(line.isOpen());
    EXPECT_EQ(port.portName(), pty.a);
    // Keying on a line without modem lines does no harm.
    line.setKey(true);
    line.setPtt(true);
    line.setKey(false);
    line.setPtt(false);
    EXPECT_TRUE(line.isOpen());
    // Another name closes this port and opens that one.
    EXPECT_EQ(line.open(pty.b), "");
    EXPECT_EQ(port.portName(), pty.b);
    line.close();
    EXPECT_FALSE(line.isOpen());

    const QString missing = pty.dir.filePath("ttyMissing");
    const QString error = line.open(missing);
    EXPECT_TRUE(error.startsWith("Cannot open the CW port " + missing + ": "))
        << error.toStdString();
    EXPECT_FALSE(line.isOpen());
}
