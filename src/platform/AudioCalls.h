#pragma once
#include "platform/MicMixer.h"
#include "platform/WaveFile.h"

#include <QByteArray>
#include <functional>
#include <memory>

class QIODevice;

// What the sound module (ostrelog-audio.so) offers: Qt Multimedia's streams and ALSA's mixer,
// the one piece of the program linked to them. The program opens it the first time a sound is
// played or recorded or the mixer is used, so that a run without sound never maps the sound
// libraries. Only interfaces cross: the module holds nothing of the program's own.

enum class SoundWay { Output, Input };

// A stream running on the default output or input; destroying it stops it.
class SoundStream {
  public:
    virtual ~SoundStream() = default;
    // An input's samples that came since the last call; nothing for an output.
    virtual QByteArray take() = 0;
};

// A card's mixer, also opened by ALSA control device name ("hw:0", "pulse").
class CardMixer : public MicMixer {
  public:
    virtual bool openDevice(const QByteArray& name) = 0;
};

class AudioCalls {
  public:
    virtual bool hasDevice(SoundWay way) const = 0;
    virtual bool takes(SoundWay way, const WaveFormat& format) const = 0;
    // Pulls `source` in `format` on the default output, with a buffer of `bufferBytes` (0: the
    // sound server's choice). `ended` is called on the caller's thread once the source is
    // drained or the stream stopped on an error; the stream may be destroyed from it. Null
    // when the stream cannot start.
    virtual std::unique_ptr<SoundStream> play(QIODevice& source, const WaveFormat& format,
                                              int bufferBytes, std::function<void()> ended) = 0;
    // Records `format` from the default input: `ready` when samples wait to be taken, `failed`
    // when the stream stopped on an error (the stream may be destroyed from either).
    virtual std::unique_ptr<SoundStream>
    record(const WaveFormat& format, std::function<void()> ready, std::function<void()> failed) = 0;
    virtual std::unique_ptr<CardMixer> mixer() = 0;

  protected:
    ~AudioCalls() = default;
};

extern "C" {
// The module's one entry: null when the module was built for another version of this table.
AudioCalls* ostrelog_audio_calls(int version);
}

// Raised whenever the interfaces above change, so that a stale module is refused.
constexpr int OstrelogAudioVersion = 1;
constexpr const char* OstrelogAudioEntry = "ostrelog_audio_calls";
constexpr const char* OstrelogAudioModule = "ostrelog-audio.so";

// The module, opened at the first call and kept for the run; null when it cannot be loaded,
// and sound then stays silent.
AudioCalls* LoadedAudioCalls();
