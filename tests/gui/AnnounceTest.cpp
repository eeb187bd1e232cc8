// Spots and skeds announced from the log window: the spot goes to a cluster node (a local TCP
// server), the sked to the chat (loopback), each through the dialog as the operator types it.
#include "LogFormFixture.h"
#include "common/LocalNode.h"

#include "cat/Station.h"
#include "cluster/gui/ClusterControl.h"
#include "log/gui/LogGrid.h"
#include "settings/Options.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>

namespace {
struct AnnounceTest : LogFormTest {
    std::unique_ptr<TClusterControl> control;
    int dialogs = 0;

    void openWithCluster() {
        open();
        control = std::make_unique<TClusterControl>(clock, speaker, prompter, 0);
        form->setCluster(control.get());
        form->setChat(control.get());
        Options o;
        o.autoIP = false;
        o.broadcast = "127.0.0.1";
        control->chat.ApplyOptions(o, form->currentBand());
        control->chat.Listen();
    }
    void TearDown() override {
        if (form) {
            form->setCluster(nullptr);
            form->setChat(nullptr);
        }
        control.reset();
        LogFormTest::TearDown();
    }
    // What the operator does in the dialog once it is up.
    void whenDialogOpens(std::function<void(T_AddSpot&)> act) {
        QTimer::singleShot(0, [this, act] {
            T_AddSpot& d = control->addSpot;
            if (!d.isVisible()) return;
            ++dialogs;
            act(d);
        });
    }
    void appendQso(const QString& call, int sent, int azimuth) {
        QsoRecord r;
        r.Date = QDate(2026, 5, 2);
        r.Time = QTime(13, sent);
        r.Band = "432 MHz";
        r.Freq = "432200";
        r.Sent_QSO_number = sent;
        r.Call = r.BaseCall = call;
        r.Mode = "SSB";
        r.Sent_RST = r.Received_RST = "59";
        r.Received_QSO_number = 1;
        r.Received_WWL = "JN76TO";
        r.QSO_distance = 100;
        r.QSO_azimuth = azimuth;
        r.QSO_points = 100;
        contest.logTable.appendRecord(r);
    }
    QAction* gridAction(const char* name) { return form->Grid->menu()->findChild<QAction*>(name); }
};
} // namespace

TEST_F(AnnounceTest, AltAAnnouncesTheLastQsoOnlyWhileTheClusterIsConnected) {
    openWithCluster();
    appendQso("Q1AB", 1, 40);
    appendQso("Q2CD", 2, 50);
    form->refreshTables();
    form->station()->SetFrequency(432200.0);
    LocalNode node;

    // Not connected: no dialog, nothing sent.
    whenDialogOpens([](T_AddSpot& d) { d.reject(); });
    QTest::keyClick(form->Call, Qt::Key_A, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs, 0);

    control->cluster.ConnectCluster(node.entry());
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->connected() && node.peer; }, 10000));

    // The grid shows an older QSO; Alt+A still announces the last one.
    form->Grid->selectRow(0);
    QString caption, frequency, call;
    whenDialogOpens([&](T_AddSpot& d) {
        caption = d.windowTitle();
        frequency = d.Frequency->text();
        call = d.Callsign->text();
        QTest::keyClick(d.Frequency, Qt::Key_Space); // on to the call, not typed
        QTest::keyClick(d.Callsign, Qt::Key_Return); // on to the remarks
        QTest::keyClicks(d.Remarks, "tropo 59+ into JN76 with big signals");
        QTest::keyClick(d.Remarks, Qt::Key_Return);
    });
    QTest::keyClick(form->Call, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(caption, "Announce packet spot");
    EXPECT_EQ(frequency, "432200");
    EXPECT_EQ(call, "Q2CD");
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.received.endsWith("\r\n"); }, 10000));
    // The remarks are cut at 30 characters by the field.
    EXPECT_EQ(node.received, "DX 432200 Q2CD tropo 59+ into JN76 with big s\r\n");

    // The grid's pop-up takes the selected QSO; a 10 GHz frequency stays a plain number; empty
    // remarks leave the trailing blank.
    node.received.clear();
    form->options.transverterOffset = 10224000;
    form->station()->SetFrequency(144100.5);
    form->Grid->selectRow(0);
    whenDialogOpens([&](T_AddSpot& d) {
        frequency = d.Frequency->text();
        call = d.Callsign->text();
        EXPECT_TRUE(d.Remarks->text().isEmpty());
        QTest::keyClick(d.Remarks, Qt::Key_Return);
    });
    gridAction("AnnounceSpot")->trigger();
    EXPECT_EQ(frequency, "10368100");
    EXPECT_EQ(call, "Q1AB");
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.received.endsWith("\r\n"); }, 10000));
    EXPECT_EQ(node.received, "DX 10368100 Q1AB \r\n");

    // A call in the entry line goes before the log's; Esc sends nothing.
    node.received.clear();
    type(form->Call, "Q5XY");
    whenDialogOpens([&](T_AddSpot& d) {
        call = d.Callsign->text();
        QTest::keyClick(d.Callsign, Qt::Key_Escape);
    });
    form->AnnounceSpot(false);
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(call, "Q5XY");
    QTest::qWait(50);
    EXPECT_TRUE(node.received.isEmpty());
}

TEST_F(AnnounceTest, SkedInfoGoesToTheGroupAsAChatLine) {
    openWithCluster();
    appendQso("Q1AB", 1, 57);
    form->refreshTables();
    type(form->Call, "Q3EF");
    type(form->Received_WWL, "76TO");
    const QString heading = form->QSO_azimuth->text();
    ASSERT_TRUE(heading.endsWith(QChar(0xB0))) << heading.toStdString();

    QString caption, call, remarks;
    bool frequencyEmptyWithFocus = false;
    whenDialogOpens([&](T_AddSpot& d) {
        caption = d.windowTitle();
        call = d.Callsign->text();
        remarks = d.Remarks->text();
        frequencyEmptyWithFocus = d.Frequency->text().isEmpty() && d.focusWidget() == d.Frequency;
        QTest::keyClicks(d.Frequency, "432250");
        QTest::keyClick(d.Frequency, Qt::Key_Return);
        QTest::keyClick(d.Callsign, Qt::Key_Return);
        QTest::keyClick(d.Remarks, Qt::Key_Return);
    });
    form->LogMenu->findChild<QAction*>("SendSkedInfo1")->trigger();
    EXPECT_EQ(caption, "Announce sked");
    EXPECT_EQ(call, "Q3EF");
    EXPECT_EQ(remarks, "JN76TO " + heading + " ");
    EXPECT_TRUE(frequencyEmptyWithFocus);
    QPlainTextEdit* history = control->chat.Memo1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history->toPlainText().isEmpty(); }, 10000));
    EXPECT_EQ(history->toPlainText(), "<14:07>432 MHz: 432250 Q3EF JN76TO " + heading + " ");

    // From the grid: the selected QSO's call, locator and stored heading.
    form->Grid->selectRow(0);
    whenDialogOpens([&](T_AddSpot& d) {
        remarks = d.Remarks->text();
        QTest::keyClicks(d.Frequency, "432300");
        QTest::keyClick(d.Frequency, Qt::Key_Space);
        QTest::keyClick(d.Callsign, Qt::Key_Space);
        QTest::keyClick(d.Remarks, Qt::Key_Return);
    });
    gridAction("SendSkedInfo")->trigger();
    EXPECT_EQ(remarks, QString("JN76TO 57") + QChar(0xB0) + " ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->blockCount() == 2; }, 10000));
    EXPECT_EQ(history->document()->lastBlock().text(),
              QString("<14:07>432 MHz: 432300 Q1AB JN76TO 57") + QChar(0xB0) + " ");
}
