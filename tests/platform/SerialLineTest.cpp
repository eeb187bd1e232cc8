#include "platform/SerialLine.h"
#include "common/PtyPair.h"

#include <gtest/gtest.h>

namespace {
#define NEED_PAIR(pair)                                                                            \
    if (!(pair).ok()) GTEST_SKIP() << (pair).why().toStdString()

struct Collector {
    QByteArray bytes;
    void attach(SerialLine& line) {
        line.onReceived = [this](const QByteArray& b) { bytes += b; };
    }
};
} // namespace

TEST(SerialLine, BytesCrossAPseudoTerminalPairBothWays) {
    PtyPair pair;
    NEED_PAIR(pair);
    QtSerialLine a, b;
    ASSERT_EQ(a.open(pair.endA(), 9600, Parity::None, 8, StopBits::Two).toStdString(), "");
    ASSERT_EQ(b.open(pair.endB(), 9600), "");
    EXPECT_TRUE(a.isOpen());
    EXPECT_EQ(a.portName(), pair.endA());
    Collector atA, atB;
    atA.attach(a);
    atB.attach(b);

    // Every byte value, including the ones a cooked terminal would eat.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    ASSERT_TRUE(a.write(all));
    ASSERT_TRUE(waitUntil([&] { return atB.bytes.size() >= all.size(); }));
    EXPECT_EQ(atB.bytes, all);

    const QByteArray reply = QByteArray::fromHex("FEFEE010030000304401FD");
    ASSERT_TRUE(b.write(reply));
    ASSERT_TRUE(waitUntil([&] { return atA.bytes.size() >= reply.size(); }));
    EXPECT_EQ(atA.bytes, reply);
}

TEST(SerialLine, EverySerialFormatOpens) {
    struct Case {
        int baud;
        Parity parity;
        int dataBits;
        StopBits stop;
    };
    // A pseudo-terminal keeps eight bits and no parity whatever it is asked, so the other
    // formats a real port takes cannot be tried here.
    const Case cases[] = {{1200, Parity::None, 8, StopBits::One},
                          {4800, Parity::None, 8, StopBits::Two},
                          {38400, Parity::None, 8, StopBits::OneAndHalf},
                          {115200, Parity::None, 8, StopBits::Two}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        // socat ends the pair when one end closes, so each format gets its own.
        PtyPair pair;
        NEED_PAIR(pair);
        QtSerialLine line;
        EXPECT_EQ(line.open(pair.endA(), c.baud, c.parity, c.dataBits, c.stop).toStdString(), "");
        EXPECT_TRUE(line.isOpen());
        line.close();
        EXPECT_FALSE(line.isOpen());
    }
}

TEST(SerialLine, FailuresSayWhyAndLeaveTheLineClosed) {
    PtyPair pair;
    NEED_PAIR(pair);
    QtSerialLine line;
    struct Case {
        QString port;
        int baud;
        int dataBits;
        const char* mentions;
    };
    const Case cases[] = {{"/nonexistent/ttyUSB9", 9600, 8, "ttyUSB9"},
                          {"", 9600, 8, "No serial port"},
                          {pair.endA(), 0, 8, "baud"},
                          {pair.endA(), 9600, 9, "data bits"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        const QString why = line.open(c.port, c.baud, Parity::None, c.dataBits);
        EXPECT_TRUE(why.contains(c.mentions)) << why.toStdString();
        EXPECT_FALSE(line.isOpen());
        EXPECT_FALSE(line.write("x"));
    }
}

TEST(SerialLine, ModemLinesOnAPseudoTerminalDoNotBreakTheLine) {
    PtyPair pair;
    NEED_PAIR(pair);
    QtSerialLine a, b;
    ASSERT_EQ(a.open(pair.endA(), 9600), "");
    ASSERT_EQ(b.open(pair.endB(), 9600), "");
    // A pseudo-terminal has no DTR or RTS; asking neither closes the line nor reports a
    // failure of it.
    QStringList errors;
    a.onError = [&](const QString& e) { errors << e; };
    a.setDtr(true);
    a.setRts(false);
    EXPECT_TRUE(a.isOpen());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(", ").toStdString();
    Collector atB;
    atB.attach(b);
    ASSERT_TRUE(a.write("ok"));
    ASSERT_TRUE(waitUntil([&] { return atB.bytes == "ok"; }));
}

TEST(SerialLine, RecordingDoubleKeepsWritesAndModemChanges) {
    RecordingSerialLine line;
    EXPECT_FALSE(line.write("early"));
    EXPECT_FALSE(line.setDtr(true));
    ASSERT_EQ(line.open("/dev/ttyS0", 4800, Parity::None, 8, StopBits::Two), "");
    EXPECT_EQ(line.settings.baud, 4800);
    EXPECT_EQ(line.settings.stopBits, StopBits::Two);
    line.setDtr(true);
    line.setRts(false);
    line.setRts(true);
    EXPECT_EQ(line.modemChanges, "DrR");
    EXPECT_TRUE(line.write("abc"));
    ASSERT_EQ(line.written.size(), 1u);
    QByteArray got;
    line.onReceived = [&](const QByteArray& b) { got = b; };
    line.receive("xyz");
    EXPECT_EQ(got, "xyz");
    line.failOpenWith = "busy";
    EXPECT_EQ(line.open("/dev/ttyS0", 4800), "busy");
}

// The name comes back as it was given, so that a port chosen again is seen to be the same.
TEST(SerialLine, KeepsTheFullNameOfADevicePort) {
    QtSerialLine line;
    EXPECT_FALSE(line.open("/dev/ttyOstrelogMissing", 9600).isEmpty());
    EXPECT_EQ(line.portName(), "/dev/ttyOstrelogMissing");
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(line.setDtr(true)); // a closed line has no modem lines
}
