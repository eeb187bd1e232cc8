/*
 * Turns queued tones and the monitor tone into 16-bit samples under one lock, so that callers on
 * any thread and the sound device pulling through render share the same state. Queued segments
 * play front to back with raised-cosine edges, while the monitor level ramps sample by sample
 * toward on or off. Both sources are added, clipped to -1..1 and scaled to half of full scale.
 */
#include "ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// A raised-cosine edge: smooth at both ends of the rise.
double Shape(double x) {
    const double s = std::sin(std::numbers::pi / 2 * std::clamp(x, 0.0, 1.0));
    return s * s;
}
} // namespace

// The edge is at least one sample: at 48000 Hz and 4 ms it is 48000 * 4 / 1000 = 192 samples.
ToneSynth::ToneSynth(int sampleRate, int edgeMs)
    : rate_(sampleRate), edge_(std::max(1, sampleRate * edgeMs / 1000)) {}

void ToneSynth::addTone(int hz, int ms) {
    if (ms <= 0) return;
    std::lock_guard lock(mutex_);
    // Length in samples, computed in 64 bits: 100 ms at 48000 Hz gives 4800. A negative frequency
    // becomes 0 and plays as a pause.
    queue_.push_back({std::max(hz, 0), int64_t(ms) * rate_ / 1000});
}

void ToneSynth::addPause(int ms) {
    addTone(0, ms);
}

void ToneSynth::monitorOn(int hz) {
    std::lock_guard lock(mutex_);
    monitorHz_ = hz;
    monitorWanted_ = hz > 0;
}

void ToneSynth::monitorOff() {
    std::lock_guard lock(mutex_);
    monitorWanted_ = false;
}

bool ToneSynth::idle() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !monitorWanted_ && monitorLevel_ == 0;
}

void ToneSynth::render(int16_t* out, int n) {
    std::lock_guard lock(mutex_);
    const double twoPi = 2 * std::numbers::pi;
    for (int i = 0; i < n; ++i) {
        double v = 0;
        if (!queue_.empty()) {
            Segment& s = queue_.front();
            if (s.hz > 0) {
                // The edge is capped at half the segment so that rise and fall do not overlap: a 2
                // ms tone of 96 samples gets a 48-sample edge.
                const int64_t edge = std::min<int64_t>(edge_, s.length / 2);
                const double env =
                    edge > 0 ? Shape(std::min(double(s.done), double(s.length - s.done)) / edge)
                             : 1.0;
                v += env * std::sin(queuePhase_);
                queuePhase_ = std::fmod(queuePhase_ + twoPi * s.hz / rate_, twoPi);
            }
            if (++s.done >= s.length) {
                queue_.pop_front();
                // The next tone starts its sine at phase zero.
                queuePhase_ = 0;
            }
        }
        // The monitor goes from silent to full, or back, in one edge of samples.
        const double step = 1.0 / edge_;
        monitorLevel_ = monitorWanted_ ? std::min(1.0, monitorLevel_ + step)
                                       : std::max(0.0, monitorLevel_ - step);
        if (monitorLevel_ > 0) {
            v += Shape(monitorLevel_) * std::sin(monitorPhase_);
            monitorPhase_ = std::fmod(monitorPhase_ + twoPi * monitorHz_ / rate_, twoPi);
        } else {
            monitorPhase_ = 0;
        }
        out[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * Amplitude));
    }
}
