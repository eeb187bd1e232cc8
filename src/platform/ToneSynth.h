#pragma once
#include <cstdint>
#include <deque>
#include <mutex>

// Sine tones as 16-bit mono samples: queued tones and pauses played one after the other,
// plus a steady tone switched on and off (the keyer's monitor). Every start and end rises
// and falls over a few milliseconds so that the speaker does not click. Tones are added from
// any thread; the sound device pulls the samples.
class ToneSynth {
  public:
    explicit ToneSynth(int sampleRate = 48000, int edgeMs = 4);
    int sampleRate() const { return rate_; }

    void addTone(int hz, int ms);
    void addPause(int ms);
    void monitorOn(int hz);
    void monitorOff();
    // Fills n samples; silence where nothing sounds.
    void render(int16_t* out, int n);
    // Nothing queued and the monitor silent.
    bool idle() const;

  private:
    struct Segment {
        int hz;
        int64_t length;
        int64_t done = 0;
    };
    static constexpr double Amplitude = 0.5 * 32767;
    const int rate_;
    const int edge_; // samples
    mutable std::mutex mutex_;
    std::deque<Segment> queue_;
    double queuePhase_ = 0;
    int monitorHz_ = 0;
    bool monitorWanted_ = false;
    double monitorLevel_ = 0; // 0..1, moves by one edge step per sample
    double monitorPhase_ = 0;
};
