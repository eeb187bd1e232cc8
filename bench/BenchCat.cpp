// The drivers' reply parsing: a reply is parsed and shown well within one poll interval, and
// a noisy line is read faster than any serial port delivers it, in bounded memory.
#include "cat/IC.h"
#include "cat/YAESU.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {
QByteArray noise(std::size_t n, bool endBytes) {
    std::mt19937 random(11);
    QByteArray b(qsizetype(n), '\0');
    for (char& c : b) {
        c = char(random() & 0xFF);
        if (!endBytes && c == char(0xFD)) c = 0;
    }
    return b;
}

// One poll's answer from an IC-275, frequency then mode, and the window's events.
void BM_IcomReply(benchmark::State& state) {
    ManualClock clock;
    TIC_275 s(&clock);
    double shown = 0;
    s.OnChangeFrequency = [&](double kHz) { shown = kHz; };
    const QByteArray a = QByteArray::fromHex("FEFEE010030000304401FD");
    const QByteArray b = QByteArray::fromHex("FEFEE010030000204401FD");
    bool flip = false;
    for (auto _ : state) {
        s.ReceiveData((flip = !flip) ? a : b);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_IcomReply);

void BM_Ft1000MpReply(benchmark::State& state) {
    ManualClock clock;
    TFT_1000MP s(&clock);
    QByteArray reply(37, '\0');
    reply[6] = char(0x0D);
    reply[7] = char(0xC2);
    reply[8] = char(0xF3);
    for (auto _ : state) {
        s.ReceiveData(reply);
        reply[9] = char(reply[9] + 16); // a new frequency each time
    }
}
BENCHMARK(BM_Ft1000MpReply);

// Bytes per second of noise through the parser; the buffer stays within one interval.
template <class Driver> void BM_Noise(benchmark::State& state) {
    ManualClock clock;
    Driver s(&clock);
    const QByteArray chunk = noise(4096, state.range(0) != 0);
    qsizetype largest = 0;
    for (auto _ : state) {
        s.ReceiveData(chunk);
        largest = std::max(largest, s.receivedBytes().size());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * chunk.size());
    state.counters["largest_buffer"] = double(largest);
    state.counters["limit"] = double(s.receiveLimit());
    if (largest > s.receiveLimit()) state.SkipWithError("receive buffer grew past its limit");
}
BENCHMARK_TEMPLATE(BM_Noise, TIC_275)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Noise, TFT_817)->Arg(1);
BENCHMARK_TEMPLATE(BM_Noise, TFT_920)->Arg(1);
} // namespace
