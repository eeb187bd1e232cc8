#pragma once
#include "platform/AudioDevice.h"
#include "platform/WaveFile.h"

#include <QFile>
#include <QIODevice>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>

class SoundStream;

// Wave files on the default output and input through the sound module, loaded at the first
// use: the player pulls the file's samples from memory, the recorder writes what the sound
// server pushes. Without the module there is no sound device.
class QtAudioDevice : public QObject, public AudioDevice {
    Q_OBJECT
  public:
    QtAudioDevice();
    ~QtAudioDevice() override;
    bool available() const override;
    QString play(const QString& file) override;
    QString record(const QString& file) override;
    void stop() override;

  private:
    // The samples of the file being played; the sink reads them and leaves their peak.
    class Samples : public QIODevice {
      public:
        Samples(WaveData data, std::atomic<int>& peak) : data_(std::move(data)), peak_(peak) {}
        qint64 readData(char* out, qint64 maxSize) override;
        qint64 writeData(const char*, qint64) override { return -1; }
        qint64 bytesAvailable() const override {
            return data_.samples.size() - at_ + QIODevice::bytesAvailable();
        }
        bool atEnd() const override { return at_ >= data_.samples.size(); }

      private:
        WaveData data_;
        qint64 at_ = 0;
        std::atomic<int>& peak_;
    };
    void finishPlaying();
    void finishRecording();
    void takeRecorded();

    std::unique_ptr<Samples> samples_;
    std::unique_ptr<SoundStream> sink_;
    std::unique_ptr<SoundStream> source_;
    QFile recording_;
    quint32 recorded_ = 0;
    std::atomic<int> peak_{0};
    QTimer meter_;
};
