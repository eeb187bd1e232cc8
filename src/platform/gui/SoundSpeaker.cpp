#include "SoundSpeaker.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

SoundSpeaker::SoundSpeaker() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return;
    QAudioFormat format;
    format.setSampleRate(synth_.sampleRate());
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return;
    sink_ = std::make_unique<QAudioSink>(device, format);
    // Short enough for the monitor to follow the key, long enough to ride out a busy moment.
    sink_->setBufferSize(synth_.sampleRate() * 2 * 60 / 1000);
    source_.open(QIODevice::ReadOnly);
    sink_->start(&source_);
}

SoundSpeaker::~SoundSpeaker() {
    if (sink_) sink_->stop();
}

qint64 SoundSpeaker::Source::readData(char* data, qint64 maxSize) {
    const int samples = int(maxSize / 2);
    synth_.render(reinterpret_cast<int16_t*>(data), samples);
    return qint64(samples) * 2;
}

void SoundSpeaker::tone(int hz, int ms) {
    synth_.addTone(hz, ms);
}

void SoundSpeaker::pause(int ms) {
    synth_.addPause(ms);
}

void SoundSpeaker::toneOn(int hz) {
    synth_.monitorOn(hz);
}

void SoundSpeaker::toneOff() {
    synth_.monitorOff();
}
