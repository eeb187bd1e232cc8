// The station's UDP broadcasts from the commands that change the log, read by a real listener
// on loopback through an XML reader.
#include "common/TestSupport.h"
#include "common/XmlDatagram.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {
// Each test gets its own contest file and home directory, and a listener on a free loopback port.
// The tool reads its Broadcast settings from that home.
struct ToolBroadcastTest : ::testing::Test {
    QTemporaryDir dir;
    QString vhf = dir.filePath("c.vhf");
    QString home = dir.filePath("home");
    QUdpSocket listener;

    void SetUp() override {
        // Port 0 lets the system choose a free port, so parallel test runs do not collide. The
        // chosen port is then written into the settings.
        ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
        QDir().mkpath(home);
        settings("Enabled=1\nDestinations=127.0.0.1:" + QString::number(listener.localPort()) +
                 "\nStationName=STN-2M\n");
        // The contest name holds & and <VHF>. The contestname field must come back intact through
        // the XML reader.
        ASSERT_EQ(tool({"new", vhf, "--call", "Q9ABC", "--locator", "JN75DS", "--bands",
                        "144 MHz;10 GHz", "--name", "IARU R1 & Co <VHF>"})
                      .exitCode,
                  0);
    }
    // Writes the whole ini file again, so each call replaces every earlier Broadcast key.
    void settings(const QString& broadcast) {
        writeAll(home + "/Ostrelog.ini", ("[Broadcast]\n" + broadcast).toUtf8());
    }
    ToolResult tool(const QStringList& args) { return runTool(args, home); }
    // Date, time, received number, locator and operator are fixed, which makes the expected
    // timestamp and gridsquare exact. `more` appends extra options such as --freq.
    ToolResult add(const QString& band, const QString& call, const QStringList& more = {}) {
        return tool(QStringList{"add", vhf, "--band", band, "--mode", "CW", "--call", call,
                                "--rcvd-nr", "7", "--locator", "JN76TO", "--date", "2026-05-02",
                                "--time", "14:05", "--operator", "Q9OP"} +
                    more);
    }
    // What arrived so far: the tool has sent it all before it exited.
    std::vector<XmlDatagram> received() {
        std::vector<XmlDatagram> out;
        QCoreApplication::processEvents();
        // Drains every waiting datagram, so each call returns only what arrived since the previous
        // call.
        while (listener.hasPendingDatagrams())
            out.push_back(ReadXmlDatagram(listener.receiveDatagram().data()));
        return out;
    }
};
} // namespace

TEST_F(ToolBroadcastTest, AddEditNoteAndDeleteSendOneQsoUnderOneId) {
    ASSERT_EQ(add("144 MHz", "Q1AB", {"--freq", "144050.5"}).exitCode, 0);
    auto got = received();
    ASSERT_EQ(got.size(), 1u);
    const XmlDatagram info = got[0];
    EXPECT_EQ(info.root, "contactinfo");
    // rxfreq and txfreq are in tens of hertz: 144050.5 kHz is 144050500 Hz, which gives 14405050.
    const QMap<QString, QString> expected{
        {"app", "Ostrelog"},
        {"contestname", "IARU R1 & Co <VHF>"},
        {"timestamp", "2026-05-02 14:05:00"},
        {"mycall", "Q9ABC"},
        {"band", "144"},
        {"rxfreq", "14405050"},
        {"txfreq", "14405050"},
        {"operator", "Q9OP"},
        {"mode", "CW"},
        {"call", "Q1AB"},
        {"snt", "599"},
        {"sntnr", "1"},
        {"rcv", "599"},
        {"rcvnr", "7"},
        {"gridsquare", "JN76TO"},
        {"StationName", "STN-2M"},
        {"ismultiplier1", "0"},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(info.fields.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_GT(info.fields.value("points").toInt(), 0);
    // Elements without a value in the log are there, empty.
    for (const char* empty : {"countryprefix", "section", "name", "power", "comment"})
        EXPECT_TRUE(info.fields.contains(empty) && info.fields.value(empty).isEmpty()) << empty;
    const QString id = info.fields.value("ID");
    EXPECT_EQ(id.size(), 32);

    // Another QSO is another ID.
    ASSERT_EQ(add("144 MHz", "Q2CD").exitCode, 0);
    got = received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].fields.value("ID"), id);

    // Edit, note and delete all address QSO 1, so all three datagrams must carry the ID of its
    // first broadcast.
    ASSERT_EQ(tool({"edit", vhf, "--band", "144 MHz", "--nr", "1", "--locator", "JN86AA"}).exitCode,
              0);
    ASSERT_EQ(tool({"note", vhf, "--band", "144 MHz", "--nr", "1", "Q&A <ok>"}).exitCode, 0);
    ASSERT_EQ(tool({"delete", vhf, "--band", "144 MHz", "--nr", "1"}).exitCode, 0);
    got = received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].root, "contactreplace");
    EXPECT_EQ(got[0].fields.value("gridsquare"), "JN86AA");
    EXPECT_EQ(got[1].root, "contactreplace");
    EXPECT_EQ(got[1].fields.value("comment"), "Q&A <ok>");
    EXPECT_EQ(got[2].root, "contactdelete");
    // The delete still carries the deleted QSO's call and the station name.
    EXPECT_EQ(got[2].fields.value("call"), "Q1AB");
    EXPECT_EQ(got[2].fields.value("StationName"), "STN-2M");
    for (const XmlDatagram& p : got)
        EXPECT_EQ(p.fields.value("ID"), id) << p.root.toStdString();
}

TEST_F(ToolBroadcastTest, MicrowaveFrequencyTravelsInTensOfHertz) {
    ASSERT_EQ(add("10 GHz", "Q3EF", {"--freq", "10368100"}).exitCode, 0);
    const auto got = received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].fields.value("band"), "10000");
    // 10368100 kHz is 10368100000 Hz, and in tens of hertz 1036810000, which is wider than 32
    // bits. The band is sent in MHz.
    EXPECT_EQ(got[0].fields.value("rxfreq"), "1036810000");
}

TEST_F(ToolBroadcastTest, NothingIsSentWhenContactsOrBroadcastingAreOff) {
    // Each setting is tried in turn: broadcasting off as a whole, and on but with contacts off.
    for (const QString& keys : {QString("Enabled=0\n"), QString("Enabled=1\nContacts=0\n")}) {
        settings(keys + "Destinations=127.0.0.1:" + QString::number(listener.localPort()) + "\n");
        ASSERT_EQ(add("144 MHz", "Q4GH").exitCode, 0) << keys.toStdString();
        EXPECT_TRUE(received().empty()) << keys.toStdString();
    }
}

TEST_F(ToolBroadcastTest, RefusingDestinationIsToldOnStderrAndTheOthersStillGetIt) {
    // A port nobody listens on refuses; the listener's datagram still arrives.
    QUdpSocket closed;
    // Binding and closing yields a loopback port that nobody is listening on. A datagram sent
    // there draws the refusal on a later send or read.
    ASSERT_TRUE(closed.bind(QHostAddress::LocalHost, 0));
    const QString refusing = "127.0.0.1:" + QString::number(closed.localPort());
    closed.close();
    settings("Enabled=1\nDestinations=" + refusing +
             ";127.0.0.1:" + QString::number(listener.localPort()) + "\n");
    const ToolResult r = add("144 MHz", "Q5IJ");
    EXPECT_EQ(r.exitCode, 0);
    // The refusal goes to stderr only, names the destination, and does not change the exit code.
    EXPECT_EQ(r.err.trimmed(), "Broadcast to " + refusing + ": Connection refused");
    EXPECT_FALSE(r.out.contains("Broadcast"));
    EXPECT_EQ(received().size(), 1u);
    // The header plus one row: the QSO is stored even though one destination refused.
    EXPECT_EQ(tool({"list", vhf, "--band", "144 MHz"}).lines().size(), 2);
}
