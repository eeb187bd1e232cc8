// The main window with all its windows, as the operator meets it: keys that must not type,
// keys that must end browsing, the stacking of windows and dialogs, and File > Exit.
#include "app/gui/OstrelogUnit.h"
#include "cluster/gui/ClusterControl.h"
#include "common/HomeFixture.h"
#include "common/TestSupport.h"
#include "library/gui/CountryUnit.h"
#include "library/gui/SimulateUnit.h"
#include "log/gui/LogUnit.h"
#include "stats/gui/StatistikaUnit.h"
#include "ui/TorvelDockFormUnit.h"
#include "ui/TorvelDockGroup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
struct MainWindowKeysTest : HomeFixture {
    // A contest on 144 and 432 MHz that the next start reopens, with `qsos` QSOs on 432 MHz.
    void makeContest(int qsos = 0) {
        const QString path = home.filePath("c.vhf");
        ContestFile c;
        ASSERT_TRUE(c.create(path));
        ASSERT_TRUE(c.open(path));
        c.header.TName = "Test";
        c.header.PCall = "Q9ABC";
        c.header.PWWL = "JN75DS";
        c.header.bands[2].Band = true;
        c.header.bands[3].Band = true;
        c.activeBand = 1;
        c.writeDescriptor();
        for (int i = 1; i <= qsos; ++i) {
            QsoRecord r;
            r.Date = QDate(2026, 5, 2);
            r.Time = QTime(13, 0).addSecs(i);
            r.Band = "432 MHz";
            r.Freq = "0";
            r.Sent_QSO_number = i;
            r.Call = r.BaseCall = "Q" + QString::number(i) + "A";
            r.Mode = "SSB";
            r.Sent_RST = r.Received_RST = "59";
            r.Received_QSO_number = 5;
            r.Received_WWL = "JN76TO";
            r.QSO_distance = r.QSO_points = 100;
            c.logTable.appendRecord(r);
        }
        c.close();
        IniFile(iniPath()).writeString("Main", "LastOpened", path);
    }
    static void showActive(QWidget* w) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
};
} // namespace

// Alt with a letter is a command or nothing: never a letter in a field, in any window.
TEST_F(MainWindowKeysTest, AltLettersNeverTypeAnywhere) {
    makeContest();
    T_Ostrelog w;
    showActive(&w);
    T_LogForm* log = w.logForm();
    QLineEdit* call = log->Call;
    call->setFocus();
    QTest::keyClicks(call, "Q1A");
    for (const Qt::Key k : {Qt::Key_Q, Qt::Key_Z, Qt::Key_X, Qt::Key_J, Qt::Key_O, Qt::Key_L,
                            Qt::Key_C, Qt::Key_V, Qt::Key_I, Qt::Key_F, Qt::Key_1})
        QTest::keyClick(call, k, Qt::AltModifier);
    EXPECT_EQ(call->text(), "Q1A");
    // The Alt commands still work.
    const QString mode = log->Mode->text();
    QTest::keyClick(call, Qt::Key_M, Qt::AltModifier);
    EXPECT_NE(log->Mode->text(), mode);
    EXPECT_EQ(call->text(), "Q1A");

    // The cluster window's host box, a window of its own.
    w.action("ViewCluster")->trigger();
    T_DXCluster& cluster = w.clusterControl()->cluster;
    showActive(&cluster);
    QComboBox* host = cluster.ClusterHostName;
    host->setFocus();
    host->setEditText("");
    QTest::keyClicks(host, "node");
    QTest::keyClick(host, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(host, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(host->currentText(), "node");
}

// Browsing ends also at a key one of the main window's commands takes.
TEST_F(MainWindowKeysTest, FunctionKeysOfTheKeyerEndBrowsing) {
    makeContest(40);
    T_Ostrelog w;
    showActive(&w);
    T_LogForm* log = w.logForm();
    for (const Qt::Key k : {Qt::Key_F1, Qt::Key_F10}) {
        log->Call->setFocus();
        QTest::keyClick(log->Call, Qt::Key_PageUp);
        ASSERT_EQ(log->mode(), T_LogForm::Browsing);
        QTest::keyClick(log->Call, k);
        EXPECT_EQ(log->mode(), T_LogForm::ContestEntry) << k;
    }
}

// Tool windows belong to the main window, so a window manager keeps them above it, also the
// ones shown as the program starts; a dialog opens above a tool window kept on top.
TEST_F(MainWindowKeysTest, ToolWindowsStayAboveTheMainWindowAndDialogsAboveThem) {
    makeContest();
    {
        T_Ostrelog first; // the partial search floats shown from the first start
        first.show();
        first.close();
    }
    T_Ostrelog w;
    TTorvelDockForm* partial = w.partialGroup()->host();
    ASSERT_TRUE(partial && partial->isVisible()); // shown before the main window
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(partial->windowHandle());
    EXPECT_EQ(partial->windowHandle()->transientParent(), w.windowHandle());
    w.action("ViewClock")->trigger();
    TTorvelDockForm* clock = w.toolWindow("Clock")->host();
    ASSERT_TRUE(clock->windowHandle());
    EXPECT_EQ(clock->windowHandle()->transientParent(), w.windowHandle());

    // The clock, shown from the menu, is kept on top: the about box opens above it.
    ASSERT_TRUE(w.toolWindow("Clock")->AlwaysOnTop());
    int opened = 0;
    bool upper = false;
    w.onDialog = [&](QDialog* d) {
        QTimer::singleShot(0, d, [&, d] {
            ++opened;
            upper =
                d->windowHandle() && d->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
            d->reject();
        });
    };
    w.action("About")->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(upper);
    // With no window on top the dialogs stay with the others.
    w.action("ViewClock")->trigger();
    ASSERT_FALSE(clock->isVisible());
    ASSERT_FALSE(w.partialGroup()->AlwaysOnTop());
    w.action("About")->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(upper);
}

// File > Exit ends the program whichever windows are open: every window goes, the cluster
// connection is closed, and their places are kept for the next start.
TEST_F(MainWindowKeysTest, ExitEndsTheProgramWithEveryWindowOpen) {
    makeContest();
    QTcpServer node;
    ASSERT_TRUE(node.listen(QHostAddress::LocalHost, 0));
    T_Ostrelog w;
    showActive(&w);
    for (TTorvelDockGroup* g : w.toolWindows())
        if (g->isHidden()) g->MenuItem()->trigger();
    w.action("ViewCluster")->trigger();
    w.statistika()->show();
    w.countryForm()->show();
    w.simulate()->show();
    for (TTorvelDockGroup* g : w.toolWindows())
        ASSERT_TRUE(g->isVisible()) << g->IniSection().toStdString();
    ASSERT_TRUE(w.clusterControl()->cluster.isVisible());
    w.clusterControl()->cluster.ConnectCluster("127.0.0.1:" + QString::number(node.serverPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.clusterControl()->connected(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasPendingConnections(); }, 5000));
    QTcpSocket* peer = node.nextPendingConnection();
    ASSERT_TRUE(peer);

    // Exit: no window is left that would keep the program's loop running.
    ASSERT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    w.action("Exit")->trigger();
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_FALSE(t->isVisible())
            << t->metaObject()->className() << " " << t->objectName().toStdString();
    EXPECT_FALSE(w.clusterControl()->connected());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return peer->state() != QAbstractSocket::ConnectedState; }, 5000));
    const IniFile ini(iniPath());
    for (const char* s : {"ChatForm", "BandMap", "Clock", "QSOMap"})
        EXPECT_TRUE(ini.readBool(s, "Visible")) << s;
}
