// The cluster windows as the operator uses them, with a local TCP server playing the node.
#include "../cluster/SpotLines.h"
#include "common/LocalNode.h"

#include "cluster/gui/BandMapUnit.h"
#include "cluster/gui/DXClusterUnit.h"
#include "cluster/gui/PacketSpotsUnit.h"
#include "core/Bands.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "settings/Options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A cell of the spot list as the view draws it.
QVariant cell(const T_PacketSpots& list, int row, int column, int role = Qt::DisplayRole) {
    const QAbstractItemModel* m = list.RxDBGrid1->model();
    return m->data(m->index(row, column), role);
}

struct Windows {
    SpotTables spots;
    ManualClock clock{QDateTime(QDate(2026, 12, 12), QTime(12, 5), Qt::UTC)};
    T_DXCluster cluster{spots};
    T_PacketSpots list{spots, clock};
    T_BandMap map{spots};
    Windows() {
        cluster.stationCall = [] { return QString("S51ABC"); };
        cluster.worked = [](const QString& call, const QString& band) {
            return call == "DUPE1" && band == "144 MHz";
        };
        QObject::connect(&cluster, &T_DXCluster::spotsChanged, &list, &T_PacketSpots::Refresh);
        QObject::connect(&cluster, &T_DXCluster::spotsChanged, &map, &T_BandMap::Recompute);
        list.RebuildBands({"144 MHz", "432 MHz"});
        map.resize(200, 400);
        map.show();
        list.show();
    }
    QStringList listedCalls() const {
        QStringList calls;
        for (int r = 0; r < list.RxDBGrid1->model()->rowCount(); ++r)
            calls << cell(list, r, 0).toString();
        return calls;
    }
};
} // namespace

TEST(ClusterWindows, SpotsFromTheNodeReachTheListAndTheBandMap) {
    LocalNode node;
    Windows w;
    Options options;
    options.dxClusters = {"dx.example.net:7300", node.entry()};
    options.defaultDXCluster = 1;
    options.clusterButtons[4] = {"Name $M", "SET/NAME $m"};
    w.cluster.UpdateClusterHosts(options);
    w.cluster.UpdateClusterButtons(options);
    EXPECT_EQ(w.cluster.ClusterHostName->currentText(), node.entry());
    EXPECT_EQ(w.cluster.Buttons[4]->text(), "Name S51ABC");
    EXPECT_EQ(w.cluster.Buttons[0]->text(), "&BYE");

    // Without a connection the buttons and the terminal send nothing.
    QTest::mouseClick(w.cluster.Buttons[1], Qt::LeftButton);
    QTest::mouseClick(w.cluster.BtnConnect, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.cluster.connected() && node.peer; }, 10000));
    EXPECT_TRUE(node.received.isEmpty());

    QTest::keyClicks(w.cluster.Telnet, "sh/dx");
    QTest::keyClick(w.cluster.Telnet, Qt::Key_Return);
    QTest::mouseClick(w.cluster.Buttons[4], Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return node.received.endsWith("SET/NAME S51ABC\r\n"); }, 10000));
    EXPECT_EQ(node.received, "sh/dx\r\nSET/NAME S51ABC\r\n");

    w.map.SetFrequency(144300.0);
    EXPECT_EQ(w.map.Frekvenca->text(), FrequencyText(144300.0));
    const QByteArray stream =
        QByteArray("\xff\xfd\x18", 3) + "Hello\r\n" +
        Announcement("PA3ABC", "144302.0", "DL1ABC", "tropo", "1200").toLatin1() + "\r\n" +
        Announcement("PA3ABC", "144298.0", "DUPE1", "", "1201").toLatin1() + "\r\n" +
        Announcement("OK1KIR", "432200.0", "OK1XYZ", "", "1202").toLatin1() + "\r\n" +
        Announcement("S53M", "7064.6", "KL7SB", "", "1203").toLatin1() + "\r\n" +
        Announcement("PA3ABC", "144303.0", "DL1ABC", "moved", "1204").toLatin1() + "\r\n";
    node.peer->write(stream);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.spots.PacketSpotsTable().size() == 5; }, 10000));
    EXPECT_FALSE(w.cluster.Telnet->toPlainText().contains(QChar(0xff)));
    EXPECT_TRUE(w.cluster.Telnet->toPlainText().contains("Hello"));

    // The list holds every spot, the band map each call once.
    EXPECT_EQ(w.listedCalls(), QStringList({"DL1ABC", "DUPE1", "OK1XYZ", "KL7SB", "DL1ABC"}));
    EXPECT_EQ(cell(w.list, 0, 1).toString(), "144302.0");
    EXPECT_EQ(cell(w.list, 0, 2).toString(), "PA3ABC");
    QStringList drawn;
    for (const TCall& l : w.map.labels())
        drawn << l.call;
    EXPECT_EQ(drawn.mid(0, 2), QStringList({"DUPE1", "DL1ABC"}));
    EXPECT_EQ(drawn.count("DL1ABC"), 1);

    // Colours against the log's band, and the band filter with "Follow me".
    w.list.FollowBand("144 MHz");
    const auto colourOf = [&](int row) {
        return cell(w.list, row, 0, Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(colourOf(0), QColor(0, 0, 128));     // this band
    EXPECT_EQ(colourOf(1), QColor(255, 0, 0));     // worked
    EXPECT_EQ(colourOf(2), QColor(128, 0, 0));     // other band
    EXPECT_EQ(colourOf(3), QColor(128, 128, 128)); // no cluster band
    w.list.Band->setCurrentText("432 MHz");
    EXPECT_EQ(w.listedCalls(), QStringList({"OK1XYZ"}));
    w.list.Check_FollowMe->setChecked(true);
    EXPECT_EQ(w.listedCalls(), QStringList({"DL1ABC", "DUPE1", "DL1ABC"}));
    w.list.FollowBand("10 GHz"); // a band the contest does not use
    EXPECT_EQ(w.list.Band->currentText(), "All bands");
    EXPECT_EQ(w.listedCalls().size(), 5);

    // A double click tunes to the spot and hands its call on.
    QSignalSpy chosen(&w.list, &T_PacketSpots::spotChosen);
    QTableView* grid = w.list.RxDBGrid1;
    emit grid->doubleClicked(grid->model()->index(2, 0));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toDouble(), 432200.0);
    EXPECT_EQ(chosen[0][1].toString(), "OK1XYZ");

    QSignalSpy onMap(&w.map, &T_BandMap::spotChosen);
    const TCall& first = w.map.labels()[0];
    const QPoint inside((first.left + first.right) / 2, first.anchorY);
    QTest::mouseMove(w.map.BandMap, inside);
    QTest::mouseDClick(w.map.BandMap, Qt::LeftButton, {}, inside);
    ASSERT_EQ(onMap.size(), 1);
    EXPECT_EQ(onMap[0][1].toString(), first.call);
    QTest::mouseDClick(w.map.BandMap, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(onMap.size(), 1);

    // Aging: at 12:11:30 the spots of 12:00 and 12:01 are more than ten minutes old.
    w.clock.setUtc(QDateTime(QDate(2026, 12, 12), QTime(12, 11, 30), Qt::UTC));
    w.list.SpotsCheckTimer();
    EXPECT_EQ(w.listedCalls(), QStringList({"OK1XYZ", "KL7SB", "DL1ABC"}));

    // The node closes: the connection state follows and nothing more is sent.
    node.peer->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.cluster.connected(); }, 10000));
}

TEST(ClusterWindows, DxcLogsInToTheDefaultClusterAndColoursTheCaption) {
    LocalNode node;
    Windows w;
    RecordingPrompter prompter;
    std::vector<QColor> colours;
    QObject::connect(&w.cluster, &T_DXCluster::dxcColourChanged,
                     [&](const QColor& c) { colours.push_back(c); });

    w.cluster.DXCClick("", prompter);
    EXPECT_EQ(prompter.messages, QStringList({"Please set default DX cluster in options dialog."}));
    EXPECT_TRUE(colours.empty());

    w.cluster.DXCClick(node.entry(), prompter);
    EXPECT_EQ(colours, std::vector<QColor>({Qt::blue}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.received == "S51ABC\r\n"; }, 10000));
    EXPECT_EQ(colours.back(), QColor(Qt::darkGreen));

    // Connected: DXC says BYE, and the node's closing turns the caption red.
    w.cluster.DXCClick(node.entry(), prompter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.received.endsWith("BYE\r\n"); }, 10000));
    node.peer->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return colours.back() == QColor(Qt::red); }, 10000));
    EXPECT_EQ(prompter.messages.size(), 1);

    // No connection within the 30 s: the message and red; a later connection sends no login.
    LocalNode slow;
    T_DXCluster late(w.spots);
    late.stationCall = [] { return QString("S51ABC"); };
    std::vector<QColor> lateColours;
    QObject::connect(&late, &T_DXCluster::dxcColourChanged,
                     [&](const QColor& c) { lateColours.push_back(c); });
    late.DXCClick(slow.entry(), prompter);
    late.ConnectTimedOut(); // before the connection could come up
    EXPECT_EQ(prompter.messages.back(), "Can not connect to dx cluster");
    EXPECT_EQ(lateColours, std::vector<QColor>({Qt::blue, Qt::red}));
    // It comes up after all: connected, but no login is sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return late.connected() && slow.peer; }, 10000));
    late.SendClusterLine("next");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slow.received.isEmpty(); }, 10000));
    EXPECT_EQ(slow.received, "next\r\n");
    EXPECT_EQ(lateColours.size(), 2u);
}

// Nine spots within 3 kHz of the frequency, laid out with the window's own fonts: no two labels
// overlap, each is as high as a line of its font, and a double click on each takes its own call.
// Then the radio moves: the labels follow in order of distance from the new frequency.
TEST(ClusterWindows, BandMapLabelsNeverOverlapAndFollowTheFrequency) {
    Windows w;
    w.map.SetFrequency(144300.0);
    const char* freqs[] = {"144297.0", "144298.5", "144299.2", "144299.9", "144300.0",
                           "144300.1", "144300.6", "144301.8", "144303.0"};
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(
            w.cluster.AddBandMapSpot("Q" + QString::number(i) + "ABC", "12:00", freqs[i], "X"),
            SpotIntake::Added);
    QFont labelFont = w.map.BandMap->font();
    labelFont.setPointSize(11);
    const int lineHeight = QFontMetrics(labelFont).height();
    const std::vector<TCall>& labels = w.map.labels();
    ASSERT_EQ(labels.size(), 9u);
    QSignalSpy chosen(&w.map, &T_BandMap::spotChosen);
    for (size_t i = 0; i < labels.size(); ++i) {
        const TCall& a = labels[i];
        SCOPED_TRACE(a.call.toStdString());
        EXPECT_GE(a.bottom - a.top, lineHeight);
        EXPECT_GE(a.right - a.left, QFontMetrics(labelFont).horizontalAdvance(a.call));
        for (size_t j = 0; j < i; ++j)
            EXPECT_TRUE(a.bottom <= labels[j].top || a.top >= labels[j].bottom)
                << "overlaps " << labels[j].call.toStdString();
        const QPoint middle((a.left + a.right) / 2, (a.top + a.bottom) / 2);
        QTest::mouseMove(w.map.BandMap, middle);
        QTest::mouseDClick(w.map.BandMap, Qt::LeftButton, {}, middle);
        ASSERT_EQ(chosen.size(), int(i) + 1);
        EXPECT_EQ(chosen.last()[1].toString(), a.call);
    }

    for (const double moved : {144299.0, 144302.4, 144300.0}) {
        w.map.SetFrequency(moved);
        std::vector<double> distances;
        for (const TCall& l : w.map.labels())
            distances.push_back(std::abs(moved - l.freq));
        ASSERT_EQ(distances.size(), 9u) << moved;
        EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end())) << moved;
    }
}

// The scale's numbers fit left of the ticks with the window's own font, on every band from
// 50 MHz to 248 GHz; the frequency above the scale is the program's frequency text.
TEST(ClusterWindows, BandMapScaleNumbersStayInsideTheWindow) {
    Windows w;
    for (const double kHz : {144290.0, 50150.0, 1296200.0, 10368100.0, 248000000.0}) {
        SCOPED_TRACE(kHz);
        w.map.SetFrequency(kHz);
        EXPECT_EQ(w.map.Frekvenca->text(), FrequencyText(kHz));
        const QFontMetrics m(w.map.BandMap->numberFont);
        ASSERT_FALSE(w.map.scaleNumbers().empty());
        for (const ScaleNumber& n : w.map.scaleNumbers()) {
            EXPECT_GE(n.left, NumberLeft) << n.text.toStdString();
            EXPECT_EQ(n.left + n.width, NumberRight);
            EXPECT_GE(n.width, m.horizontalAdvance(n.text));
            EXPECT_GE(n.height, m.height());
        }
    }
    w.map.SetFrequency(144290.0);
    const auto& numbers = w.map.scaleNumbers();
    EXPECT_TRUE(std::any_of(numbers.begin(), numbers.end(),
                            [](const ScaleNumber& n) { return n.text == "144290"; }));
}
