// The log grid of the shown log window over a band of 10,000 QSOs: a PageUp or PageDown in
// the call field with the grid's repaint, and the correction of one logged QSO (loaded, a
// field changed, Enter: the edit path, the recount and the grid drawn again).
#include "core/Callsign.h"
#include "log/ContestFile.h"
#include "log/gui/LogGrid.h"
#include "log/gui/LogUnit.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {
constexpr int BandQsos = 10000;

struct GridWorld {
    QTemporaryDir dir;
    ContestFile contest;
    bool ok = false;

    GridWorld() {
        const QString vhf = dir.filePath("contest.vhf");
        contest.create(vhf);
        contest.open(vhf);
        contest.header.PCall = "Q9ABC";
        contest.header.PWWL = "JN75DS";
        contest.header.bands[2].Band = true; // 144 MHz only
        contest.activeBand = 0;
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> letter(0, 25);
        std::vector<QsoRecord> rows;
        for (int i = 1; i <= BandQsos; ++i) {
            QsoRecord r;
            r.Date = QDate(2026, 5, 2);
            r.Time = QTime(0, 0).addSecs(i * 8);
            r.Band = "144 MHz";
            r.Freq = "144300";
            r.Sent_QSO_number = i;
            r.Call = QString("Q%1%2%3%4")
                         .arg(i % 10)
                         .arg(QChar('A' + letter(rng)))
                         .arg(QChar('A' + letter(rng)))
                         .arg(QChar('A' + letter(rng)));
            r.BaseCall = BaseCall(r.Call);
            r.Mode = "SSB";
            r.Sent_RST = r.Received_RST = "59";
            r.Received_QSO_number = i;
            r.Received_WWL = QString("JN%1%2AA").arg(6 + i % 3).arg(5 + i % 2);
            r.QSO_distance = 100 + i % 400;
            r.QSO_points = r.QSO_distance;
            rows.push_back(r);
        }
        contest.logTable.replaceBand("144 MHz", rows);
        ok = contest.tekmovanjeTable.recordCount() == BandQsos;
    }
};

GridWorld& world() {
    static GridWorld w;
    return w;
}

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void press(QWidget* to, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(to, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(to, &up);
}
} // namespace

// PageUp through the band from its end, then PageDown back; each key timed with the grid's
// repaint.
static void BM_GridPageKey(benchmark::State& state) {
    GridWorld& w = world();
    if (!w.ok) return state.SkipWithError("log not built");
    T_LogForm form;
    form.setContest(&w.contest);
    Bench::showLogForm(form);
    std::vector<double> keys, cpu;
    bool up = true;
    for (auto _ : state) {
        const double c0 = Bench::threadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        press(form.Call, up ? Qt::Key_PageUp : Qt::Key_PageDown);
        form.Grid->repaint();
        keys.push_back(since(t0));
        cpu.push_back(Bench::threadCpuMs() - c0);
        // Turn at the band's first QSO, and where PageDown has ended browsing at its end.
        if (up && w.contest.logTable.recNo() <= 1) up = false;
        if (!up && form.mode() != T_LogForm::Browsing) up = true;
    }
    state.counters["median_ms"] = Bench::percentile(keys, 0.5);
    state.counters["p99_ms"] = Bench::percentile(keys, 0.99);
    state.counters["cpu_p99_ms"] = Bench::percentile(cpu, 0.99);
}
BENCHMARK(BM_GridPageKey)->Unit(benchmark::kMillisecond)->Iterations(600);

// One QSO of the band loaded for editing, its locator changed, Enter: the timing covers the
// edit path, the recount of the band and the grid reloaded.
static void BM_GridEditAndRepost(benchmark::State& state) {
    GridWorld& w = world();
    if (!w.ok) return state.SkipWithError("log not built");
    T_LogForm form;
    form.setContest(&w.contest);
    Bench::showLogForm(form);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> pick(1, BandQsos);
    std::vector<double> edits, cpu;
    int n = 0;
    for (auto _ : state) {
        w.contest.logTable.locate("Sent_QSO_number", pick(rng));
        form.LoadForEdit();
        form.Received_WWL->setText(++n % 2 ? "JN76TO" : "JN86AJ");
        form.Received_WWL->setFocus();
        const double c0 = Bench::threadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        press(form.Received_WWL, Qt::Key_Return);
        edits.push_back(since(t0));
        cpu.push_back(Bench::threadCpuMs() - c0);
        if (form.editedSentNumber() != 0) return state.SkipWithError("edit not stored");
    }
    if (form.summary().qsoCount != BandQsos) return state.SkipWithError("no recount");
    // The wall time holds the durable commit (the disk's flush); the CPU time what the
    // program itself spends.
    state.counters["median_ms"] = Bench::percentile(edits, 0.5);
    state.counters["p99_ms"] = Bench::percentile(edits, 0.99);
    state.counters["cpu_median_ms"] = Bench::percentile(cpu, 0.5);
}
BENCHMARK(BM_GridEditAndRepost)->Unit(benchmark::kMillisecond)->Iterations(200);
