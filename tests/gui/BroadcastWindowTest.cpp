// The station's UDP broadcasts from the program: a QSO typed and posted in the entry line, the
// radio's state from CAT, and the options page.
#include "../cluster/SpotLines.h"
#include "app/gui/OstrelogUnit.h"
#include "broadcast/Broadcaster.h"
#include "cat/Station.h"
#include "cluster/gui/ClusterControl.h"
#include "common/HomeFixture.h"
#include "common/LocalNode.h"
#include "common/XmlDatagram.h"
#include "log/gui/LogUnit.h"
#include "platform/ClockTimer.h"
#include "settings/gui/BroadcastPage.h"
#include "settings/gui/OptionsUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QTest>
#include <QToolButton>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {
// Each test writes its Broadcast keys into the home's settings file in SetUp, before any window
// reads them. The destination is a UDP socket the fixture itself listens on.
struct BroadcastWindowTest : HomeFixture {
    QUdpSocket listener;

    void SetUp() override {
        HomeFixture::SetUp();
        // Port 0 asks the system for any free port. The port actually bound is then read back from
        // localPort for the destination string.
        ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
        IniFile ini(iniPath());
        ini.writeString("Broadcast", "Enabled", "1");
        ini.writeString("Broadcast", "Destinations",
                        "127.0.0.1:" + QString::number(listener.localPort()));
        ini.writeString("Broadcast", "StationName", "STN-2M");
    }
    // Creates and opens a contest file with only 144 MHz on. It stores the file as LastOpened so
    // that the main window opens it when it starts.
    QString makeContest() {
        const QString path = home.filePath("c.vhf");
        ContestFile c;
        EXPECT_TRUE(c.create(path));
        EXPECT_TRUE(c.open(path));
        c.header.TName = "Test";
        c.header.PCall = "Q9ABC";
        c.header.PWWL = "JN75DS";
        c.header.bands[2].Band = true; // 144 MHz
        c.activeBand = 1;
        c.writeDescriptor();
        IniFile(iniPath()).writeString("Main", "LastOpened", path);
        return path;
    }
    // Waits for the sender's thread (it sends on its own), then reads what arrived.
    std::vector<XmlDatagram> received(T_Ostrelog& w) {
        // Waits up to 5000 ms for the broadcaster to send what it has queued. Only after that can
        // the pending datagrams be drained without missing any.
        EXPECT_TRUE(w.broadcaster().flush(5000));
        std::vector<XmlDatagram> out;
        while (listener.hasPendingDatagrams())
            out.push_back(ReadXmlDatagram(listener.receiveDatagram().data()));
        return out;
    }
};
} // namespace

// Call, number and locator are typed into the entry line with Return after each field. The QSO is
// stored once the locator is entered, and exactly one contactinfo datagram follows.
TEST_F(BroadcastWindowTest, AQsoTypedAndPostedGoesOutAsContactInfo) {
    makeContest();
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    T_LogForm* log = w.logForm();
    log->Call->setFocus();
    QTest::keyClicks(log->Call, "Q1AB");
    QTest::keyClick(log->Call, Qt::Key_Return);
    QTest::keyClicks(log->Received_QSO_number, "7");
    QTest::keyClick(log->Received_QSO_number, Qt::Key_Return);
    QTest::keyClicks(log->Received_WWL, "76TO");
    QTest::keyClick(log->Received_WWL, Qt::Key_Return);
    ASSERT_EQ(w.contest().logTable.recordCount(), 1);
    const auto got = received(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].root, "contactinfo");
    EXPECT_EQ(got[0].fields["call"], "Q1AB");
    EXPECT_EQ(got[0].fields["rcvnr"], "7");
    EXPECT_EQ(got[0].fields["gridsquare"], "JN76TO");
    EXPECT_EQ(got[0].fields["mycall"], "Q9ABC");
    EXPECT_EQ(got[0].fields["StationName"], "STN-2M");
    // The ID is checked only for its length of 32 characters, not for its content.
    EXPECT_EQ(got[0].fields["ID"].size(), 32);
}

// CAT is configured as an FT-817, but the report waits for the CAT button. While CAT is on, each
// frequency change is sent, and a repeat is sent after 10 s of no change.
TEST_F(BroadcastWindowTest, RadioStateOnEveryChangeAndEveryTenSecondsWhileCatIsOn) {
    IniFile(iniPath()).writeString("CAT", "ModelType", "FT-817");
    makeContest();
    T_Ostrelog w;
    w.firstShow();
    // Without CAT the radio is not reported.
    w.logForm()->OnChangeFrequency(144300);
    EXPECT_TRUE(received(w).empty());

    w.button("CAT")->click();
    ASSERT_TRUE(w.logForm()->catOn());
    w.logForm()->station()->ApplyFrequency(144305.5);
    auto got = received(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].root, "RadioInfo");
    // The kHz frequency is sent times 100, so 144305.5 becomes 14430550.
    EXPECT_EQ(got[0].fields["Freq"], "14430550");
    EXPECT_EQ(got[0].fields["RadioName"], "FT-817");
    EXPECT_EQ(got[0].fields["Mode"], w.logForm()->ModeCombo->currentText());

    // Nothing changes: one report 10 s after the last.
    clock.advance(9000);
    // At 9000 ms since the last report, polling sends nothing. The next 1000 ms reaches 10 s, and
    // a report follows.
    w.radioBroadcastTimer()->poll();
    EXPECT_TRUE(received(w).empty());
    clock.advance(1000);
    w.radioBroadcastTimer()->poll();
    got = received(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].fields["Freq"], "14430550");

    // Radio off in the options: nothing more.
    Options o = w.options();
    o.stationBroadcast.radio = false;
    // Radio reporting is switched off through the window's options. Neither the new frequency nor
    // the elapsed 10 s then produces a datagram.
    w.setOptions(o);
    w.logForm()->station()->ApplyFrequency(144310);
    clock.advance(10000);
    w.radioBroadcastTimer()->poll();
    EXPECT_TRUE(received(w).empty());
}

// Works on the options dialog alone, with no main window. It reads the page's widgets back through
// dialog.options().
TEST_F(BroadcastWindowTest, OptionsPageEditsTheBroadcastKeys) {
    T_Options dialog;
    Options o;
    o.stationBroadcast.enabled = false;
    dialog.setOptions(o);
    TBroadcastPage* page = dialog.BroadcastPage;
    EXPECT_FALSE(page->CheckBroadcastEnabled->isChecked());
    EXPECT_EQ(page->EditBroadcastDestinations->text(), "127.0.0.1:12060");
    page->CheckBroadcastEnabled->setChecked(true);
    page->CheckBroadcastSpots->setChecked(false);
    page->EditBroadcastDestinations->setText("192.168.1.255:12060;127.0.0.1:12061");
    page->EditBroadcastStationName->setText("MULTI-1");
    BroadcastOptions b = dialog.options().stationBroadcast;
    EXPECT_TRUE(b.enabled);
    EXPECT_FALSE(b.spots);
    EXPECT_TRUE(b.contacts);
    EXPECT_EQ(b.destinations, "192.168.1.255:12060;127.0.0.1:12061");
    EXPECT_EQ(b.stationName, "MULTI-1");
    // Destinations that do not read are named and not taken.
    page->EditBroadcastDestinations->setText("host:99999");
    // Invalid text sets the error label, and the options keep the last accepted destinations.
    EXPECT_FALSE(page->LabelDestinationsError->text().isEmpty());
    EXPECT_EQ(dialog.options().stationBroadcast.destinations, "127.0.0.1:12060");
}

// The program connects to a local cluster node, and two spot lines are sent to it. Each spot must
// leave as its own spot datagram, in arrival order.
TEST_F(BroadcastWindowTest, EachSpotFromTheClusterGoesOut) {
    makeContest();
    LocalNode node;
    {
        IniFile s(iniPath());
        // Registers the local node as the only cluster, at index 0, which is the default.
        s.writeInteger("DXClusterList", "ClusterCount", 1);
        s.writeString("DXClusterList", "Cluster1", node.entry());
        s.writeInteger("DXCluster", "DefaultDXCluster", 0);
    }
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.button("DXC"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.peer != nullptr; }, 10000));
    QByteArray stream;
    // Both lines go out in one write with CRLF endings, so the client has to split the stream into
    // lines itself.
    for (const QString& line : {Announcement("Q1AB", "144301.0", "Q2XY", "", "0925"),
                                Announcement("Q3CD", "10368100.0", "Q4ZZ", "", "0926")})
        stream += line.toLatin1() + "\r\n";
    node.send(stream);
    TClusterControl& cluster = *w.clusterControl();
    // Waiting until both spots are in the table before reading makes sure every spot datagram has
    // been queued.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return cluster.spots.PacketSpotsTable().size() == 2; }, 10000));
    const auto got = received(w);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].root, "spot");
    EXPECT_EQ(got[0].fields["dxcall"], "Q2XY");
    EXPECT_EQ(got[0].fields["spottercall"], "Q1AB");
    EXPECT_EQ(got[0].fields["frequency"], "144301.0");
    // The spot time 0925 comes out as 09:25:00 in the timestamp.
    EXPECT_EQ(got[0].fields["timestamp"], "2026-05-02 09:25:00");
    EXPECT_EQ(got[1].fields["dxcall"], "Q4ZZ");
    EXPECT_EQ(got[1].fields["frequency"], "10368100.0");
}
