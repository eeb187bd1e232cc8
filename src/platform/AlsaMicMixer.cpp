/*
 * Passes each mixer call on to the sound module's card mixer, which mixer() fetches on first use;
 * without the module every call returns false and there are no cards.
 */
#include "AlsaMicMixer.h"

#include "AudioCalls.h"

AlsaMicMixer::AlsaMicMixer() = default;
AlsaMicMixer::~AlsaMicMixer() = default;

CardMixer* AlsaMicMixer::mixer() const {
    // loaded_ is set before the lookup, so a failed load is not tried again on later calls.
    if (!loaded_) {
        loaded_ = true;
        if (AudioCalls* audio = LoadedAudioCalls()) mixer_ = audio->mixer();
    }
    return mixer_.get();
}

bool AlsaMicMixer::open(int index) {
    return mixer() && mixer_->open(index);
}

bool AlsaMicMixer::openDevice(const QByteArray& name) {
    return mixer() && mixer_->openDevice(name);
}

bool AlsaMicMixer::hasMute() const {
    return mixer() && mixer_->hasMute();
}

bool AlsaMicMixer::setMute(bool on) {
    return mixer() && mixer_->setMute(on);
}

QStringList AlsaMicMixer::cards() const {
    return mixer() ? mixer_->cards() : QStringList();
}
