/*
 * Checks that ToneSynth turns queued tones and pauses, and a monitor tone switched on and off,
 * into 16-bit samples with soft rising and falling edges. Each test renders into a prefilled
 * buffer, then measures loudness with Peak and pitch with Crossings over sample ranges worked out
 * from 8000 samples a second.
 */
#include "platform/ToneSynth.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {
std::vector<int16_t> Render(ToneSynth& s, int n) {
    // The buffer starts at 1234, so any sample the synth fails to write stays nonzero and fails
    // the silence checks.
    std::vector<int16_t> v(size_t(n), 1234);
    s.render(v.data(), n);
    return v;
}

// Counts sign changes between neighbours in [from, to). A sine crosses zero twice a cycle, so 1000
// Hz over 50 ms gives 50 cycles and 100 crossings.
int Crossings(const std::vector<int16_t>& v, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        n += (v[i - 1] < 0) != (v[i] < 0);
    return n;
}

// Converts to int before abs so that -32768 gives 32768 rather than overflowing.
int Peak(const std::vector<int16_t>& v, size_t from, size_t to) {
    int p = 0;
    for (size_t i = from; i < to; ++i)
        p = std::max(p, std::abs(int(v[i])));
    return p;
}
} // namespace

// 8000 samples a second, edges of 4 ms (32 samples).
TEST(ToneSynth, QueuedTonesRiseSoundAtTheirFrequencyFallAndStop) {
    ToneSynth s(8000, 4);
    EXPECT_TRUE(s.idle());
    s.addTone(1000, 50); // 400 samples
    s.addPause(10);      // 80 samples
    s.addTone(500, 20);  // 160 samples
    EXPECT_FALSE(s.idle());
    const auto v = Render(s, 800);
    EXPECT_EQ(v[0], 0) << "starts from silence";
    EXPECT_LT(std::abs(int(v[1])), 2000) << "rises without a jump";
    EXPECT_GT(Peak(v, 100, 300), 15000);
    // 1000 Hz for 50 ms: 100 sign changes, give or take the edges.
    EXPECT_NEAR(Crossings(v, 0, 400), 100, 3);
    EXPECT_LT(std::abs(int(v[399])), 2000) << "falls to silence";
    EXPECT_EQ(Peak(v, 400, 480), 0) << "the pause";
    // 500 Hz for 20 ms gives 10 cycles, so 20 crossings.
    EXPECT_NEAR(Crossings(v, 480, 640), 20, 2);
    EXPECT_EQ(Peak(v, 640, 800), 0) << "silence once all is played";
    EXPECT_TRUE(s.idle());
}

TEST(ToneSynth, MonitorFollowsItsSwitchWithSoftEdges) {
    ToneSynth s(8000, 4);
    s.monitorOn(800);
    const auto on = Render(s, 400);
    EXPECT_LT(std::abs(int(on[0])), 100);
    EXPECT_GT(Peak(on, 100, 400), 15000);
    // 400 samples is 50 ms, and 50 ms at 800 Hz gives 40 cycles, so 80 crossings.
    EXPECT_NEAR(Crossings(on, 0, 400), 80, 3);
    s.monitorOff();
    EXPECT_FALSE(s.idle()) << "still falling";
    const auto off = Render(s, 100);
    EXPECT_GT(Peak(off, 0, 8), 0) << "no cut to zero";
    // With 4 ms edges (32 samples), the fall is over well before sample 40.
    EXPECT_EQ(Peak(off, 40, 100), 0);
    EXPECT_TRUE(s.idle());
}
