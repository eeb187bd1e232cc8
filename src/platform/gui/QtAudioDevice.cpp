#include "QtAudioDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>

namespace {
const WaveFormat RecordFormat{11025, 1, 8};

QAudioFormat ToQt(const WaveFormat& f) {
    QAudioFormat q;
    q.setSampleRate(f.sampleRate);
    q.setChannelCount(f.channels);
    q.setSampleFormat(f.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return q;
}
} // namespace

QtAudioDevice::QtAudioDevice() {
    // The level meter follows the sound about twenty times a second.
    meter_.setInterval(50);
    connect(&meter_, &QTimer::timeout, this, [this] {
        if (levelChanged) levelChanged(peak_.exchange(0));
    });
}

QtAudioDevice::~QtAudioDevice() {
    levelChanged = nullptr;
    playerStopped = recorderStopped = nullptr;
    stop();
}

bool QtAudioDevice::available() const {
    return !QMediaDevices::defaultAudioOutput().isNull() ||
           !QMediaDevices::defaultAudioInput().isNull();
}

qint64 QtAudioDevice::Samples::readData(char* out, qint64 maxSize) {
    const qint64 n = std::min<qint64>(maxSize, data_.samples.size() - at_);
    if (n <= 0) return 0;
    memcpy(out, data_.samples.constData() + at_, size_t(n));
    at_ += n;
    const int peak = WavePeak(data_.format, out, n);
    int seen = peak_.load();
    while (peak > seen && !peak_.compare_exchange_weak(seen, peak)) {
    }
    return n;
}

QString QtAudioDevice::play(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return "Cannot read the voice message " + file;
    std::optional<WaveData> wave = ParseWave(in.readAll());
    if (!wave) return file + " is not a wave file that can be played";
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return "No sound device to play " + file;
    const QAudioFormat format = ToQt(wave->format);
    if (!device.isFormatSupported(format)) return "The sound device cannot play " + file;
    if (sink_) finishPlaying();

    samples_ = std::make_unique<Samples>(std::move(*wave), peak_);
    samples_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format);
    connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // Idle once the file's samples are all handed over; Stopped on an error.
        if (state == QAudio::IdleState && samples_ && samples_->atEnd()) finishPlaying();
        if (state == QAudio::StoppedState) finishPlaying();
    });
    sink_->start(samples_.get());
    if (sink_->error() != QAudio::NoError) {
        sink_.reset();
        samples_.reset();
        return "The sound device cannot play " + file;
    }
    meter_.start();
    call(playerStarted);
    return {};
}

void QtAudioDevice::finishPlaying() {
    if (!sink_) return;
    // Taken out first: stopping the sink reports its state again.
    std::unique_ptr<QAudioSink> sink = std::move(sink_);
    sink->disconnect(this);
    sink->stop();
    samples_.reset();
    if (!source_) {
        meter_.stop();
        if (levelChanged) levelChanged(0);
    }
    call(playerStopped);
}

QString QtAudioDevice::record(const QString& file) {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) return "No sound device to record " + file;
    const QAudioFormat format = ToQt(RecordFormat);
    if (!device.isFormatSupported(format))
        return "The sound device cannot record 8-bit mono 11025 Hz";
    if (source_) finishRecording();
    recording_.setFileName(file);
    if (!recording_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "Cannot write the voice message " + file;
    recording_.write(WaveHeader(RecordFormat, 0));
    recorded_ = 0;
    source_ = std::make_unique<QAudioSource>(device, format);
    connect(source_.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && source_ && source_->error() != QAudio::NoError)
            finishRecording();
    });
    input_ = source_->start();
    if (!input_) {
        source_.reset();
        recording_.close();
        return "The sound device cannot record " + file;
    }
    connect(input_, &QIODevice::readyRead, this, &QtAudioDevice::takeRecorded);
    meter_.start();
    call(recorderStarted);
    return {};
}

void QtAudioDevice::takeRecorded() {
    if (!input_) return;
    const QByteArray chunk = input_->readAll();
    if (chunk.isEmpty()) return;
    recording_.write(chunk);
    recorded_ += quint32(chunk.size());
    const int peak = WavePeak(RecordFormat, chunk.constData(), chunk.size());
    if (peak > peak_) peak_ = peak;
}

void QtAudioDevice::finishRecording() {
    if (!source_) return;
    std::unique_ptr<QAudioSource> source = std::move(source_);
    source->disconnect(this);
    if (input_) input_->disconnect(this);
    takeRecorded();
    source->stop();
    input_ = nullptr;
    // The sizes in the header are known only now.
    recording_.seek(0);
    recording_.write(WaveHeader(RecordFormat, recorded_));
    recording_.close();
    if (!sink_) {
        meter_.stop();
        if (levelChanged) levelChanged(0);
    }
    call(recorderStopped);
}

void QtAudioDevice::stop() {
    finishPlaying();
    finishRecording();
}
