#pragma once
#include "PollTimer.h"
#include "platform/SerialLine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Clock;

// The station driver: follows the radio over CAT and tunes it. This base class has no radio:
// it polls nothing and applies every requested frequency and mode at once, so with no radio
// the shown frequency follows the band chosen in the log window. Rig models derive from it
// and fill in the telegrams.
class TStation {
  public:
    // The poll timer keeps time by the clock (the program's clock unless one is given).
    explicit TStation(Clock* clock = nullptr);
    virtual ~TStation();
    TStation(const TStation&) = delete;
    TStation& operator=(const TStation&) = delete;

    // Events to the owner (the log window).
    std::function<void(double kHz)> OnChangeFrequency;
    std::function<void(int code)> OnChangeMode;
    std::function<void(const QByteArray& telegram)> OnSendTelegram;
    std::function<void(bool answered)> OnRig;
    // A request the radio cannot carry out (the status line shows it).
    std::function<void(const QString& message)> OnStatus;

    // Last frequency (kHz) and rig mode code reported by the radio, or applied locally.
    double frequency() const { return frequency_; }
    int mode() const { return mode_; }
    // The model name ("NONE" for the base driver).
    virtual QString name() const { return QStringLiteral("NONE"); }

    // Requests; the values change only when the radio reports them (or at once without one).
    virtual void SetMode(int code);
    virtual void SetFrequency(double kHz);
    virtual void ReceiveData(const QByteArray& bytes);
    virtual void Poll();
    virtual QByteArray BuildSetFrequency(double kHz);
    virtual QByteArray BuildSetMode(int code);
    virtual QByteArray BuildPoll();
    // False for the base driver, which has no radio and applies requests itself.
    virtual bool DrivesRadio() const { return false; }
    // Why the radio cannot be set to this frequency; empty when it can.
    virtual QString CannotTune(double kHz) const;

    void SetPollInterval(unsigned ms);
    unsigned pollInterval() const { return timer_.interval(); }
    void ApplyFrequency(double kHz);
    void ApplyMode(int code);
    // One tick of the poll timer.
    void PollTick();
    // Runs the tick when the clock says it is due; the timer calls it often.
    void PollIfDue() { timer_.tickIfDue(); }
    // True between a recognised reply and the next tick.
    bool answered() const { return !noAnswer; }
    // True while OnChangeMode reports the radio taking a mode it was asked for (perhaps one
    // the operator has stepped past since): the owner already shows the operator's choice.
    bool reportingOwnRequest() const { return echo_; }
    // Poll ticks a mode request is remembered for without the radio reporting it.
    static constexpr int AskedTicks = 3;
    // Unanswered ticks after which the radio counts as lost (the caption is red by then).
    static constexpr int LostAfterTicks = 4;
    // Why the radio is lost ("no answer", "connection refused"); empty while it answers.
    const QString& lostReason() const { return lost_; }
    // Drivers that open the radio's line themselves (through a library) take its name here
    // (a serial device, or host:port for a daemon) and the owner leaves its CAT port closed.
    virtual bool OpensOwnLine() const { return false; }
    // Of those, the ones that reach the radio through a daemon at host:port, not a serial line.
    virtual bool OpensNetworkLine() const { return false; }
    virtual void Open(const QString& port, int baud);

    // The most bytes kept waiting for a reply: what one poll interval carries at the
    // default baud rate, so that a noisy line cannot grow the buffer without bound.
    int receiveLimit() const;
    const QByteArray& receivedBytes() const { return receiveBuffer; }

    // Serial settings of the CAT port: indexes into BaudRateNames(), bit i of the set for
    // index i; stop bits 0 one, 1 one and a half, 2 two; parity 0 none, 1 odd, 2 even,
    // 3 mark, 4 space.
    std::uint8_t defaultBaudRate = 4;
    std::uint16_t supportedBaudRates = 0xFFFE;
    std::uint8_t stopBits = 2;
    std::uint8_t parity = 0;
    static const QStringList& BaudRateNames();
    // The default baud rate in bits per second, and the line format, for the CAT port.
    int baudRate() const;
    StopBits lineStopBits() const;
    Parity lineParity() const { return Parity(parity); }

  protected:
    // The mode the radio is on its way to: the last one asked for, else the one it reported.
    int expectedMode() const { return asked_.empty() ? mode_ : asked_.back(); }
    void NoteAsked(int code);

    // Says once in the status line why the radio went away; the next answered tick says
    // that it is back.
    void ReportLost(const QString& why);

    QByteArray receiveBuffer;
    bool noAnswer = false;

  private:
    double frequency_ = 0;
    int mode_ = 0;
    int silentTicks_ = 0;
    QString lost_;
    // Modes asked for and not yet reported, oldest first.
    std::vector<int> asked_;
    int askedTicks_ = 0;
    bool echo_ = false;
    PollTimer timer_;
};

// The CAT caption's colour (0xRRGGBB) after a poll tick: green on an answer; without one a
// step along green, dark cyan-green, olive, pink, red, where red stays; others stay as they are.
std::uint32_t NextRigColour(std::uint32_t rgb, bool answered);
