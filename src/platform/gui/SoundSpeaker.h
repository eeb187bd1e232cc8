#pragma once
#include "platform/Speaker.h"
#include "platform/ToneSynth.h"

#include <QIODevice>
#include <QObject>
#include <atomic>
#include <memory>

class SoundStream;

// Tones on the sound card. The sound libraries are loaded and the stream opened at the first
// tone, so a run without sound never maps them; that tone may come late by the load time.
// Without a sound device it stays silent and says nothing. Tones return at once and play in
// turn; the keyer's monitor may be switched from its own thread.
class SoundSpeaker : public Speaker {
  public:
    SoundSpeaker();
    ~SoundSpeaker() override;
    void tone(int hz, int ms) override;
    void pause(int ms) override;
    void toneOn(int hz) override;
    void toneOff() override;
    // True when tones reach a sound device; the first call opens it. On the speaker's thread.
    bool hasDevice();

  private:
    class Source : public QIODevice {
      public:
        explicit Source(ToneSynth& synth) : synth_(synth) {}
        qint64 readData(char* data, qint64 maxSize) override;
        qint64 writeData(const char*, qint64) override { return -1; }
        qint64 bytesAvailable() const override { return 1 << 20; }
        bool isSequential() const override { return true; }

      private:
        ToneSynth& synth_;
    };
    // From any thread: the stream opens on the speaker's own thread.
    void wanted();
    void open();

    ToneSynth synth_;
    Source source_{synth_};
    std::unique_ptr<SoundStream> stream_;
    std::atomic<bool> wanted_{false};
    bool opened_ = false;
    // Lives on the thread that made the speaker; a stream opened from the keyer's thread is
    // opened through it.
    QObject home_;
};
