// The chat's datagrams and the texts of spot and sked announcements, and the chat socket on
// loopback.
#include "cluster/ChatEndpoint.h"
#include "cluster/SpotAnnounce.h"
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

// Seven characters for "<18:05>", seven for the nickname, two for ": " and five for the message
// make 21, so the payload is one byte per character with nothing added after the message.
TEST(ChatText, PayloadIsTheTimeNicknameAndMessageIn8BitText) {
    const QByteArray hello = ChatPayload(QTime(18, 5, 59), "144 MHz", "hello");
    EXPECT_EQ(hello, "<18:05>144 MHz: hello");
    EXPECT_EQ(hello.size(), 21);
    // A sked's heading travels as the one byte of the degree sign.
    EXPECT_EQ(ChatPayload(QTime(0, 0), "S5", QString("JN76TO 123") + QChar(0xB0) + " "),
              QByteArray("<00:00>S5: JN76TO 123\xB0 "));
}

// ChatLineText reads each byte as one Latin-1 character, so 8-bit text survives, but CR, LF and
// the other control bytes in these cases each become one replacement character, which keeps a
// datagram to a single line.
TEST(ChatText, ReceivedDatagramsBecomeOneLineOfBoundedLength) {
    struct Case {
        const char* name;
        QByteArray datagram;
        QString shown;
    };
    // Each rejected byte gives one of these, so CR LF turns into two.
    const QString bad(QChar(0xFFFD));
    const Case cases[] = {
        {"plain", "<18:05>144 MHz: hello", "<18:05>144 MHz: hello"},
        {"8-bit", "123\xB0", QString("123") + QChar(0xB0)},
        {"line ends", "a\r\nb", "a" + bad + bad + "b"},
        {"binary", QByteArray("\x00\x01\x7F", 3), bad + bad + bad},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChatLineText(c.datagram), c.shown);
    }
    // A 65000-byte datagram comes out as exactly ChatMaxLineBytes characters, so a peer cannot
    // make a shown line arbitrarily long.
    EXPECT_EQ(ChatLineText(QByteArray(65000, 'x')).size(), ChatMaxLineBytes);
}

// ChatBroadcastFor puts 255 in the last octet, as for a /24 network; an empty address gives empty
// text rather than a broadcast address.
TEST(ChatText, BroadcastAddressOfAnAddress) {
    EXPECT_EQ(ChatBroadcastFor("192.168.1.17"), "192.168.1.255");
    EXPECT_EQ(ChatBroadcastFor("10.0.0.1"), "10.0.0.255");
    EXPECT_EQ(ChatBroadcastFor(""), "");
}

// Whole kHz print with no decimal point or exponent, even at 248000000. 144300.12 keeps one
// decimal, while 9999999.7, 10368100.5 and 24048200.7 come out as the whole numbers 10000000,
// 10368100 and 24048201.
TEST(SpotAnnounce, ProposedFrequencyIsAPlainNumberOfKHzOnEveryBand) {
    const struct {
        double kHz;
        const char* text;
    } cases[] = {
        {144300.0, "144300"},
        {144300.12, "144300.1"},
        {50150.0, "50150"},
        {1296200.0, "1296200"},
        {0.0, "0"},
        {9999999.7, "10000000"},
        {10368100.0, "10368100"},
        {10368100.5, "10368100"},
        {24048200.7, "24048201"},
        {47088000.0, "47088000"},
        {248000000.0, "248000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedSpotFrequency(c.kHz), c.text) << c.kHz;
}

// The parts are joined by single blanks even when they are empty, so three empty parts still give
// "DX" and three blanks; SkedLine has no "DX" and keeps the comment's trailing blank.
TEST(SpotAnnounce, SpotAndSkedLinesKeepEveryBlank) {
    EXPECT_EQ(SpotAnnounceLine("144300", "Q1AB", "tnx qso"), "DX 144300 Q1AB tnx qso");
    EXPECT_EQ(SpotAnnounceLine("144300", "Q1AB", ""), "DX 144300 Q1AB ");
    EXPECT_EQ(SpotAnnounceLine("", "", ""), "DX   ");
    EXPECT_EQ(SkedLine("432200", "Q1AB", "JN76TO 123\xB0 "), "432200 Q1AB JN76TO 123\xB0 ");
}

// Port 0 lets the system choose. An empty text from listen() means success, and port() then
// reports the real port.
TEST(ChatEndpoint, HearsItsOwnLineAndTakesABurstInTurns) {
    ManualClock clock(QDateTime(QDate(2026, 12, 12), QTime(21, 7), Qt::UTC));
    ChatEndpoint endpoint(clock, 0);
    ASSERT_EQ(endpoint.listen(), "");
    ASSERT_NE(endpoint.port(), 0);
    QSignalSpy spy(&endpoint, &ChatEndpoint::linesReceived);
    ASSERT_EQ(endpoint.send("127.0.0.1", "S51ABC", "hello"), "");
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"<21:07>S51ABC: hello"});

    // More datagrams than one turn takes arrive together: each turn takes at most its share,
    // and none is lost.
    spy.clear();
    QUdpSocket sender;
    // Twice MaxPerTurn plus five datagrams cannot fit in two turns, so at least three
    // linesReceived signals are expected.
    const int count = 2 * ChatEndpoint::MaxPerTurn + 5;
    for (int i = 0; i < count; ++i)
        sender.writeDatagram(QByteArray::number(i), QHostAddress::LocalHost, endpoint.port());
    int taken = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The total is recounted from all turns on every poll, because new turns are appended
            // between polls.
            taken = 0;
            for (const QList<QVariant>& turn : spy)
                taken += int(turn.at(0).toStringList().size());
            return taken == count;
        },
        10000));
    EXPECT_GE(spy.size(), 3);
    for (const QList<QVariant>& turn : spy)
        EXPECT_LE(turn.at(0).toStringList().size(), ChatEndpoint::MaxPerTurn);
    // The datagrams are numbered as they are sent, so a final line of count - 1 shows that the
    // last one sent also came out last after the split into turns.
    EXPECT_EQ(spy.last().at(0).toStringList().last(), QString::number(count - 1));
}

TEST(ChatEndpoint, ABadBroadcastAddressIsReportedNotSent) {
    ManualClock clock;
    ChatEndpoint endpoint(clock, 0);
    ASSERT_EQ(endpoint.listen(), "");
    // send checks the address before writing anything. It returns an error text that quotes the
    // address, and a successful send returns empty text.
    EXPECT_EQ(endpoint.send("", "n", "x"), "Invalid broadcast address: \"\"");
    EXPECT_EQ(endpoint.send("not.an.address", "n", "x"),
              "Invalid broadcast address: \"not.an.address\"");
}

// Thousands of datagrams at once (more than the socket's buffer holds), then quiet: the
// endpoint reads on, turn after turn, until the socket is empty, and a line sent afterwards
// arrives at once.
TEST(ChatEndpoint, AfterAFloodTheNextLineArrivesAtOnce) {
    ManualClock clock(QDateTime(QDate(2026, 12, 12), QTime(21, 7), Qt::UTC));
    ChatEndpoint endpoint(clock, 0);
    ASSERT_EQ(endpoint.listen(), "");
    QStringList heard;
    QObject::connect(&endpoint, &ChatEndpoint::linesReceived,
                     [&](const QStringList& lines) { heard << lines; });
    QUdpSocket sender;
    // 3000 datagrams of 200 bytes, each one letter repeated, are written with no pause, so the
    // receive buffer may overflow and lose some of them.
    for (int i = 0; i < 3000; ++i)
        sender.writeDatagram(QByteArray(200, char('a' + i % 26)), QHostAddress::LocalHost,
                             endpoint.port());
    // The flood is over once a mark sent after it comes back (sent again in case the full
    // buffer dropped it).
    const bool drained = QTest::qWaitFor(
        [&] {
            if (heard.contains("mark")) return true;
            // Until the mark is heard it is sent again on each poll, because a copy written while
            // the buffer was full may have been dropped. Hearing any copy means everything queued
            // before it has been read.
            sender.writeDatagram("mark", QHostAddress::LocalHost, endpoint.port());
            return false;
        },
        10000);
    ASSERT_TRUE(drained) << heard.size() << " lines heard";
    EXPECT_GT(heard.size(), ChatEndpoint::MaxPerTurn);
    QElapsedTimer since;
    since.start();
    sender.writeDatagram("<21:07>S51ABC: real line", QHostAddress::LocalHost, endpoint.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.last() == "<21:07>S51ABC: real line"; }, 1000))
        << heard.size() << " " << heard.last().toStdString();
    EXPECT_LT(since.elapsed(), 1000);
}
