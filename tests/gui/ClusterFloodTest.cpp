// A node flooding the program: ten megabytes without a line end, lines ended by a lone CR,
// telnet requests, then fifty thousand spot lines, as fast as the socket takes them. Whether the
// cluster window is shown or hidden, a key typed into the call field meanwhile shows at once and
// memory stays bounded.
#include "../cluster/SpotLines.h"
#include "ClusterFixture.h"
#include "common/LocalNode.h"

#include "log/gui/LogUnit.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {
// The resident memory of this process, in megabytes.
double residentMb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    return 0;
}

// Keys typed into the call field the way the window system hands them over (queued behind
// whatever the program is busy with): the time from each key to the field showing it.
class KeyProbe : public QObject {
  public:
    explicit KeyProbe(QLineEdit* field) : field_(field) {
        connect(field, &QLineEdit::textChanged, this, [this] {
            if (!waiting_) return;
            waiting_ = false;
            ms.push_back(double(since_.nsecsElapsed()) / 1e6);
        });
    }
    // Runs the event loop until done(), typing a key whenever the last one has shown.
    void typeUntil(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(5);
        connect(&tick, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
            else if (!waiting_)
                press();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        tick.start();
        loop.exec();
    }
    double median() {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? 1e9 : v[v.size() / 2];
    }
    double worst() const { return ms.empty() ? 1e9 : *std::max_element(ms.begin(), ms.end()); }
    std::vector<double> ms;

  private:
    void press() {
        // A letter, then Backspace: the field changes with every key and never fills up.
        const bool letter = (++keys_ % 2) == 1;
        const int key = letter ? Qt::Key_Q : Qt::Key_Backspace;
        const QString text = letter ? "Q" : "\b";
        waiting_ = true;
        since_.start();
        QCoreApplication::postEvent(field_, new QKeyEvent(QEvent::KeyPress, key, {}, text));
        QCoreApplication::postEvent(field_, new QKeyEvent(QEvent::KeyRelease, key, {}, text));
    }
    QLineEdit* field_;
    QElapsedTimer since_;
    bool waiting_ = false;
    int keys_ = 0;
};

QByteArray floodBytes(int megabytesWithoutLf, int spots) {
    QByteArray b(megabytesWithoutLf * 1024 * 1024, 'x'); // no line end at all
    b += "\r\n";
    for (int i = 0; i < 20000; ++i)
        b += "a line ended by a lone CR\r";
    for (int i = 0; i < 50000; ++i)
        b += QByteArray("\xff\xfd") + char(i % 256) + QByteArray("\xff\xfb") + char(i % 7);
    b += "\r\n";
    for (int i = 0; i < spots; ++i) {
        const QString freq = QString::number(144000.0 + (i % 20000) * 0.1, 'f', 1);
        b += Announcement("PA3ABC", freq, "S" + QString::number(i), "flood", "0929").toLatin1();
        b += "\r\n";
    }
    return b;
}
} // namespace

TEST_F(ClusterInMainWindow, AFloodingNodeNeitherFreezesTypingNorRunsMemoryAway) {
    makeContest();
    // Hidden: the trial that ran memory away; shown: the most spots, every window drawing them.
    const struct {
        bool shown;
        int megabytesWithoutLf, spots;
    } trials[] = {{false, 10, 25000}, {true, 2, 50000}};
    for (const auto& [shown, megabytes, Spots] : trials) {
        SCOPED_TRACE(shown ? "cluster window shown" : "cluster window hidden");
        const QByteArray flood = floodBytes(megabytes, Spots);
        LocalNode node;
        T_Ostrelog w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        TClusterControl& cluster = *w.clusterControl();
        T_DXCluster& window = cluster.cluster;
        if (shown) {
            w.action("ViewCluster")->trigger();
            w.action("ViewBandMap")->trigger();
            w.action("ViewPacketSpots")->trigger();
        }
        ASSERT_EQ(window.isVisible(), shown);
        cluster.bandMap.SetFrequency(144300.0);
        window.ConnectCluster(node.entry());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.connected() && node.peer; }, 10000));
        T_LogForm* log = w.logForm();
        log->Call->setFocus();
        const double before = residentMb();

        KeyProbe probe(log->Call);
        node.stream(flood);
        probe.typeUntil([&] {
            return node.streamed() && int(cluster.spots.PacketSpotsTable().size()) == Spots;
        });
        ASSERT_EQ(int(cluster.spots.PacketSpotsTable().size()), Spots);
        ASSERT_TRUE(node.streamed());

        // Keys showed at once all along (the margins allow for a loaded machine; a freeze took
        // seconds).
        EXPECT_GE(probe.ms.size(), 20u);
        EXPECT_LE(probe.median(), 50.0);
        EXPECT_LE(probe.worst(), 500.0);
        // The terminal holds its bounded screen and scroll-back, and the program its memory.
        const QTextDocument* doc = window.Telnet->document();
        EXPECT_LE(doc->blockCount(), TerminalText::MaxLines + 1);
        EXPECT_LE(doc->characterCount(),
                  (TerminalText::MaxLines + 1) * (TerminalText::MaxLineChars + 1));
        EXPECT_TRUE(window.Telnet->toPlainText().endsWith(
            Announcement("PA3ABC", QString::number(144000.0 + (Spots - 1) % 20000 * 0.1, 'f', 1),
                         "S" + QString::number(Spots - 1), "flood", "0929") +
            "\n"));
        EXPECT_LE(residentMb() - before, 96.0);
        // The spot windows have every spot, and the band map its nearest ones.
        EXPECT_EQ(cluster.packetSpots.RxDBGrid1->model()->rowCount(), Spots);
        ASSERT_FALSE(cluster.bandMap.labels().empty());
        EXPECT_DOUBLE_EQ(std::abs(cluster.bandMap.labels()[0].freq - 144300.0), 0.0);
        RecordProperty(shown ? "shown_ms" : "hidden_ms",
                       QString("median %1, worst %2, %3 keys, %4 MB")
                           .arg(probe.median())
                           .arg(probe.worst())
                           .arg(probe.ms.size())
                           .arg(residentMb() - before)
                           .toStdString());
        window.DisconnectCluster();
        w.close();
    }
}
