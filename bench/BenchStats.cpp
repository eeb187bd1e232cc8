/*
 * Times the statistics over a 10,000-QSO band built in memory: every pass through RunStatistics,
 * the statistics window opening and painting, and the QSO map redrawn as the locator changes. The
 * band and the four-entry country table are each made once, before or at first use, and every
 * round reuses them. The map benchmark cycles through four locators, so the locator changes from
 * each round to the next.
 */
#include "library/Country.h"
#include "stats/StatisticsPasses.h"
#include "stats/StatisticsPictures.h"
#include "stats/gui/QSOMapUnit.h"
#include "stats/gui/StatistikaUnit.h"

#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// A 10,000-QSO band over 24 hours, many squares and countries.
std::vector<QsoRecord> bigBand() {
    const char* calls[] = {"S51A", "9A2X", "OE3B", "DL1C", "OK2D", "OM3E", "HA5F", "I4G"};
    std::vector<QsoRecord> qsos;
    for (int i = 0; i < 10000; ++i) {
        QsoRecord q;
        // The QSOs are 8 seconds apart, so 10,000 of them span 80,000 s, about 22.2 hours.
        q.Time = QTime(0, 0).addSecs(8 * i);
        q.Call = calls[i % 8];
        // i = 25 gives "JO52BB": 'K' + 4, 5, 2, then 'A' + 1 twice.
        q.Received_WWL = QString("J%1%2%3%4%5")
                             .arg(QChar('K' + i % 7))
                             .arg(i % 10)
                             .arg((i / 10) % 10)
                             .arg(QChar('A' + i % 24))
                             .arg(QChar('A' + (i / 24) % 24));
        q.QSO_distance = 50 + i % 1200;
        // Every 50th QSO scores zero points but keeps its distance.
        q.QSO_points = i % 50 == 0 ? 0 : q.QSO_distance;
        qsos.push_back(q);
    }
    return qsos;
}

const CountryTable& countries() {
    // The function-local static is built on the first call and shared by every later one.
    static const CountryTable t({{"S5", "S5", true, "Slovenia"},
                                 {"9A", "9A", true, "Croatia"},
                                 {"OE", "OE", true, "Austria"},
                                 {"DL", "DL", true, "Germany"}});
    return t;
}

void BM_AllStatisticsPasses(benchmark::State& state) {
    const auto qsos = bigBand();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunStatistics(qsos, "JN76TO", 30, 5000000, countries()));
}
BENCHMARK(BM_AllStatisticsPasses)->Unit(benchmark::kMillisecond);

void BM_StatisticsWindowOpens(benchmark::State& state) {
    const auto qsos = bigBand();
    T_Statistika w;
    // Each round shows, repaints and hides the same window object, so the opening cost is paid
    // again in every round.
    for (auto _ : state) {
        w.showStatistics(qsos, "JN76TO", 5000000, countries(), "/tmp");
        w.repaint();
        w.hide();
    }
}
BENCHMARK(BM_StatisticsWindowOpens)->Unit(benchmark::kMillisecond);

void BM_QsoMapFollowsTyping(benchmark::State& state) {
    T_QSOMap map;
    map.resize(480, 240);
    map.show();
    const QString locators[] = {"JN76TO", "JN65AA", "JN86XX", "JN09AX"};
    int i = 0;
    for (auto _ : state) {
        // i++ % 4 cycles through four different locators, so consecutive rounds never set the same
        // one.
        map.setLocator(locators[i++ % 4]);
        benchmark::DoNotOptimize(map.WorkedWWL->picture());
    }
}
BENCHMARK(BM_QsoMapFollowsTyping)->Unit(benchmark::kMicrosecond);

} // namespace
