#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Wave files on the sound card: play one, record one, stop either. Start and stop are
// reported through the callbacks on the user-interface thread, as the sound server tells them.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // False when the machine has no sound device to play or record with.
    virtual bool available() const = 0;
    // Empty when playing starts; otherwise why not (the file cannot be read, no device).
    virtual QString play(const QString& file) = 0;
    // Records mono, 8 bits, 11025 samples per second; an existing file is overwritten.
    virtual QString record(const QString& file) = 0;
    // Stops the player and the recorder; each that ran reports its stop.
    virtual void stop() = 0;

    std::function<void()> playerStarted, playerStopped, recorderStarted, recorderStopped;
    // Peak of the audio being played or recorded, 0..100.
    std::function<void(int)> levelChanged;

  protected:
    static void call(const std::function<void()>& f) {
        if (f) f();
    }
};

// Test double: notes every call in a journal; start is reported at once, the end of a file
// when the test says so.
class FakeAudioDevice : public AudioDevice {
  public:
    bool available() const override { return hasDevice; }
    QString play(const QString& file) override {
        if (!hasDevice) return "no sound device";
        if (!readable) return "cannot read " + file;
        note("play " + file);
        playing = true;
        call(playerStarted);
        return {};
    }
    QString record(const QString& file) override {
        if (!hasDevice) return "no sound device";
        note("record " + file);
        recording = true;
        call(recorderStarted);
        return {};
    }
    void stop() override {
        note("stop");
        if (playing) endOfFile();
        if (recording) {
            recording = false;
            call(recorderStopped);
        }
    }
    void endOfFile() {
        playing = false;
        call(playerStopped);
    }
    void note(const QString& what) {
        if (journal) *journal << what;
    }

    bool hasDevice = true;
    bool readable = true;
    bool playing = false;
    bool recording = false;
    QStringList* journal = nullptr;
};
