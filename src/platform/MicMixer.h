#pragma once
#include <QString>
#include <QStringList>

// The microphone's mute switch on the sound card's mixer, so that a played message does not
// carry the room along.
class MicMixer {
  public:
    virtual ~MicMixer() = default;
    // The mixer of the index-th card of cards(); false when there is none.
    virtual bool open(int index) = 0;
    // True when the open card offers a microphone mute.
    virtual bool hasMute() const = 0;
    // False when the mixer refused or offers no mute; the microphone is then unchanged.
    virtual bool setMute(bool on) = 0;
    virtual QStringList cards() const = 0;
};

// Test double: keeps the switch and notes every change in a journal.
class RecordingMicMixer : public MicMixer {
  public:
    bool open(int index) override {
        opened = index;
        return true;
    }
    bool hasMute() const override { return offersMute; }
    bool setMute(bool on) override {
        if (!offersMute) return false;
        muted = on;
        if (journal) *journal << (on ? "mute" : "unmute");
        return true;
    }
    QStringList cards() const override { return {"Test card"}; }

    bool offersMute = true;
    bool muted = false;
    int opened = -1;
    QStringList* journal = nullptr;
};
