// How closely the keyer's key line follows the ideal timeline on the real clock: every switch
// of a message compared with the same message keyed on a virtual clock, idle and with both
// cores kept busy by other processes.
#include "BenchSupport.h"
#include "keyer/CWKeyerUnit.h"
#include "platform/Clock.h"
#include "platform/Speaker.h"

#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>
#include <future>
#include <signal.h>

namespace {
const QString Text = "CQ TEST 5NN";

struct Switch {
    char line;
    bool on;
    double ms; // from the first switch
};

std::vector<Switch> KeyText(Clock& clock, int wpm, bool precise) {
    SilentSpeaker speaker;
    NoKeyLine serial, parallel;
    TCWKeyer keyer(clock, speaker, serial, parallel);
    keyer.setSpeed(wpm);
    keyer.setPttDelay(50);
    std::vector<Switch> switches;
    switches.reserve(400);
    using Steady = std::chrono::steady_clock;
    Steady::time_point start;
    keyer.lineSwitched = [&](char line, bool on) {
        const auto now = Steady::now();
        if (switches.empty()) start = now;
        const double ms = precise ? std::chrono::duration<double, std::milli>(now - start).count()
                                  : double(clock.ticks());
        switches.push_back({line, on, ms});
    };
    std::promise<void> ended;
    keyer.messageEnded = [&] { ended.set_value(); };
    keyer.start();
    keyer.AddText(Text);
    ended.get_future().wait();
    keyer.stop();
    return switches;
}

// Two busy loops in other processes, so that the keyer competes for both cores.
struct Load {
    std::vector<std::unique_ptr<QProcess>> loops;
    explicit Load(bool on) {
        for (int i = 0; on && i < 2; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start("sh", {"-c", "while :; do :; done"});
            p->waitForStarted();
            loops.push_back(std::move(p));
        }
    }
    ~Load() {
        for (auto& p : loops) {
            ::kill(pid_t(p->processId()), SIGKILL);
            p->waitForFinished();
        }
    }
};

void BM_KeyerTimingError(benchmark::State& state) {
    const int wpm = int(state.range(0));
    const bool loaded = state.range(1) != 0;
    ManualClock virtualClock;
    const std::vector<Switch> ideal = KeyText(virtualClock, wpm, false);
    std::vector<double> errors;
    {
        Load load(loaded);
        SystemClock clock;
        for (auto _ : state) {
            const std::vector<Switch> real = KeyText(clock, wpm, true);
            if (real.size() != ideal.size()) {
                state.SkipWithError("the real run switched other lines than the ideal one");
                return;
            }
            // From the first key-down, as the element timing matters, not the start; the
            // last two are the thread's end, whenever it is asked to stop.
            const size_t first = 1;
            for (size_t i = first; i + 2 < real.size(); ++i)
                errors.push_back(
                    std::abs((real[i].ms - real[first].ms) - (ideal[i].ms - ideal[first].ms)));
        }
    }
    state.counters["median_ms"] = Bench::percentile(errors, 0.5);
    state.counters["p99_ms"] = Bench::percentile(errors, 0.99);
    state.counters["max_ms"] = Bench::percentile(errors, 1.0);
    state.counters["switches"] = double(errors.size());
}
BENCHMARK(BM_KeyerTimingError)
    ->ArgNames({"wpm", "loaded"})
    ->Args({25, 0})
    ->Args({25, 1})
    ->Args({60, 0})
    ->Args({60, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
