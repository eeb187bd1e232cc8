// The cluster in the running program: spots of a local node marked against a real contest
// log, "Add to BandMap", "SPOT", the options' host list, and the windows' saved places.
#include "../cluster/SpotLines.h"
#include "ClusterFixture.h"
#include "common/LocalNode.h"

#include "app/gui/OstrelogUnit.h"
#include "cat/Station.h"
#include "cluster/gui/ClusterControl.h"
#include "common/TestSupport.h"
#include "interchange/EdiImport.h"
#include "log/gui/LogUnit.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "settings/gui/OptionsUnit.h"
#include "settings/gui/TorvelColor.h"
#include "ui/TorvelDockGroup.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
void typeInto(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}
} // namespace

// Spots of calls in the log on their band, or on any band when the spot has none, come in
// worked (red in the list, the dupe colour on the band map); the log window's view stays.
TEST_F(ClusterInMainWindow, SpotsAreMarkedWorkedAgainstTheContestLog) {
    makeContest();
    LocalNode node;
    {
        IniFile s = settings();
        s.writeInteger("DXClusterList", "ClusterCount", 1);
        s.writeString("DXClusterList", "Cluster1", node.entry());
        s.writeInteger("DXCluster", "DefaultDXCluster", 0);
    }
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    T_LogForm* log = w.logForm();
    ASSERT_EQ(log->currentBand(), "144 MHz");
    // The operator logs S51ZZ on 144 MHz.
    log->Call->setFocus();
    QTest::keyClicks(log->Call, "S51ZZ");
    QTest::keyClick(log->Call, Qt::Key_Return);
    QTest::keyClicks(log->Received_QSO_number, "5");
    QTest::keyClick(log->Received_QSO_number, Qt::Key_Return);
    QTest::keyClicks(log->Received_WWL, "76TO");
    QTest::keyClick(log->Received_WWL, Qt::Key_Return);
    ASSERT_EQ(w.contest().logTable.recordCount(), 1);

    QTest::mouseClick(w.button("DXC"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.received == "LZ1ZB\r\n"; }, 10000));
    w.action("ViewBandMap")->trigger();
    w.action("ViewPacketSpots")->trigger();
    TClusterControl& cluster = *w.clusterControl();
    cluster.bandMap.SetFrequency(144300.0);

    QByteArray stream;
    for (const QString& line :
         {Announcement("LZ1DP", "1296200.0", "LZ7J", "", "0925"),    // worked on 1,3 GHz
          Announcement("LZ1DP", "144302.0", "LZ5HP", "", "0926"),    // worked, but not on 144
          Announcement("YO4FZX", "7064.6", "LZ1GJ", "", "0927"),     // no band: any band counts
          Announcement("OK1KIR", "144299.0", "S51ZZ", "", "0928"),   // just logged
          Announcement("OK1KIR", "144301.0", "DL1ABC", "", "0929")}) // new
        stream += line.toLatin1() + "\r\n";
    node.peer->write(stream);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return cluster.spots.PacketSpotsTable().size() == 5; }, 10000));

    EXPECT_EQ(listedCalls(w), QStringList({"LZ7J", "LZ5HP", "LZ1GJ", "S51ZZ", "DL1ABC"}));
    const QColor red(255, 0, 0), navy(0, 0, 128);
    const QColor want[] = {red, navy, red, red, navy};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(cell(cluster.packetSpots, row, 0, Qt::ForegroundRole).value<QColor>(), want[row])
            << row;
    QMap<QString, bool> drawn;
    for (const TCall& l : cluster.bandMap.labels())
        drawn[l.call] = l.worked;
    EXPECT_TRUE(drawn.value("S51ZZ"));
    EXPECT_FALSE(drawn.value("LZ5HP", true));
    EXPECT_FALSE(drawn.value("DL1ABC", true));

    // The log window still shows its band, at its last QSO.
    EXPECT_EQ(log->currentBand(), "144 MHz");
    EXPECT_EQ(w.contest().logTable.recordCount(), 1);
    EXPECT_EQ(w.contest().logTable.current().Call, "S51ZZ");
    EXPECT_EQ(w.contest().tekmovanjeTable.recordCount(), 1);
    w.close();
}

// Alt+P puts the entry line's call on the band map at the operating frequency, spotted by the
// station itself; "SPOT" hands over to the announce dialog only while connected.
TEST_F(ClusterInMainWindow, AddToBandMapAndTheSpotButton) {
    makeContest();
    LocalNode node;
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    T_LogForm* log = w.logForm();
    TClusterControl& cluster = *w.clusterControl();
    log->options.transverterOffset = 100;
    log->station()->SetFrequency(144200.5); // the radio's dial
    log->Call->setFocus();
    QTest::keyClick(log->Call, Qt::Key_P, Qt::AltModifier); // no call: nothing
    EXPECT_TRUE(cluster.spots.BandMapTable().empty());
    QTest::keyClicks(log->Call, "LZ7J");
    clock.setUtc(QDateTime(QDate(2016, 5, 8), QTime(9, 31), Qt::UTC));
    log->Time_->setText("09:31");
    QTest::keyClick(log->Call, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(log->Call->text(), "LZ7J");
    ASSERT_EQ(cluster.spots.BandMapTable().size(), 1u);
    const BandMapRow& row = cluster.spots.BandMapTable()[0];
    EXPECT_EQ(row.Call, "LZ7J");
    EXPECT_EQ(row.Time, QTime(9, 31));
    EXPECT_DOUBLE_EQ(row.Freq, 144300.5);
    EXPECT_EQ(row.Band, "144 MHz");
    EXPECT_EQ(row.DeCall, "LZ1ZB");
    EXPECT_FALSE(row.Duplicate_QSO); // worked on 1,3 GHz only
    EXPECT_EQ(listedCalls(w), QStringList({"LZ7J"}));
    // The same minute again: not later, nothing changes.
    QTest::keyClick(log->Call, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(cluster.spots.PacketSpotsTable().size(), 1u);

    // SPOT and Alt+A open the announce dialog, only while the cluster is connected.
    int announced = 0;
    const auto cancelWhenOpen = [&] {
        QTimer::singleShot(0, [&] {
            if (!cluster.addSpot.isVisible()) return;
            ++announced;
            cluster.addSpot.reject();
        });
    };
    Options o = w.options();
    o.dxClusters = {node.entry()};
    o.defaultDXCluster = 0;
    w.setOptions(o);
    QToolButton* spot = w.button("SPOT");
    ASSERT_TRUE(spot->isEnabled());
    cancelWhenOpen();
    QTest::mouseClick(spot, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, 0); // not connected
    QTest::mouseClick(w.button("DXC"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cluster.connected(); }, 10000));
    cancelWhenOpen();
    QTest::mouseClick(spot, Qt::LeftButton);
    EXPECT_EQ(announced, 1);
    cancelWhenOpen();
    QTest::keyClick(log->Call, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(announced, 2);
    w.close();
}

// A host added in the options dialog reaches the open cluster window at once; the windows'
// places and visibility come back after a restart.
TEST_F(ClusterInMainWindow, OptionsReachTheClusterWindowAndLayoutsSurviveARestart) {
    makeContest();
    LocalNode node;
    QRect placed(60, 70, 640, 420);
    {
        T_Ostrelog w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        T_DXCluster& window = w.clusterControl()->cluster;
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(w.button("DXC")->isEnabled());
        w.onDialog = [&](QDialog* d) {
            auto* dialog = qobject_cast<T_Options*>(d);
            ASSERT_NE(dialog, nullptr);
            typeInto(dialog->EditDXCHostName, "127.0.0.1");
            typeInto(dialog->EditDXCPort, QString::number(node.server.serverPort()));
            dialog->BtnDXCAddSave->click();
            dialog->ListDXClusters->setCurrentRow(0);
            dialog->BtnDXCSetAsDefault->click();
            typeInto(dialog->ButtonCaption[5], "Hi $M");
            // A band-map colour takes effect while the dialog is still open.
            const auto pick = TTorvelColor::pickColor;
            TTorvelColor::pickColor = [](const QColor&) { return QColor(255, 255, 0); };
            QTest::mouseDClick(dialog->ColorDupe, Qt::LeftButton);
            TTorvelColor::pickColor = pick;
            EXPECT_EQ(w.clusterControl()->bandMap.colours().dupe, QColor(255, 255, 0));
            QTimer::singleShot(0, dialog, [dialog] { dialog->CloseButton->click(); });
        };
        w.openOptions(false);
        EXPECT_EQ(window.ClusterHostName->count(), 1);
        EXPECT_EQ(window.ClusterHostName->currentText(), node.entry());
        EXPECT_EQ(window.Buttons[5]->text(), "Hi LZ1ZB");
        // Connect from the window itself, to the host just added.
        w.action("ViewCluster")->trigger();
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(w.action("ViewCluster")->isChecked());
        QTest::mouseClick(window.BtnConnect, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.connected(); }, 10000));
        window.setGeometry(placed);
        placed = QRect(window.pos(), window.size());
        w.action("ViewBandMap")->trigger();
        w.close();
    }
    {
        const IniFile s = settings();
        EXPECT_TRUE(s.readBool("_DXCluster", "Visible"));
        EXPECT_TRUE(s.readBool("_DXCluster", "Floating"));
        EXPECT_EQ(s.readInteger("_DXCluster", "FormWindowState", -1), 0);
        EXPECT_EQ(s.readInteger("_DXCluster", "FormWidth"), placed.width());
        EXPECT_TRUE(s.readBool("BandMap", "Visible"));
        EXPECT_FALSE(s.readBool("PacketSpots", "Visible", true));
        EXPECT_TRUE(s.readBool("PacketSpots", "Floating"));
    }
    {
        T_Ostrelog w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        T_DXCluster& window = w.clusterControl()->cluster;
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(w.action("ViewCluster")->isChecked());
        EXPECT_EQ(QRect(window.pos(), window.size()), placed);
        EXPECT_TRUE(w.bandMapGroup()->isVisible());
        EXPECT_TRUE(w.action("ViewBandMap")->isChecked());
        EXPECT_FALSE(w.spotsGroup()->isVisible());
        // Closing the window by its frame takes the check mark away.
        window.close();
        EXPECT_FALSE(w.action("ViewCluster")->isChecked());
        w.close();
    }
    EXPECT_FALSE(settings().readBool("_DXCluster", "Visible", true));
}
