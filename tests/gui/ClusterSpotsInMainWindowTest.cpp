// The spot windows beside the log as the operator works: the spot list offers the contest's
// bands, spots turn worked when their station is logged (here or at another station), and a
// double click on a spot leaves the keyboard in the call field.
#include "../cluster/SpotLines.h"
#include "ClusterFixture.h"

#include "log/gui/LogUnit.h"
#include "ui/TorvelDockGroup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {
QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

void post(T_LogForm* log, const QString& call, const QString& number, const QString& locator) {
    log->Call->setFocus();
    QTest::keyClicks(log->Call, call);
    QTest::keyClick(log->Call, Qt::Key_Return);
    QTest::keyClicks(log->Received_QSO_number, number);
    QTest::keyClick(log->Received_QSO_number, Qt::Key_Return);
    QTest::keyClicks(log->Received_WWL, locator);
    QTest::keyClick(log->Received_WWL, Qt::Key_Return);
}
} // namespace

TEST_F(ClusterInMainWindow, TheSpotListOffersTheContestsBandsAndFollowsTheLog) {
    makeContest(true);
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    T_PacketSpots& list = w.clusterControl()->packetSpots;
    T_LogForm* log = w.logForm();
    EXPECT_EQ(items(list.Band), QStringList({"All bands", "144 MHz", "432 MHz", "1,3 GHz"}));
    EXPECT_EQ(list.Band->currentText(), "All bands");

    // "Follow me" takes the log's band, and follows it when the operator changes band.
    list.Check_FollowMe->setChecked(true);
    EXPECT_EQ(list.Band->currentText(), "144 MHz");
    log->Band->setCurrentIndex(2);
    EXPECT_EQ(log->currentBand(), "1,3 GHz");
    EXPECT_EQ(list.Band->currentText(), "1,3 GHz");

    // The contest's bands change: the list follows, and keeps the log's band.
    w.contest().header.bands[3].Band = false;
    w.contest().header.bands[5].Band = true; // 2,3 GHz
    w.applyHeader();
    EXPECT_EQ(items(list.Band), QStringList({"All bands", "144 MHz", "1,3 GHz", "2,3 GHz"}));
    EXPECT_EQ(list.Band->currentText(), log->currentBand());
    w.close();
}

// A spot of a station not yet in the log is new; once it is logged on the spot's band the spot
// turns worked in both windows, whether logged here or by another station sharing the contest.
TEST_F(ClusterInMainWindow, LoggingAStationMarksItsSpotsWorked) {
    makeContest(true);
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.action("ViewBandMap")->trigger();
    w.action("ViewPacketSpots")->trigger();
    TClusterControl& cluster = *w.clusterControl();
    T_LogForm* log = w.logForm();
    cluster.bandMap.SetFrequency(144300.0);
    for (const auto& [call, freq] : {std::pair{"S51ZZ", "144301.0"},
                                     {"S51ZZ/P", "144299.0"},
                                     {"Q2W2", "144302.0"},
                                     {"Q2W3", "432200.0"}})
        ASSERT_EQ(cluster.cluster.AddBandMapSpot(call, "09:29", freq, "DL1ABC"), SpotIntake::Added);
    // S51ZZ on 432 MHz as well (a later spot).
    cluster.cluster.AddBandMapSpot("S51ZZ", "09:30", "432210.0", "OK1KIR");
    const auto marks = [&] {
        QStringList out;
        for (int row = 0; row < 5; ++row)
            if (cell(cluster.packetSpots, row, 0, Qt::ForegroundRole).value<QColor>() ==
                QColor(255, 0, 0))
                out << QString::number(row);
        // The band map's rows, and the labels it draws from them.
        QStringList onMap;
        for (const BandMapRow& r : cluster.spots.BandMapTable())
            if (r.Duplicate_QSO) onMap << r.Call;
        for (const TCall& l : cluster.bandMap.labels())
            for (const BandMapRow& r : cluster.spots.BandMapTable())
                if (r.Call == l.call && r.Duplicate_QSO != l.worked) onMap << "stale " + l.call;
        onMap.sort();
        return out.join(',') + " | " + onMap.join(',');
    };
    EXPECT_EQ(marks(), " | ");

    post(log, "S51ZZ", "5", "76TO"); // on 144 MHz
    ASSERT_EQ(w.contest().logTable.recordCount(), 1);
    // Its 144 MHz spot, listed first; its 432 MHz spot stays new (the band map's row for S51ZZ
    // is the later one, on 432 MHz).
    EXPECT_EQ(marks(), "0 | ");
    log->Band->setCurrentIndex(1); // 432 MHz
    post(log, "S51ZZ", "6", "76TO");
    EXPECT_EQ(marks(), "0,4 | S51ZZ");

    // Another station sharing the contest logs Q2W1 to Q2W3 on 144 MHz: at the next re-read.
    ASSERT_EQ(QProcess::execute(OSTRELOG_WRITER_PATH,
                                {w.contest().descriptorPath(), "144 MHz", "Q2W", "3"}),
              0);
    for (int tick = 0; tick < 6; ++tick)
        log->clockTick();
    EXPECT_EQ(marks(), "0,2,4 | Q2W2,S51ZZ");
    w.close();
}

// A double click on a spot, in the spot list or on the band map, whether the windows float or
// are docked: the call is in the entry line and the next keys typed go there.
TEST_F(ClusterInMainWindow, AfterADoubleClickOnASpotTheCallFieldHasTheKeyboard) {
    makeContest();
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    w.action("ViewBandMap")->trigger();
    w.action("ViewPacketSpots")->trigger();
    TClusterControl& cluster = *w.clusterControl();
    T_LogForm* log = w.logForm();
    cluster.bandMap.SetFrequency(144300.0);
    cluster.cluster.AddBandMapSpot("OK1KIR", "09:29", "144302.0", "DL1ABC");
    cluster.cluster.AddBandMapSpot("DL1ABC", "09:29", "144305.0", "DL1ABC");

    const auto typedGoesToCall = [&](const char* where) {
        SCOPED_TRACE(where);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, log->Call) << (focus ? focus->objectName().toStdString() : "none");
        EXPECT_EQ(QApplication::activeWindow(), log->Call->window());
        const QString before = log->Call->text();
        QTest::keyClicks(QApplication::focusWidget(), "59");
        EXPECT_EQ(log->Call->text(), before + "59");
        log->Call->clear();
    };
    for (const bool floating : {true, false}) {
        for (TTorvelDockGroup* g : {w.bandMapGroup(), w.spotsGroup()}) {
            g->setFloating(floating);
            g->show();
        }
        QCoreApplication::processEvents();

        // The click itself reaching the signal is the windows' own test; here what follows it.
        QTableView* grid = cluster.packetSpots.RxDBGrid1;
        QApplication::setActiveWindow(grid->window());
        grid->setFocus();
        emit grid->doubleClicked(grid->model()->index(1, 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(log->Call->text(), "DL1ABC");
        typedGoesToCall(floating ? "floating spot list" : "docked spot list");

        TBandMapBox* box = cluster.bandMap.BandMap;
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        ASSERT_FALSE(cluster.bandMap.labels().empty());
        const TCall label = cluster.bandMap.labels()[0];
        box->labelDoubleClicked(label);
        QCoreApplication::processEvents();
        EXPECT_EQ(log->Call->text(), label.call);
        typedGoesToCall(floating ? "floating band map" : "docked band map");
    }
    w.close();
}
