#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSerialPort;

enum class Parity : std::uint8_t { None, Odd, Even, Mark, Space };
enum class StopBits : std::uint8_t { One, OneAndHalf, Two };

// One serial line (CAT port, keyer port). The radio and keyer code talk to this interface so
// that tests can use a double; production opens real ports with QtSerialLine.
class SerialLine {
  public:
    virtual ~SerialLine() = default;

    // Opens the port by the name the system gives it ("/dev/ttyUSB0", "ttyS0", a
    // pseudo-terminal's path). Returns an empty text on success, else why it failed.
    virtual QString open(const QString& portName, int baud, Parity parity = Parity::None,
                         int dataBits = 8, StopBits stopBits = StopBits::One) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString portName() const = 0;
    // False when the line is closed or the bytes could not be queued.
    virtual bool write(const QByteArray& bytes) = 0;
    // Modem control lines; false where the port cannot set them (pseudo-terminals).
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;

    // Bytes as they arrive, in the chunks the system hands them over (from the event loop of
    // the thread that opened the line).
    std::function<void(const QByteArray& bytes)> onReceived;
    // A failure after opening (cable pulled, device gone).
    std::function<void(const QString& message)> onError;
};

// The real line, on Qt SerialPort. It belongs to the thread that created it (the keyer's
// thread creates its own) and is used from that thread only.
class QtSerialLine : public SerialLine {
  public:
    QtSerialLine();
    ~QtSerialLine() override;
    QString open(const QString& portName, int baud, Parity parity = Parity::None, int dataBits = 8,
                 StopBits stopBits = StopBits::One) override;
    void close() override;
    bool isOpen() const override;
    QString portName() const override;
    bool write(const QByteArray& bytes) override;
    bool setDtr(bool on) override;
    bool setRts(bool on) override;

    // Serial ports of this machine, as full device paths.
    static QStringList availablePorts();

  private:
    std::unique_ptr<QSerialPort> port_;
    bool settingLines_ = false; // a refused modem line is reported by the return value only
};

// Test double: keeps what is written and the modem lines; receive() hands bytes in.
class RecordingSerialLine : public SerialLine {
  public:
    struct Settings {
        QString portName;
        int baud = 0;
        Parity parity = Parity::None;
        int dataBits = 8;
        StopBits stopBits = StopBits::One;
    };
    QString open(const QString& name, int baud, Parity parity = Parity::None, int dataBits = 8,
                 StopBits stopBits = StopBits::One) override;
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    QString portName() const override { return settings.portName; }
    bool write(const QByteArray& bytes) override;
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    void receive(const QByteArray& bytes) {
        if (onReceived) onReceived(bytes);
    }

    Settings settings;
    QString failOpenWith; // when set, open() fails with this text
    std::vector<QByteArray> written;
    bool dtr = false;
    bool rts = false;
    // Every DTR/RTS change in order: 'D'/'d' for DTR on/off, 'R'/'r' for RTS on/off.
    QByteArray modemChanges;

  private:
    bool open_ = false;
};
