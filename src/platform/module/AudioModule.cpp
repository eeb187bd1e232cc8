// The sound module: every call into Qt Multimedia and ALSA, behind the interfaces of
// AudioCalls.h.
#include "platform/AudioCalls.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>
#include <alsa/asoundlib.h>
#include <vector>

namespace {
// Only 8 and 16 bits are told apart: any other bits value becomes Int16, while rate and channels
// are copied as given.
QAudioFormat ToQt(const WaveFormat& f) {
    QAudioFormat q;
    q.setSampleRate(f.sampleRate);
    q.setChannelCount(f.channels);
    q.setSampleFormat(f.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return q;
}

QAudioDevice DefaultDevice(SoundWay way) {
    return way == SoundWay::Output ? QMediaDevices::defaultAudioOutput()
                                   : QMediaDevices::defaultAudioInput();
}

// Called through a copy: the stream, and the function with it, may be destroyed from it.
void Report(const std::function<void()>& f) {
    if (!f) return;
    const std::function<void()> call = f;
    call();
}

// Playback stream. The sink pulls from the caller's QIODevice, which the handler captures by
// reference, so the device must outlive the stream. ended_ fires once the source is drained or the
// sink stops.
class Output : public SoundStream {
  public:
    Output(const QAudioDevice& device, const QAudioFormat& format, std::function<void()> ended)
        : sink_(device, format), ended_(std::move(ended)) {}
    ~Output() override {
        // Disconnecting before stop() keeps the resulting StoppedState from reaching ended_ while
        // the object is being destroyed.
        sink_.disconnect();
        sink_.stop();
    }
    bool start(QIODevice& source, int bufferBytes) {
        // A zero or negative size leaves the sink's own buffer size in place.
        if (bufferBytes > 0) sink_.setBufferSize(bufferBytes);
        QObject::connect(
            &sink_, &QAudioSink::stateChanged, &sink_, [this, &source](QAudio::State state) {
                // Idle once the source is drained; Stopped on an error.
                if ((state == QAudio::IdleState && source.atEnd()) || state == QAudio::StoppedState)
                    Report(ended_);
            });
        sink_.start(&source);
        // On failure the handler is cut, so a stream that play() discards never reports ended.
        if (sink_.error() == QAudio::NoError) return true;
        sink_.disconnect();
        return false;
    }
    // Playback has nothing to hand back, so take() is always empty.
    QByteArray take() override { return {}; }

  private:
    QAudioSink sink_;
    std::function<void()> ended_;
};

// Capture stream. ready_ fires whenever the device returned by start() has data, which take()
// drains whole; failed_ fires only when the source stops with an error.
class Input : public SoundStream {
  public:
    Input(const QAudioDevice& device, const QAudioFormat& format, std::function<void()> ready,
          std::function<void()> failed)
        : source_(device, format), ready_(std::move(ready)), failed_(std::move(failed)) {}
    ~Input() override {
        source_.disconnect();
        // The readyRead connection belongs to input_, so it is cut separately. input_ stays null
        // when start() failed.
        if (input_) input_->disconnect(&source_);
        source_.stop();
    }
    bool start() {
        QObject::connect(
            &source_, &QAudioSource::stateChanged, &source_, [this](QAudio::State state) {
                if (state == QAudio::StoppedState && source_.error() != QAudio::NoError)
                    Report(failed_);
            });
        // The device Qt fills is returned here. A null one means capture did not begin, and
        // record() discards the stream.
        input_ = source_.start();
        if (!input_) return false;
        QObject::connect(input_, &QIODevice::readyRead, &source_, [this] { Report(ready_); });
        return true;
    }
    QByteArray take() override { return input_ ? input_->readAll() : QByteArray(); }

  private:
    QAudioSource source_;
    QIODevice* input_ = nullptr;
    std::function<void()> ready_, failed_;
};

// Card numbers can have gaps, so this list maps a position to the real ALSA card number.
// snd_card_next starts from -1 and yields a negative number after the last card.
std::vector<int> CardNumbers() {
    std::vector<int> numbers;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0)
        numbers.push_back(card);
    return numbers;
}

// The capture switch of a card's microphone on ALSA's simple mixer.
class AlsaMixer : public CardMixer {
  public:
    ~AlsaMixer() override { close(); }

    bool open(int index) override {
        close();
        const std::vector<int> numbers = CardNumbers();
        // index is a position in CardNumbers(), the same order cards() lists names, not a card
        // number: with cards 0 and 2, index 1 opens hw:2.
        if (index < 0 || index >= int(numbers.size())) return false;
        return openDevice(QString("hw:%1").arg(numbers[index]).toLatin1());
    }

    bool openDevice(const QByteArray& device) override {
        close();
        if (snd_mixer_open(&mixer_, 0) < 0) {
            // Set back to null on failure so that close() never closes a handle that did not open.
            mixer_ = nullptr;
            return false;
        }
        if (snd_mixer_attach(mixer_, device.constData()) < 0 ||
            snd_mixer_selem_register(mixer_, nullptr, nullptr) < 0 || snd_mixer_load(mixer_) < 0) {
            close();
            return false;
        }
        // The microphone's own capture switch first; a card with one capture switch names it
        // "Capture".
        snd_mixer_elem_t* fallback = nullptr;
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_); e; e = snd_mixer_elem_next(e)) {
            // Only active elements with a capture switch count. The first whose name starts with
            // Mic wins at once; otherwise the first starting with Capture is kept as the fallback.
            if (!snd_mixer_selem_is_active(e) || !snd_mixer_selem_has_capture_switch(e)) continue;
            const QString name = QString::fromLatin1(snd_mixer_selem_get_name(e));
            if (name.startsWith("Mic", Qt::CaseInsensitive)) {
                element_ = e;
                break;
            }
            if (!fallback && name.startsWith("Capture", Qt::CaseInsensitive)) fallback = e;
        }
        if (!element_) element_ = fallback;
        // true means the mixer opened; a card with neither element still succeeds, and hasMute()
        // then reports false.
        return true;
    }

    bool hasMute() const override { return element_ != nullptr; }

    bool setMute(bool on) override {
        // The switch is on while the microphone is heard.
        return element_ && snd_mixer_selem_set_capture_switch_all(element_, on ? 0 : 1) == 0;
    }

    QStringList cards() const override {
        QStringList names;
        for (int card : CardNumbers()) {
            char* name = nullptr;
            // The name returned by snd_card_get_name is freed here; a card without one is listed
            // by its hw: device string.
            if (snd_card_get_name(card, &name) == 0 && name) {
                names << QString::fromLocal8Bit(name);
                free(name);
            } else {
                names << QString("hw:%1").arg(card);
            }
        }
        return names;
    }

  private:
    void close() {
        if (mixer_) snd_mixer_close(mixer_);
        mixer_ = nullptr;
        element_ = nullptr;
    }
    snd_mixer_t* mixer_ = nullptr;
    snd_mixer_elem_t* element_ = nullptr;
};

class Calls : public AudioCalls {
  public:
    bool hasDevice(SoundWay way) const override { return !DefaultDevice(way).isNull(); }

    bool takes(SoundWay way, const WaveFormat& format) const override {
        const QAudioDevice device = DefaultDevice(way);
        return !device.isNull() && device.isFormatSupported(ToQt(format));
    }

    std::unique_ptr<SoundStream> play(QIODevice& source, const WaveFormat& format, int bufferBytes,
                                      std::function<void()> ended) override {
        const QAudioDevice device = DefaultDevice(SoundWay::Output);
        if (device.isNull()) return nullptr;
        auto out = std::make_unique<Output>(device, ToQt(format), std::move(ended));
        if (!out->start(source, bufferBytes)) return nullptr;
        return out;
    }

    std::unique_ptr<SoundStream> record(const WaveFormat& format, std::function<void()> ready,
                                        std::function<void()> failed) override {
        const QAudioDevice device = DefaultDevice(SoundWay::Input);
        if (device.isNull()) return nullptr;
        auto in =
            std::make_unique<Input>(device, ToQt(format), std::move(ready), std::move(failed));
        if (!in->start()) return nullptr;
        return in;
    }

    std::unique_ptr<CardMixer> mixer() override { return std::make_unique<AlsaMixer>(); }
};
} // namespace

// The module's C-linkage entry point. It hands out the one Calls instance only when the caller's
// version equals OstrelogAudioVersion, otherwise null.
extern "C" __attribute__((visibility("default"))) AudioCalls* ostrelog_audio_calls(int version) {
    static Calls calls;
    return version == OstrelogAudioVersion ? &calls : nullptr;
}
