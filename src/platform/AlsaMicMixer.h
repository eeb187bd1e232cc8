#pragma once
#include "platform/MicMixer.h"

struct _snd_mixer;
struct _snd_mixer_elem;

// The capture switch of a card's microphone on ALSA's simple mixer.
class AlsaMicMixer : public MicMixer {
  public:
    AlsaMicMixer() = default;
    ~AlsaMicMixer() override;
    AlsaMicMixer(const AlsaMicMixer&) = delete;
    AlsaMicMixer& operator=(const AlsaMicMixer&) = delete;

    bool open(int index) override;
    // The mixer of an ALSA control device by name ("hw:0", "pulse").
    bool openDevice(const QByteArray& name);
    bool hasMute() const override { return element_ != nullptr; }
    bool setMute(bool on) override;
    QStringList cards() const override;

  private:
    void close();
    _snd_mixer* mixer_ = nullptr;
    _snd_mixer_elem* element_ = nullptr;
};
