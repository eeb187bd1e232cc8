#include "SoundSpeaker.h"

#include "platform/AudioCalls.h"

SoundSpeaker::SoundSpeaker() {
    source_.open(QIODevice::ReadOnly);
}

SoundSpeaker::~SoundSpeaker() = default;

qint64 SoundSpeaker::Source::readData(char* data, qint64 maxSize) {
    const int samples = int(maxSize / 2);
    synth_.render(reinterpret_cast<int16_t*>(data), samples);
    return qint64(samples) * 2;
}

bool SoundSpeaker::hasDevice() {
    wanted_ = true;
    open();
    return stream_ != nullptr;
}

void SoundSpeaker::wanted() {
    if (wanted_.exchange(true)) return;
    // At once on the speaker's thread; queued to it from the keyer's.
    QMetaObject::invokeMethod(&home_, [this] { open(); });
}

void SoundSpeaker::open() {
    if (opened_) return;
    opened_ = true;
    AudioCalls* audio = LoadedAudioCalls();
    const WaveFormat format{synth_.sampleRate(), 1, 16};
    if (!audio || !audio->takes(SoundWay::Output, format)) return;
    // Short enough for the monitor to follow the key, long enough to ride out a busy moment.
    stream_ = audio->play(source_, format, synth_.sampleRate() * 2 * 60 / 1000, {});
}

void SoundSpeaker::tone(int hz, int ms) {
    synth_.addTone(hz, ms);
    wanted();
}

void SoundSpeaker::pause(int ms) {
    synth_.addPause(ms);
}

void SoundSpeaker::toneOn(int hz) {
    synth_.monitorOn(hz);
    wanted();
}

void SoundSpeaker::toneOff() {
    synth_.monitorOff();
}
