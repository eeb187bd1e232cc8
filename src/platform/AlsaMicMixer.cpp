#include "AlsaMicMixer.h"

#include <alsa/asoundlib.h>
#include <vector>

namespace {
std::vector<int> CardNumbers() {
    std::vector<int> numbers;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0)
        numbers.push_back(card);
    return numbers;
}
} // namespace

AlsaMicMixer::~AlsaMicMixer() {
    close();
}

void AlsaMicMixer::close() {
    if (mixer_) snd_mixer_close(mixer_);
    mixer_ = nullptr;
    element_ = nullptr;
}

QStringList AlsaMicMixer::cards() const {
    QStringList names;
    for (int card : CardNumbers()) {
        char* name = nullptr;
        if (snd_card_get_name(card, &name) == 0 && name) {
            names << QString::fromLocal8Bit(name);
            free(name);
        } else {
            names << QString("hw:%1").arg(card);
        }
    }
    return names;
}

bool AlsaMicMixer::open(int index) {
    close();
    const std::vector<int> numbers = CardNumbers();
    if (index < 0 || index >= int(numbers.size())) return false;
    return openDevice(QString("hw:%1").arg(numbers[index]).toLatin1());
}

bool AlsaMicMixer::openDevice(const QByteArray& device) {
    close();
    if (snd_mixer_open(&mixer_, 0) < 0) {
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
        if (!snd_mixer_selem_is_active(e) || !snd_mixer_selem_has_capture_switch(e)) continue;
        const QString name = QString::fromLatin1(snd_mixer_selem_get_name(e));
        if (name.startsWith("Mic", Qt::CaseInsensitive)) {
            element_ = e;
            break;
        }
        if (!fallback && name.startsWith("Capture", Qt::CaseInsensitive)) fallback = e;
    }
    if (!element_) element_ = fallback;
    return true;
}

bool AlsaMicMixer::setMute(bool on) {
    // The switch is on while the microphone is heard.
    return element_ && snd_mixer_selem_set_capture_switch_all(element_, on ? 0 : 1) == 0;
}
