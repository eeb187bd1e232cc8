#include "common/SocatPty.h"
#include "keyer/KeyLine.h"
#include "platform/SerialLine.h"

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

// While CW and CAT share a port the keyer keys the CAT line and leaves it open; alone again
// it keys its own port.
TEST(KeyerSerialPort, SharedWithCatKeysTheCatLine) {
    FakeKeyerSerialPort own;
    SharedKeyerPort port(own);
    SerialKeyLine line(port);
    ASSERT_EQ(line.open("/dev/ttyS3"), "");
    EXPECT_TRUE(own.isOpen());

    RecordingSerialLine cat;
    port.share(&cat);
    EXPECT_TRUE(port.shared());
    EXPECT_FALSE(own.isOpen()); // the port is the CAT line's now
    EXPECT_EQ(line.open("/dev/ttyS3"), "The CW/CAT port /dev/ttyS3 is not open");
    ASSERT_EQ(cat.open("/dev/ttyS3", 4800), "");
    EXPECT_EQ(line.open("/dev/ttyS3"), "");
    line.setPtt(true);
    line.setKey(true);
    line.setKey(false);
    line.setPtt(false);
    EXPECT_EQ(cat.modemChanges, "RDdr");
    EXPECT_TRUE(own.writes.empty());
    line.close(); // the keyer ending leaves CAT running
    EXPECT_TRUE(cat.isOpen());
    EXPECT_EQ(own.opens, 1);

    port.share(nullptr);
    EXPECT_FALSE(port.shared());
    ASSERT_EQ(line.open("/dev/ttyS3"), "");
    line.setKey(true);
    EXPECT_EQ(own.writes, (std::vector<FakeKeyerSerialPort::Write>{{'D', true}}));
    EXPECT_EQ(cat.modemChanges, "RDdr");
}
