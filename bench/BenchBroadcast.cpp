// What broadcasting adds to every posting: the contactinfo datagram written and queued for
// the sender's thread, as the posting path tells the log's listener. Compared with the same
// telling while broadcasting is off (no listener: nothing but the check).
#include "broadcast/Broadcaster.h"
#include "log/ContestFile.h"
#include "log/QsoRecord.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <benchmark/benchmark.h>

namespace {
QsoRecord sample() {
    QsoRecord q;
    q.Date = QDate(2026, 5, 2);
    q.Time = QTime(14, 5);
    q.Band = "144 MHz";
    q.Freq = "144300.5";
    q.Sent_QSO_number = 123;
    q.Call = "Q1ABC/P";
    q.Mode = "SSB";
    q.Sent_RST = q.Received_RST = "59";
    q.Received_QSO_number = 45;
    q.Received_WWL = "JN76TO";
    q.QSO_points = 345;
    q.Operator = "Q9OP";
    q.rowId = 1;
    return q;
}

void BM_BroadcastPostingCost(benchmark::State& state) {
    QUdpSocket listener; // takes the datagrams, so that none is refused
    listener.bind(QHostAddress::LocalHost, 0);
    Broadcaster broadcaster;
    BroadcastOptions o;
    o.enabled = state.range(0) != 0;
    o.destinations = "127.0.0.1:" + QString::number(listener.localPort());
    broadcaster.configure(o);
    ContestFile contest;
    contest.header.TName = "IARU R1 VHF";
    contest.header.PCall = "Q9ABC";
    QsoRecord q = sample();
    for (auto _ : state) {
        ++q.rowId;
        QsoEvents::Tell(QsoEvents::Change::Added, contest, q);
        // The sender keeps up: its queue never drops (1,000 waiting at most).
        if (q.rowId % 512 == 0) {
            state.PauseTiming();
            broadcaster.flush(1000);
            while (listener.hasPendingDatagrams())
                listener.receiveDatagram();
            state.ResumeTiming();
        }
    }
    state.SetLabel(o.enabled ? "on" : "off");
}
BENCHMARK(BM_BroadcastPostingCost)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
