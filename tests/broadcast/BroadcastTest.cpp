// The datagrams for the station's other programs: their XML, their options and their sender.
#include "broadcast/BroadcastXml.h"
#include "broadcast/UdpSender.h"
#include "common/XmlDatagram.h"
#include "log/QsoRecord.h"
#include "platform/IniFile.h"
#include "settings/BroadcastOptions.h"
#include "settings/Options.h"
#include "settings/SettingsReader.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <mutex>

namespace {
// Parses a datagram through ReadXmlDatagram, the same reader a receiver would use, so the tests
// compare values after escaping rather than raw XML text. The root element name is written only
// when a pointer is passed.
QMap<QString, QString> fieldsOf(const QByteArray& bytes, QString* root = nullptr) {
    const XmlDatagram d = ReadXmlDatagram(bytes);
    if (root) *root = d.root;
    return d.fields;
}

// One contact with many awkward values at once: a call holding XML-reserved characters, remarks
// with a bell control character, a tab and quotes, a time one second before midnight and a
// fractional frequency.
QsoRecord qso() {
    QsoRecord q;
    q.Date = QDate(2026, 5, 2);
    q.Time = QTime(23, 59, 7);
    q.Band = "432 MHz";
    q.Freq = "432200.25";
    q.Sent_QSO_number = 12;
    q.Call = "Q1&A<B>";
    q.Mode = "SSB";
    q.Sent_RST = "59";
    q.Received_RST = "57";
    q.Received_QSO_number = 3;
    q.Received_WWL = "JN76TO";
    q.QSO_points = 123;
    q.New_WWL = "N";
    q.Remarks = QString("bell\a & tab\t\"quote\"");
    q.Operator = "Q9OP";
    q.rowId = 42;
    return q;
}
} // namespace

// The contact and contest texts hold '&', '<' and '>', so a reading that equals the input shows
// they were escaped on the way out.
TEST(BroadcastXml, ContactEscapesTextsAndReadsBack) {
    BroadcastXml::ContactContext c{"Contest <&>", "Q9ABC", "STN", "abc"};
    QString root;
    const auto f = fieldsOf(BroadcastXml::Contact(QsoEvents::Change::Added, c, qso()), &root);
    EXPECT_EQ(root, "contactinfo");
    EXPECT_EQ(f["call"], "Q1&A<B>");
    EXPECT_EQ(f["contestname"], "Contest <&>");
    // A control character has no place in XML: it travels as a space.
    EXPECT_EQ(f["comment"], "bell  & tab\t\"quote\"");
    EXPECT_EQ(f["timestamp"], "2026-05-02 23:59:07");
    // The record's band text "432 MHz" does not travel as it is: the datagram carries "430".
    EXPECT_EQ(f["band"], "430");
    // The frequency goes out as the kHz value times 100 with no decimal point: 432200.25 × 100 =
    // 43220025.
    EXPECT_EQ(f["rxfreq"], "43220025");
    // A record whose New_WWL is "N" is sent with ismultiplier1 set to "1".
    EXPECT_EQ(f["ismultiplier1"], "1");
    EXPECT_EQ(f["points"], "123");
    EXPECT_EQ(f["sntnr"], "12");
    EXPECT_EQ(f["rcvnr"], "3");
}

// Each kind of change gets its own root element, while the ID, station name and call fields stay
// the same in all three.
TEST(BroadcastXml, KindsOfContactDatagram) {
    BroadcastXml::ContactContext c{"C", "Q9ABC", "STN", "id1"};
    for (const auto& [change, root] : std::vector<std::pair<QsoEvents::Change, QString>>{
             {QsoEvents::Change::Added, "contactinfo"},
             {QsoEvents::Change::Replaced, "contactreplace"},
             {QsoEvents::Change::Deleted, "contactdelete"}}) {
        QString got;
        const auto f = fieldsOf(BroadcastXml::Contact(change, c, qso()), &got);
        EXPECT_EQ(got, root);
        EXPECT_EQ(f["ID"], "id1");
        EXPECT_EQ(f["StationName"], "STN");
        EXPECT_EQ(f["call"], "Q1&A<B>");
    }
}

// A default record with a 100000-character call and contest name: texts are cut to
// BroadcastXml::MaxText, so the whole datagram stays under UdpSender::MaxDatagram. Values never
// set (frequency, time, band, serial number) go out empty, not as zero.
TEST(BroadcastXml, EmptyValuesAndLongTextsStayInOneDatagram) {
    QsoRecord q;
    q.Call = QString(100000, 'X');
    BroadcastXml::ContactContext c{QString(100000, 'C'), "", "", ""};
    const QByteArray bytes = BroadcastXml::Contact(QsoEvents::Change::Added, c, q);
    EXPECT_LT(bytes.size(), UdpSender::MaxDatagram);
    const auto f = fieldsOf(bytes);
    // The call is cut to exactly MaxText characters, not dropped.
    EXPECT_EQ(f["call"].size(), BroadcastXml::MaxText);
    EXPECT_EQ(f["rxfreq"], "");
    EXPECT_EQ(f["timestamp"], "");
    EXPECT_EQ(f["band"], "");
    EXPECT_EQ(f["sntnr"], "");
}

// The radio frequency follows the contact rule: 10368100.5 kHz × 100 = 1036810050. TXFreq repeats
// Freq, and the connected flag is written as "True".
TEST(BroadcastXml, RadioAndSpot) {
    BroadcastXml::RadioState r{"STN", 10368100.5, "CW", "Q9OP", "IC-9700", true};
    QString root;
    auto f = fieldsOf(BroadcastXml::RadioInfo(r), &root);
    EXPECT_EQ(root, "RadioInfo");
    EXPECT_EQ(f["Freq"], "1036810050");
    EXPECT_EQ(f["TXFreq"], "1036810050");
    EXPECT_EQ(f["Mode"], "CW");
    EXPECT_EQ(f["OpCall"], "Q9OP");
    EXPECT_EQ(f["RadioName"], "IC-9700");
    EXPECT_EQ(f["IsConnected"], "True");
    EXPECT_EQ(f["StationName"], "STN");

    BroadcastXml::Spot s{"STN",
                         "Q1&X",
                         144300.04,
                         "Q2Y",
                         "",
                         "",
                         QDateTime(QDate(2026, 5, 2), QTime(12, 34), Qt::UTC)};
    f = fieldsOf(BroadcastXml::SpotInfo(s), &root);
    EXPECT_EQ(root, "spot");
    EXPECT_EQ(f["dxcall"], "Q1&X");
    // A spot's frequency stays in kHz with one decimal: 144300.04 becomes "144300.0". Its action
    // comes out as "add" here.
    EXPECT_EQ(f["frequency"], "144300.0");
    EXPECT_EQ(f["spottercall"], "Q2Y");
    EXPECT_EQ(f["action"], "add");
    EXPECT_EQ(f["timestamp"], "2026-05-02 12:34:00");
}

// ContactId is a 32-character text that depends only on the contest path and the row: the same
// pair gives the same ID, and changing either one gives another.
TEST(BroadcastXml, IdsAreStablePerContestAndRow) {
    using BroadcastXml::ContactId;
    EXPECT_EQ(ContactId("/c/a.vhf", 1), ContactId("/c/a.vhf", 1));
    EXPECT_NE(ContactId("/c/a.vhf", 1), ContactId("/c/a.vhf", 2));
    EXPECT_NE(ContactId("/c/a.vhf", 1), ContactId("/c/b.vhf", 1));
    EXPECT_EQ(ContactId("/c/a.vhf", 1).size(), 32);
}

// An empty file gives the defaults. A destination without a port takes 12060, as "logger.local"
// shows. A valid section loads with no warnings, and saving then loading gives back an equal
// stationBroadcast.
TEST(BroadcastOptions, KeysDefaultsAndDamagedValues) {
    Options defaults;
    defaults.Load(IniFile::fromBytes(""));
    EXPECT_FALSE(defaults.stationBroadcast.enabled);
    EXPECT_EQ(defaults.stationBroadcast.destinations, "127.0.0.1:12060");
    EXPECT_TRUE(defaults.stationBroadcast.contacts);
    EXPECT_TRUE(defaults.stationBroadcast.radio);
    EXPECT_TRUE(defaults.stationBroadcast.spots);
    EXPECT_EQ(defaults.stationBroadcast.stationName, BroadcastOptions::DefaultStationName());
    EXPECT_FALSE(defaults.stationBroadcast.stationName.isEmpty());

    Options o;
    const QStringList warnings = o.Load(IniFile::fromBytes(
        "[Broadcast]\nEnabled=1\nDestinations=10.0.0.255:12061;logger.local\nContacts=0\n"
        "Radio=1\nSpots=0\nStationName=MULTI-2\n"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_TRUE(o.stationBroadcast.enabled);
    EXPECT_FALSE(o.stationBroadcast.contacts);
    EXPECT_FALSE(o.stationBroadcast.spots);
    EXPECT_EQ(o.stationBroadcast.stationName, "MULTI-2");
    const auto d = ParseBroadcastDestinations(o.stationBroadcast.destinations);
    ASSERT_TRUE(d);
    EXPECT_EQ(*d,
              (std::vector<BroadcastDestination>{{"10.0.0.255", 12061}, {"logger.local", 12060}}));

    // Saved and read back as it was.
    IniFile ini = IniFile::fromBytes("");
    o.Save(ini);
    Options back;
    back.Load(ini);
    EXPECT_EQ(back.stationBroadcast, o.stationBroadcast);

    // Port 0, a port above 65535, an empty host, a host with a space and a port that is not a
    // number each keep the default destination and give exactly one warning.
    for (const char* bad : {"host:0", "host:65536", ":12060", "a b:1", "host:x"}) {
        Options damaged;
        const QStringList w =
            damaged.Load(IniFile::fromBytes(QByteArray("[Broadcast]\nDestinations=") + bad + "\n"));
        EXPECT_EQ(damaged.stationBroadcast.destinations, "127.0.0.1:12060") << bad;
        EXPECT_EQ(w.size(), 1) << bad;
    }
}

// The sender on its own thread: trouble told once, and that every destination works again.
TEST(UdpSender, RefusalIsToldOnceAndRecoveryOnce) {
    // Binding port 0 has the system pick a free loopback port. Closing it at once leaves nothing
    // listening there, so datagrams sent to it are refused.
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 port = probe.localPort();
    probe.close();

    std::mutex m;
    QStringList told;
    // The report callback is called from the sender's own thread, so the list it fills is guarded
    // by the mutex.
    UdpSender sender([&](const QString& t) {
        const std::lock_guard lock(m);
        told << t;
    });
    sender.setDestinations({{"127.0.0.1", port}});
    for (int i = 0; i < 3; ++i)
        sender.send("<x/>");
    // flush waits up to 5000 ms for the queued datagrams to be sent.
    ASSERT_TRUE(sender.flush(5000));
    {
        const std::lock_guard lock(m);
        // Three refused sends give a single report, naming the destination and the socket's error
        // text.
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0],
                  "Broadcast to 127.0.0.1:" + QString::number(port) + ": Connection refused");
    }
    QUdpSocket back;
    // With a socket listening on the port again, sends go through. The recovery is reported once,
    // as an empty text.
    ASSERT_TRUE(back.bind(QHostAddress::LocalHost, port));
    for (int i = 0; i < 3; ++i)
        sender.send("<y/>");
    ASSERT_TRUE(sender.flush(5000));
    const std::lock_guard lock(m);
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[1], "");
}
