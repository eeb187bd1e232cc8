#pragma once
#include "KeyerControl.h"

class AudioDevice;
class MicMixer;
struct Options;

// The voice keyer: plays and records the voice messages of the function keys, keys PTT
// around them through the CW keyer and mutes the microphone while a message plays.
class TSSBKeyer : public QObject, public TVoiceKeyerHook {
    Q_OBJECT
  public:
    // Installs itself on the control; the devices must outlive it.
    TSSBKeyer(TKeyerControl& control, AudioDevice& audio, MicMixer& mixer);
    ~TSSBKeyer() override;

    // The options' auto mute and sound card; a newly chosen card's mixer opens.
    void applyOptions(const Options& options);

    void PlayVoice(const QString& file) override;
    void RecordVoice(const QString& file) override;
    void StopVoice();
    void StopVoiceByUser() override;
    void SetMicMute(bool on);

    bool stoppedByUser() const { return stoppedByUser_; }
    bool AutoMute = true;

  private:
    void playerStarted();
    void playerStopped();
    void recorderStarted();
    bool hasDevice();

    TKeyerControl& control_;
    AudioDevice& audio_;
    MicMixer& mixer_;
    bool stoppedByUser_ = false;
    bool toldNoDevice_ = false;
    int card_ = -1;
};
