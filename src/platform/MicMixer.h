#pragma once
#include <QString>
#include <QStringList>
#include <memory>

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

// Opens the chosen card at the first mute instead of at once, so that the card named in the
// settings does not load the sound libraries at the program's start. open() cannot know yet
// whether the card is there: it says true, and a missing card then offers no mute.
class DeferredMicMixer : public MicMixer {
  public:
    explicit DeferredMicMixer(std::unique_ptr<MicMixer> mixer) : mixer_(std::move(mixer)) {}
    bool open(int index) override {
        card_ = index;
        return true;
    }
    bool hasMute() const override { return opened().hasMute(); }
    bool setMute(bool on) override { return opened().setMute(on); }
    QStringList cards() const override { return mixer_->cards(); }

  private:
    MicMixer& opened() const {
        if (card_ >= 0) mixer_->open(card_);
        card_ = -1;
        return *mixer_;
    }
    std::unique_ptr<MicMixer> mixer_;
    mutable int card_ = -1;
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
