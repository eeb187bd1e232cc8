// The cluster intake under a flood: spot lines taken in through line assembly and recognition,
// with the band map laid out again after each turn's spots; and one band-map recompute over
// many spots.
#include "cluster/BandMapLayout.h"
#include "cluster/ClusterLines.h"
#include "cluster/SpotTables.h"

#include <benchmark/benchmark.h>

namespace {
QString SpotLine(int i) {
    const QString freq = QString::number(144000.0 + (i % 4000) * 0.5, 'f', 1);
    QString s = "DX de PA3ABC:";
    s += freq.rightJustified(24 - s.size(), ' ');
    s += "  " + ("DL" + QString::number(i)).leftJustified(13, ' ') + QString(31, ' ');
    const int minute = i % 1440;
    return s + QString("%1%2Z\r\n")
                   .arg(minute / 60, 2, 10, QChar('0'))
                   .arg(minute % 60, 2, 10, QChar('0'));
}

const BandMapMetrics Metrics{14, 12, [](const QString& call) { return int(call.size()) * 8; }};

// 50,000 spot lines in the pieces one turn of the event loop takes (16 KB): each piece's spots
// taken in together, then one band-map recompute (offsets, merge, layout), as the window does.
// The time per spot must not grow with the count.
void BM_SpotFlood(benchmark::State& state) {
    const int count = int(state.range(0));
    QString flood;
    for (int i = 0; i < count; ++i)
        flood += SpotLine(i);
    const BandMapGeometry g = ComputeGeometry(144300.0, 600);
    for (auto _ : state) {
        SpotTables tables;
        LineAssembler lines;
        quint64 placed = 0;
        size_t labels = 0;
        for (qsizetype at = 0; at < flood.size(); at += 16 * 1024) {
            QList<SpotText> spots;
            TakeClusterText(lines, flood.mid(at, 16 * 1024),
                            [&](const SpotText& s) { spots << s; });
            tables.AddBandMapSpots(spots);
            tables.SortByOffset(144300.0);
            labels += LayoutLabels(tables.BandMapTable(), 144300.0, g, Metrics, placed).size();
        }
        benchmark::DoNotOptimize(labels);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SpotFlood)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// One recompute with 2,000 spots on the band map.
void BM_BandMapRecompute2000(benchmark::State& state) {
    SpotTables tables;
    for (int i = 0; i < 2000; ++i) {
        const QString line = SpotLine(i);
        const auto s = ParseSpotLine(line.left(line.size() - 2));
        tables.AddBandMapSpot(s->call, s->time, s->freq, s->spotter);
    }
    quint64 placed = 0;
    double f = 144300.0;
    for (auto _ : state) {
        f += 0.1; // a new frequency each time, as the radio moves
        const BandMapGeometry g = ComputeGeometry(f, 600);
        tables.SortByOffset(f);
        benchmark::DoNotOptimize(LayoutLabels(tables.BandMapTable(), f, g, Metrics, placed));
    }
}
BENCHMARK(BM_BandMapRecompute2000)->Unit(benchmark::kMicrosecond);
} // namespace
