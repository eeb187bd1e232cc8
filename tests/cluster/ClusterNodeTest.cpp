// A local TCP server plays a cluster node: it sends a login prompt with telnet negotiation,
// spot lines in chunks split anywhere, and closes; the connection answers and reports.
#include "SpotLines.h"
#include "common/LocalNode.h"

#include "cluster/ClusterConnection.h"
#include "cluster/SpotTables.h"
#include "common/TestSupport.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace {
template <typename Pred> bool waitFor(Pred done) {
    for (int i = 0; i < 500 && !done(); ++i)
        QTest::qWait(10);
    return done();
}
} // namespace

TEST(ClusterNode, SpotsArriveWhateverTheChunksAndTheNodeClosing) {
    LocalNode node;
    ASSERT_TRUE(node.server.isListening());
    ClusterConnection c;
    std::vector<SpotText> spots;
    QString shown;
    QObject::connect(&c, &ClusterConnection::spotsReceived, [&](const QList<SpotText>& s) {
        spots.insert(spots.end(), s.begin(), s.end());
    });
    QObject::connect(&c, &ClusterConnection::textReceived, [&](const QString& t) { shown += t; });
    QSignalSpy closed(&c, &ClusterConnection::closed);

    c.SendClusterLine("ignored while down");
    c.ConnectCluster(node.entry());
    EXPECT_EQ(c.state(), ClusterConnection::State::Connecting);
    ASSERT_TRUE(waitFor([&] { return c.connected() && node.peer; }));

    node.send(QByteArray("\xff\xfd\x18\xff\xfb\x01", 6) + "login: ");
    ASSERT_TRUE(waitFor([&] { return node.received.size() >= 6; }));
    EXPECT_EQ(node.received, QByteArray("\xff\xfc\x18\xff\xfe\x01", 6)); // both refused
    c.SendClusterLine("G4ABC");

    const QByteArray s74 =
        Announcement("PA3ABC", "144300.0", "SHORT", "", "1234").left(74).toLatin1();
    const QByteArray s75 = Announcement("PA3ABC", "144300.0", "DL1ABC", "tropo", "1234").toLatin1();
    const QByteArray ghz = Announcement("OK1KIR", "10368100.0", "DL7QY", "EME", "2359").toLatin1();
    const QByteArray list = Listing("432200.0", "OK1XYZ", "0815", "", "G4ABC-2").toLatin1();
    // The node ends the login line after our call; then the 74-character line, which would be
    // a spot at 75, and three spots.
    const QByteArray hello = "\r\nHello G4ABC\r\n";
    const QByteArray stream = hello + s74 + "\r\n" + s75 + "\r\n" + ghz + "\r\n" + list + "\r\n";
    // Split mid-line and between CR and LF.
    const qsizetype cuts[] = {10, s74.size() + 1, s74.size() + 2 + 40,
                              s74.size() + 2 + s75.size() + 1};
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        node.send(stream.mid(from, cut - from));
        from = cut;
        // Each chunk arrives on its own before the next is sent.
        ASSERT_TRUE(waitFor([&] { return shown.size() == 7 + from; }));
    }
    node.send(stream.mid(from));
    ASSERT_TRUE(waitFor([&] { return spots.size() == 3; }));
    EXPECT_EQ(spots[0].call, "DL1ABC");
    EXPECT_EQ(spots[1].freq, "10368100.0");
    EXPECT_EQ(spots[2].spotter, "G4ABC-2");
    EXPECT_FALSE(shown.contains(QChar(0xff)));
    EXPECT_TRUE(shown.startsWith("login: "));
    EXPECT_TRUE(node.received.endsWith("G4ABC\r\n"));
    EXPECT_FALSE(node.received.contains("ignored"));

    // A partial line is kept across the node closing.
    node.send("DX de PA3");
    ASSERT_TRUE(waitFor([&] { return c.lines().pending().endsWith("PA3"); }));
    node.peer->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return closed.size() == 1; }));
    EXPECT_FALSE(c.connected());
    EXPECT_EQ(c.lines().pending(), "DX de PA3");
}

TEST(ClusterNode, ARefusedConnectionReportsClosed) {
    quint16 port;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    ClusterConnection c;
    QSignalSpy closed(&c, &ClusterConnection::closed);
    c.ConnectCluster("127.0.0.1:" + QString::number(port));
    ASSERT_TRUE(waitFor([&] { return closed.size() == 1; }));
    EXPECT_EQ(c.lastError(), ClusterConnection::Error::Refused);
    EXPECT_EQ(c.state(), ClusterConnection::State::NotConnected);
}

// Real spot lines of VHF and microwave stations, with a prompt before one of them, a listing
// line and a node's short answer, sent a few bytes at a time: the spot tables take what the
// columns give.
TEST(ClusterNode, RealNodeLinesFillTheSpotTables) {
    LocalNode node;
    ClusterConnection c;
    SpotTables tables;
    std::vector<SpotIntake> intake;
    QObject::connect(&c, &ClusterConnection::spotsReceived, [&](const QList<SpotText>& spots) {
        for (const SpotText& s : spots)
            intake.push_back(tables.AddBandMapSpot(s.call, s.time, s.freq, s.spotter));
    });
    c.ConnectCluster(node.entry());
    ASSERT_TRUE(waitFor([&] { return c.connected() && node.peer; }));
    const QByteArray stream = readAll(fixture("cluster/node.txt"));
    for (qsizetype at = 0; at < stream.size(); at += 7)
        node.send(stream.mid(at, 7));
    ASSERT_TRUE(waitFor([&] { return c.lines().pending().isEmpty() && intake.size() == 7; }));

    // The spotter without a colon leaves no frequency; the second DL7VTX/B is not later.
    EXPECT_EQ(intake,
              (std::vector<SpotIntake>{SpotIntake::Added, SpotIntake::Added, SpotIntake::Added,
                                       SpotIntake::NotLater, SpotIntake::BadFreq, SpotIntake::Added,
                                       SpotIntake::Added}));
    struct Row {
        QString call, band, spotter;
        double freq;
        QTime time;
    };
    const std::vector<Row> want = {
        {"DL7VTX/B", "10 GHz", "DL6NAA", 10368887.0, QTime(15, 5)},
        {"C0NTEST", "144 MHz", "OK1TEH", 144000.0, QTime(13, 28)},
        {"EA5/ON4CAU", "50 MHz", "DK7UK", 50099.0, QTime(12, 6)},
        {"HC2AO", "", "CT3FW", 21004.8, QTime(21, 32)},
        {"G4DDK", "1,3 GHz", "PA3ABC-2", 1296200.0, QTime(9, 25)},
    };
    ASSERT_EQ(tables.BandMapTable().size(), want.size());
    ASSERT_EQ(tables.PacketSpotsTable().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const BandMapRow& r = tables.BandMapTable()[i];
        SCOPED_TRACE(r.Call.toStdString());
        EXPECT_EQ(r.Call, want[i].call);
        EXPECT_EQ(r.Band, want[i].band);
        EXPECT_EQ(r.DeCall, want[i].spotter);
        EXPECT_DOUBLE_EQ(r.Freq, want[i].freq);
        EXPECT_EQ(r.Time, want[i].time);
        EXPECT_EQ(tables.PacketSpotsTable()[i].Call, want[i].call);
    }
    EXPECT_TRUE(c.connected());
}

// A node opening a subnegotiation it never closes, then a thousand spots: the spots after the
// bounded subnegotiation are taken; and however much the node sends at once, a turn takes in
// no more than its share.
TEST(ClusterNode, AnUnclosedSubnegotiationLosesNoLaterSpots) {
    LocalNode node;
    ClusterConnection c;
    qsizetype spots = 0;
    qsizetype biggestTurn = 0;
    QObject::connect(&c, &ClusterConnection::spotsReceived,
                     [&](const QList<SpotText>& s) { spots += s.size(); });
    QObject::connect(&c, &ClusterConnection::textReceived,
                     [&](const QString& t) { biggestTurn = std::max(biggestTurn, t.size()); });
    c.ConnectCluster(node.entry());
    ASSERT_TRUE(waitFor([&] { return c.connected() && node.peer; }));
    QByteArray stream("\xff\xfa\x18\x01", 4);
    for (int i = 0; i < 1000; ++i)
        stream += Announcement("PA3ABC", QString::number(144000.0 + i * 0.5, 'f', 1),
                               "DL" + QString::number(i), "", "1234")
                      .toLatin1() +
                  "\r\n";
    node.stream(stream);
    const qsizetype lineLength = Announcement("PA3ABC", "144000.0", "DL1", "", "1234").size() + 2;
    const qsizetype lost = TelnetFilter::MaxSubnegotiation / lineLength + 1;
    // What the same bytes give in one piece: the connection takes exactly those.
    QByteArray reply;
    LineAssembler lines;
    qsizetype want = 0;
    TakeClusterText(lines, QString::fromLatin1(TelnetFilter().feed(stream, reply)),
                    [&](const SpotText&) { ++want; });
    EXPECT_GE(want, 1000 - lost);
    ASSERT_TRUE(waitFor([&] { return spots == want && node.streamed(); }));
    EXPECT_LE(biggestTurn, ClusterConnection::ReadPerTurn);
    EXPECT_TRUE(c.lines().pending().isEmpty());
}
