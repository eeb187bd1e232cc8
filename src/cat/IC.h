#pragma once
#include "Station.h"

#include "CatCodec.h"

// One Icom radio: everything the CI-V family code needs to know about it.
struct CivModel {
    const char* name;
    std::uint8_t address;       // the radio's CI-V address
    int freqBytes;              // BCD bytes of a frequency field (two digits each)
    std::uint8_t baudIndex = 4; // default baud rate (1200), index into BaudRateNames()
    std::uint16_t baudSet;      // baud rates offered, bit i for index i
    std::uint8_t stopBits = 0;  // one
    std::uint8_t parity = 0;    // none
    unsigned firstPollMs = 400; // until the radio first reports its mode
    unsigned slowPollMs = 5000; // from then on; its own change reports keep the display current
};

extern const CivModel Ic275;
extern const CivModel Ic735;

// The CI-V driver: frames out, frames in, polling frequency and mode alternately.
class TIC : public TStation {
  public:
    static constexpr std::uint8_t ControllerAddress = 0xE0;

    explicit TIC(const CivModel& model, Clock* clock = nullptr);
    QString name() const override { return model_.name; }
    bool DrivesRadio() const override { return true; }
    const CivModel& model() const { return model_; }

    void ReceiveData(const QByteArray& bytes) override;
    QByteArray BuildSetFrequency(double kHz) override;
    QByteArray BuildSetMode(int code) override;
    QByteArray BuildPoll() override;
    QString CannotTune(double kHz) const override;

  private:
    QByteArray frame(std::uint8_t command, const QByteArray& data) const;

    const CivModel& model_;
    QByteArray header_;
    bool pollToggle_ = false;
    CivFrameSplitter splitter_;
};

class TIC_275 : public TIC {
  public:
    explicit TIC_275(Clock* clock = nullptr) : TIC(Ic275, clock) {}
};

class TIC_735 : public TIC {
  public:
    explicit TIC_735(Clock* clock = nullptr) : TIC(Ic735, clock) {}
};
