#pragma once
#include "Station.h"

#include "CatCodec.h"

#include <optional>
#include <span>

// Which flag bits say that VFO A is in use, and so which VFO record of a status reply to read.
enum class YaesuVfoRule : std::uint8_t {
    None,     // one record, no VFO choice
    Ft920,    // VFO A unless bit 0x01 or 0x10 of the first flag byte is set
    Ft1000Mp, // VFO A unless bit 0x01 of the first flag byte is set
};

// How the frequency of a status record is written.
enum class YaesuFreqField : std::uint8_t {
    Bcd10Hz,     // bytes 0..3, BCD, most significant pair first, 10 Hz units
    BinaryHz,    // bytes 1..4, binary, most significant first, Hz
    Binary16ths, // bytes 1..4, binary, top four bits of byte 1 cleared, 1/16 of 10 Hz
};

struct YaesuModeByte {
    std::uint8_t byte;
    int code;
};

// One Yaesu radio as a table row: the family code never asks which model it talks to.
struct YaesuModel {
    const char* name;
    std::uint8_t baudIndex = 6; // 4800, index into TStation::BaudRateNames()
    std::uint16_t baudSet;
    std::uint8_t stopBits = 2;
    std::uint8_t parity = 0;
    unsigned pollMs = 500;
    QByteArrayView poll;        // written in one go
    QByteArrayView prefix = {}; // written before every set command (CAT on), may be empty
    bool pollClearsBuffer = false;
    // Set frequency: four BCD bytes of 10 Hz units, then the opcode (VFO A, else VFO B).
    ByteOrder freqOrder;
    std::uint8_t setFreqOpcodeA;
    std::uint8_t setFreqOpcodeB;
    // Set mode: the mode byte at this offset of the five bytes, then the opcode.
    int setModeOffset;
    std::uint8_t setModeOpcode;
    std::uint8_t vfoBModeFlag = 0; // added to the mode byte when VFO A is not in use
    std::span<const YaesuModeByte> modesSent;
    bool unknownModeSendsDefault = true; // a code not in the table sends byte 0; else nothing
    // Status reply.
    int replyLength;
    YaesuVfoRule vfoRule = YaesuVfoRule::None;
    int flagBytes = 0; // before the VFO records
    int vfoRecord;     // length of one VFO record
    YaesuFreqField freqField;
    int modeOffset; // of the mode byte in the record
    std::uint8_t modeMask;
    std::span<const YaesuModeByte> modesReceived;
};

extern const YaesuModel Ft817;
extern const YaesuModel Ft847;
extern const YaesuModel Ft920;
extern const YaesuModel Ft1000Mp;

// What a complete status reply says.
struct YaesuReport {
    double kHz = 0;
    int mode = 0;
    bool vfoA = true;
};
// Nothing unless the reply has exactly the model's length.
std::optional<YaesuReport> DecodeYaesu(const YaesuModel& model, const QByteArray& reply);

// The Yaesu family driver: five-byte commands, fixed-length status replies.
class TYaesu : public TStation {
  public:
    explicit TYaesu(const YaesuModel& model, Clock* clock = nullptr);
    QString name() const override { return model_.name; }
    bool DrivesRadio() const override { return true; }
    const YaesuModel& model() const { return model_; }
    bool vfoA() const { return vfoA_; }

    void ReceiveData(const QByteArray& bytes) override;
    QByteArray BuildSetFrequency(double kHz) override;
    QByteArray BuildSetMode(int code) override;
    QByteArray BuildPoll() override;
    QString CannotTune(double kHz) const override;

  private:
    const YaesuModel& model_;
    // Before the first status record the VFO-B forms are used.
    bool vfoA_ = false;
};

class TFT_817 : public TYaesu {
  public:
    explicit TFT_817(Clock* clock = nullptr) : TYaesu(Ft817, clock) {}
};
class TFT_847 : public TYaesu {
  public:
    explicit TFT_847(Clock* clock = nullptr) : TYaesu(Ft847, clock) {}
};
class TFT_920 : public TYaesu {
  public:
    explicit TFT_920(Clock* clock = nullptr) : TYaesu(Ft920, clock) {}
};
class TFT_1000MP : public TYaesu {
  public:
    explicit TFT_1000MP(Clock* clock = nullptr) : TYaesu(Ft1000Mp, clock) {}
};
