#include "SSBKeyerUnit.h"

#include "KeyerStatusUnit.h"
#include "platform/AudioDevice.h"
#include "platform/MicMixer.h"
#include "settings/Options.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QTimer>

TSSBKeyer::TSSBKeyer(TKeyerControl& control, AudioDevice& audio, MicMixer& mixer)
    : control_(control), audio_(audio), mixer_(mixer) {
    T_KeyerStatus* status = control.status();
    audio.playerStarted = [this] { playerStarted(); };
    audio.playerStopped = [this] { playerStopped(); };
    audio.recorderStarted = [this] { recorderStarted(); };
    audio.recorderStopped = [this] { control_.SetPTT(false); };
    audio.levelChanged = [status](int level) { status->MMLevel1->setValue(level); };
    connect(status->MMMixerCheckBox1, &QCheckBox::toggled, this,
            [this](bool on) { mixer_.setMute(on); });
    control.setVoiceKeyer(this);
}

TSSBKeyer::~TSSBKeyer() {
    control_.setVoiceKeyer(nullptr);
    audio_.playerStarted = audio_.playerStopped = nullptr;
    audio_.recorderStarted = audio_.recorderStopped = nullptr;
    audio_.levelChanged = nullptr;
}

void TSSBKeyer::applyOptions(const Options& options) {
    AutoMute = options.autoMute;
    if (options.soundDevice == card_ || options.soundDevice < 0) return;
    card_ = options.soundDevice;
    mixer_.open(card_);
}

// Said once: the operator knows after the first message, and CW and logging go on.
bool TSSBKeyer::hasDevice() {
    if (audio_.available()) return true;
    if (!toldNoDevice_)
        control_.showStatus("No sound device: voice messages cannot be played or recorded");
    toldNoDevice_ = true;
    return false;
}

void TSSBKeyer::PlayVoice(const QString& file) {
    if (!QFileInfo::exists(file) || !hasDevice()) return;
    stoppedByUser_ = false;
    // A file that cannot be played never starts the player, so PTT stays off.
    const QString error = audio_.play(file);
    if (!error.isEmpty()) control_.showStatus(error);
}

void TSSBKeyer::RecordVoice(const QString& file) {
    if (!hasDevice()) return;
    if (AutoMute) SetMicMute(false);
    const QString error = audio_.record(file);
    if (!error.isEmpty()) control_.showStatus(error);
}

void TSSBKeyer::StopVoice() {
    audio_.stop();
    if (AutoMute) SetMicMute(false);
}

void TSSBKeyer::StopVoiceByUser() {
    stoppedByUser_ = true;
    StopVoice();
}

void TSSBKeyer::SetMicMute(bool on) {
    if (!mixer_.hasMute()) return;
    // A mixer that refuses leaves the microphone as it was.
    if (!mixer_.setMute(on)) return;
    QCheckBox* box = control_.status()->MMMixerCheckBox1;
    const QSignalBlocker block(box);
    box->setChecked(on);
}

void TSSBKeyer::playerStarted() {
    if (AutoMute) SetMicMute(true);
    QCoreApplication::processEvents();
    // Waits the PTT delay: the message's first moment plays while the transmitter switches.
    control_.SetPTT(true);
}

void TSSBKeyer::playerStopped() {
    T_KeyerStatus* status = control_.status();
    const bool repeat = status->repeating();
    const int pause = status->repeatPause();
    if (!stoppedByUser_) {
        // Without a pause the transmitter stays on and the microphone muted between calls,
        // but only for the message that comes round again: after any other nothing would
        // ever drop PTT.
        if (repeat && pause == 0 && status->lastSent == status->repeatable) {
            status->RepeatTimer->start();
            return;
        }
        if (repeat && pause > 0)
            status->RepeatTimer->start();
        else
            status->RepeatTimer->stop();
    }
    control_.SetPTT(false);
    if (AutoMute) SetMicMute(false);
}

void TSSBKeyer::recorderStarted() {
    if (AutoMute) SetMicMute(false);
    QCoreApplication::processEvents();
    control_.SetPTT(true);
}
