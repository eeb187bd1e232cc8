/*
 * Plays and records voice-message wave files through the loaded AudioCalls module. play parses the
 * whole file into a Samples device that the sink pulls from. record writes a header with a size of
 * zero, appends each chunk the source hands over, then rewrites the header with the final size.
 * Both feed peak_, which the meter timer hands to levelChanged and clears. The meter stops only
 * once neither a sink nor a source is left.
 */
#include "QtAudioDevice.h"

#include "platform/AudioCalls.h"

namespace {
// Recordings are always 8-bit mono at 11025 Hz.
const WaveFormat RecordFormat{11025, 1, 8};
} // namespace

QtAudioDevice::QtAudioDevice() {
    // The level meter follows the sound about twenty times a second.
    meter_.setInterval(50);
    connect(&meter_, &QTimer::timeout, this, [this] {
        // Clearing the peak on each tick makes every reading the peak of the last 50 ms only.
        if (levelChanged) levelChanged(peak_.exchange(0));
    });
}

QtAudioDevice::~QtAudioDevice() {
    // The callbacks are cleared first, so the stop below reports nothing to an owner being torn
    // down.
    levelChanged = nullptr;
    playerStopped = recorderStopped = nullptr;
    stop();
}

bool QtAudioDevice::available() const {
    const AudioCalls* audio = LoadedAudioCalls();
    return audio && (audio->hasDevice(SoundWay::Output) || audio->hasDevice(SoundWay::Input));
}

qint64 QtAudioDevice::Samples::readData(char* out, qint64 maxSize) {
    const qint64 n = std::min<qint64>(maxSize, data_.samples.size() - at_);
    // Zero once every sample has been read, which with atEnd marks the end of the file.
    if (n <= 0) return 0;
    memcpy(out, data_.samples.constData() + at_, size_t(n));
    at_ += n;
    const int peak = WavePeak(data_.format, out, n);
    int seen = peak_.load();
    // Raises the shared peak only when this read is louder; compare_exchange_weak retries when
    // another update came in between.
    while (peak > seen && !peak_.compare_exchange_weak(seen, peak)) {
    }
    return n;
}

QString QtAudioDevice::play(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return "Cannot read the voice message " + file;
    std::optional<WaveData> wave = ParseWave(in.readAll());
    if (!wave) return file + " is not a wave file that can be played";
    AudioCalls* audio = LoadedAudioCalls();
    if (!audio || !audio->hasDevice(SoundWay::Output)) return "No sound device to play " + file;
    if (!audio->takes(SoundWay::Output, wave->format))
        return "The sound device cannot play " + file;
    // A playback still running is finished first, which also reports playerStopped.
    if (sink_) finishPlaying();

    const WaveFormat format = wave->format;
    samples_ = std::make_unique<Samples>(std::move(*wave), peak_);
    samples_->open(QIODevice::ReadOnly);
    // The sink calls finishPlaying when it is done, and that releases it and the samples.
    sink_ = audio->play(*samples_, format, 0, [this] { finishPlaying(); });
    if (!sink_) {
        samples_.reset();
        return "The sound device cannot play " + file;
    }
    meter_.start();
    call(playerStarted);
    return {};
}

void QtAudioDevice::finishPlaying() {
    if (!sink_) return;
    sink_.reset();
    samples_.reset();
    if (!source_) {
        meter_.stop();
        if (levelChanged) levelChanged(0);
    }
    call(playerStopped);
}

QString QtAudioDevice::record(const QString& file) {
    AudioCalls* audio = LoadedAudioCalls();
    if (!audio || !audio->hasDevice(SoundWay::Input)) return "No sound device to record " + file;
    if (!audio->takes(SoundWay::Input, RecordFormat))
        return "The sound device cannot record 8-bit mono 11025 Hz";
    if (source_) finishRecording();
    recording_.setFileName(file);
    if (!recording_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "Cannot write the voice message " + file;
    // A header with a size of zero goes first; finishRecording rewrites it once the size is known.
    recording_.write(WaveHeader(RecordFormat, 0));
    recorded_ = 0;
    source_ = audio->record(
        RecordFormat, [this] { takeRecorded(); }, [this] { finishRecording(); });
    if (!source_) {
        recording_.close();
        return "The sound device cannot record " + file;
    }
    meter_.start();
    call(recorderStarted);
    return {};
}

void QtAudioDevice::takeRecorded() {
    if (!source_) return;
    const QByteArray chunk = source_->take();
    if (chunk.isEmpty()) return;
    recording_.write(chunk);
    recorded_ += quint32(chunk.size());
    const int peak = WavePeak(RecordFormat, chunk.constData(), chunk.size());
    if (peak > peak_) peak_ = peak;
}

void QtAudioDevice::finishRecording() {
    if (!source_) return;
    // Chunks still waiting at the source are written before it is released.
    takeRecorded();
    source_.reset();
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
