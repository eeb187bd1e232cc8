#pragma once
#include "platform/MicMixer.h"

#include <QByteArray>
#include <memory>

class CardMixer;

// The capture switch of a card's microphone on ALSA's simple mixer, through the sound module,
// which is loaded at the first call. Without the module there are no cards and no mute.
class AlsaMicMixer : public MicMixer {
  public:
    AlsaMicMixer();
    ~AlsaMicMixer() override;
    AlsaMicMixer(const AlsaMicMixer&) = delete;
    AlsaMicMixer& operator=(const AlsaMicMixer&) = delete;

    bool open(int index) override;
    // The mixer of an ALSA control device by name ("hw:0", "pulse").
    bool openDevice(const QByteArray& name);
    bool hasMute() const override;
    bool setMute(bool on) override;
    QStringList cards() const override;

  private:
    CardMixer* mixer() const;
    mutable std::unique_ptr<CardMixer> mixer_;
    mutable bool loaded_ = false;
};
