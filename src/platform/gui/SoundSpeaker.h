#pragma once
#include "platform/Speaker.h"
#include "platform/ToneSynth.h"

#include <QIODevice>
#include <memory>

class QAudioSink;

// Tones on the sound card through Qt Multimedia. Without a sound device it stays silent and
// says nothing. Tones return at once and play in turn; the keyer's monitor may be switched
// from its own thread.
class SoundSpeaker : public Speaker {
  public:
    SoundSpeaker();
    ~SoundSpeaker() override;
    void tone(int hz, int ms) override;
    void pause(int ms) override;
    void toneOn(int hz) override;
    void toneOff() override;
    bool hasDevice() const { return sink_ != nullptr; }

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
    ToneSynth synth_;
    Source source_{synth_};
    std::unique_ptr<QAudioSink> sink_;
};
