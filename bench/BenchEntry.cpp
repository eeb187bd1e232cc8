// The log window's entry line: from a key press in the call field to the updated dupe label,
// band display and library-locator labels, in the real window shown offscreen, with a call
// library built from MASTER.SCP (tools/make-library, about 100,000 records) and a log of
// 10,000 or 100,000 QSOs (the argument) on four bands; also while a cluster floods the spot
// list and the band map.
#include "cluster/gui/ClusterControl.h"
#include "core/Callsign.h"
#include "library/CallLibrary.h"
#include "library/gui/CPartialSearch.h"
#include "library/gui/PartialSearchUnit.h"
#include "log/ContestFile.h"
#include "log/WorkedCalls.h"
#include "log/gui/LogUnit.h"
#include "platform/Platform.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <random>

namespace {
const QString Bands[] = {"144 MHz", "432 MHz", "1,3 GHz", "2,3 GHz"};

// The call library, held by the partial-search window as in the program; made once.
struct LibraryWorld {
    QTemporaryDir dir;
    QString error;
    T_PartialCallSearch partial;

    LibraryWorld() {
        const QString libraryFile = dir.filePath("master.vhf");
        error = Bench::makeLibraryFile(libraryFile);
        if (!error.isEmpty()) return;
        CallLibrary& library = partial.library();
        if (!library.attach(dir.path()) || !library.importFile(libraryFile).ok) {
            error = "library import failed";
            return;
        }
        partial.attachLibrary(dir.path());
    }
};

LibraryWorld& libraryWorld() {
    static LibraryWorld w;
    return w;
}

// A log of qsos QSOs of library stations on four bands.
struct EntryWorld {
    QTemporaryDir dir;
    QString error;
    bool ok = false;
    ContestFile contest;
    std::vector<QString> typedCalls;
    T_PartialCallSearch& partial = libraryWorld().partial;

    explicit EntryWorld(int qsos) {
        error = libraryWorld().error;
        if (!error.isEmpty()) return;
        const QString vhf = dir.filePath("contest.vhf");
        contest.create(vhf);
        contest.open(vhf);
        contest.header.PCall = "Q9ABC";
        contest.header.PWWL = "JN75DS";
        for (int n : {3, 4, 5, 6})
            contest.header.bands[size_t(n - 1)].Band = true;
        std::mt19937 rng(5);
        const CallLibrary& library = partial.library();
        Bench::fillLogFromLibrary(contest, library, rng, {std::begin(Bands), std::end(Bands)},
                                  qsos / int(std::size(Bands)));
        // Half of what is typed is already in the log (dupes on the band), half only in the
        // library.
        typedCalls = Bench::typedCallMix(contest, library, rng, 400);
        ok = contest.searchTable.recordCount() == qsos;
        if (!ok) error = "log not built";
    }
};

// Each size is built once, when first asked for.
EntryWorld& world(int qsos) {
    if (qsos == 100000) {
        static EntryWorld big(100000);
        return big;
    }
    static EntryWorld w(10000);
    return w;
}

// Types every call of the list into the shown log window, a key at a time; each key is timed
// from the press to the return of its handling (the labels are set by then), and the window
// is repainted afterwards, outside the timing, as the event loop would. Besides the wall
// times, the thread's CPU time per key (what a busy machine does not inflate), and the keys
// from the third on apart: the second key starts the search with the widest list.
void typeCalls(benchmark::State& state, EntryWorld& w, T_LogForm& form,
               const std::function<void()>& beforeKey = {}) {
    std::vector<double> keys, cpu, laterKeys;
    size_t next = 0;
    int dupes = 0;
    for (auto _ : state) {
        const QString call = w.typedCalls[next++ % w.typedCalls.size()];
        form.Call->clear();
        for (QChar c : call) {
            if (beforeKey) beforeKey();
            const double c0 = Bench::threadCpuMs();
            const auto t0 = std::chrono::steady_clock::now();
            QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(form.Call, &press);
            QKeyEvent release(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(form.Call, &release);
            benchmark::DoNotOptimize(form.Duplicate_QSO->text());
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            keys.push_back(ms);
            cpu.push_back(Bench::threadCpuMs() - c0);
            if (form.Call->text().size() >= 3) laterKeys.push_back(ms);
            form.repaint();
        }
        dupes += form.lastLookupDupe();
    }
    state.counters["keys"] = double(keys.size());
    state.counters["dupes"] = dupes;
    state.counters["median_ms"] = Bench::percentile(keys, 0.5);
    state.counters["p99_ms"] = Bench::percentile(keys, 0.99);
    state.counters["cpu_median_ms"] = Bench::percentile(cpu, 0.5);
    state.counters["cpu_p99_ms"] = Bench::percentile(cpu, 0.99);
    state.counters["p99_ms_from_key3"] = Bench::percentile(laterKeys, 0.99);
}

struct ShownForm {
    T_LogForm form;
    explicit ShownForm(EntryWorld& w, TCPartialSearch* search = nullptr) {
        form.setContest(&w.contest);
        form.setCallLibrary(&w.partial.library());
        form.setPartialSearch(search);
        Bench::showLogForm(form);
    }
};
} // namespace

// The log window's own hidden search (partial-search window closed).
static void BM_EntryCallKeystroke(benchmark::State& state) {
    EntryWorld& w = world(int(state.range(0)));
    if (!w.ok) return state.SkipWithError(w.error.toStdString().c_str());
    ShownForm shown(w);
    typeCalls(state, w, shown.form);
}
BENCHMARK(BM_EntryCallKeystroke)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

// The partial-search window open beside it: the same search also builds its list.
static void BM_EntryCallKeystrokeWithPartialWindow(benchmark::State& state) {
    EntryWorld& w = world(int(state.range(0)));
    if (!w.ok) return state.SkipWithError(w.error.toStdString().c_str());
    w.partial.resize(300, 400);
    w.partial.show();
    w.partial.setLogDataSet(&w.contest.searchTable);
    ShownForm shown(w, w.partial.PartialSearch());
    typeCalls(state, w, shown.form);
    w.partial.hide();
}
BENCHMARK(BM_EntryCallKeystrokeWithPartialWindow)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

// Keys typed while a cluster floods in spot lines (four before every key, 10,000 and more in
// all), each taken in as the window does: worked check against the log, spot list, band map
// recomputed. Counters: the keys' times, and the intake's time per 10,000 lines.
static void BM_EntryCallKeystrokeDuringSpotFlood(benchmark::State& state) {
    EntryWorld& w = world(int(state.range(0)));
    if (!w.ok) return state.SkipWithError(w.error.toStdString().c_str());
    ShownForm shown(w);
    TClusterControl cluster(Platform::clock(), Platform::speaker(), Platform::prompter(), 0);
    WorkedCalls worked(w.contest.searchTable);
    cluster.cluster.worked = [&](const QString& call, const QString& band) {
        return worked.worked(call, band);
    };
    cluster.packetSpots.resize(320, 400);
    cluster.packetSpots.show();
    cluster.bandMap.resize(220, 600);
    cluster.bandMap.show();
    cluster.bandMap.SetFrequency(144300.0);
    std::mt19937 rng(7);
    LineAssembler lines;
    int taken = 0;
    double intakeMs = 0;
    typeCalls(state, w, shown.form, [&] {
        QString text;
        for (int i = 0; i < 4; ++i, ++taken) {
            const QString& call = w.typedCalls[rng() % w.typedCalls.size()];
            const int minute = taken % 1440;
            QString s = "DX de PA3ABC:";
            s += QString::number(144000.0 + (taken % 4000) * 0.5, 'f', 1)
                     .rightJustified(24 - s.size(), ' ');
            s += "  " + call.leftJustified(13, ' ') + QString(31, ' ');
            text += s + QString("%1%2Z\r\n")
                            .arg(minute / 60, 2, 10, QChar('0'))
                            .arg(minute % 60, 2, 10, QChar('0'));
        }
        const auto t0 = std::chrono::steady_clock::now();
        TakeClusterText(lines, text, [&](const SpotText& s) {
            cluster.cluster.AddBandMapSpot(s.call, s.time, s.freq, s.spotter);
        });
        intakeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
    });
    state.counters["spot_lines"] = taken;
    state.counters["intake_ms_per_10000"] = taken ? intakeMs * 10000 / taken : 0;
}
BENCHMARK(BM_EntryCallKeystrokeDuringSpotFlood)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
