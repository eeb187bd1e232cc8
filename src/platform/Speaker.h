#pragma once
#include <mutex>
#include <vector>

// Tones: the short beeps of warnings and dupes, and the keyer's monitor.
class Speaker {
  public:
    virtual ~Speaker() = default;
    virtual void tone(int hz, int ms) = 0;
    // Silence between tones of a pattern.
    virtual void pause(int ms) = 0;
    // A steady tone until toneOff: the keyer's monitor, switched from the keyer's thread.
    virtual void toneOn(int /*hz*/) {}
    virtual void toneOff() {}
};

class SilentSpeaker : public Speaker {
  public:
    void tone(int, int) override {}
    void pause(int) override {}
};

// Test double: keeps every tone; a pause is kept as a tone of 0 Hz.
class RecordingSpeaker : public Speaker {
  public:
    struct Tone {
        int hz;
        int ms;
        bool operator==(const Tone&) const = default;
    };
    void tone(int hz, int ms) override { tones.push_back({hz, ms}); }
    void pause(int ms) override { tones.push_back({0, ms}); }
    // Monitor switches: the frequency for on, 0 for off.
    void toneOn(int hz) override {
        std::lock_guard lock(mutex_);
        monitor.push_back(hz);
    }
    void toneOff() override {
        std::lock_guard lock(mutex_);
        monitor.push_back(0);
    }
    std::vector<Tone> tones;
    std::vector<int> monitor;

  private:
    std::mutex mutex_;
};
