#pragma once
#include <QString>
#include <cstdint>
#include <mutex>
#include <vector>

class ParallelPort;
class SerialLine;

enum class KeyPortKind : uint8_t { None = 0, Serial = 1, Parallel = 2 };

struct Paddles {
    bool dash = false;
    bool dot = false;
};

// One output of the keyer: the key line, the PTT line and, on a parallel port, the paddle
// contacts. Each change is one short write, safe from either thread.
class KeyLine {
  public:
    virtual ~KeyLine() = default;
    virtual void setKey(bool down) = 0;
    virtual void setPtt(bool on) = 0;
    virtual Paddles paddles() { return {}; }
    // Only a serial line opens by name; the others are always ready.
    virtual QString open(const QString& /*name*/) { return {}; }
    virtual bool isOpen() const { return true; }
    virtual void close() {}
};

class NoKeyLine : public KeyLine {
  public:
    void setKey(bool) override {}
    void setPtt(bool) override {}
};

// The serial port under the keyer's key line: DTR and RTS.
class KeyerSerialPort {
  public:
    virtual ~KeyerSerialPort() = default;
    // Empty when open, else why not.
    virtual QString open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString portName() const = 0;
    virtual void setPortName(const QString& name) = 0;
    virtual void setDtr(bool on) = 0;
    virtual void setRts(bool on) = 0;
};

// Qt SerialPort. The port object is made on first use, in the thread that opens it.
class QtKeyerSerialPort : public KeyerSerialPort {
  public:
    QtKeyerSerialPort();
    ~QtKeyerSerialPort() override;
    QString open() override;
    void close() override;
    bool isOpen() const override;
    QString portName() const override { return name_; }
    void setPortName(const QString& name) override { name_ = name; }
    void setDtr(bool on) override;
    void setRts(bool on) override;

  private:
    class QSerialPort* port_ = nullptr;
    QString name_;
};

// Test double: keeps every DTR and RTS write with the port's state at the time.
class FakeKeyerSerialPort : public KeyerSerialPort {
  public:
    struct Write {
        char line; // 'D' or 'R'
        bool on;
        bool operator==(const Write&) const = default;
    };
    QString open() override {
        if (!failure.isEmpty()) return failure;
        open_ = true;
        ++opens;
        return {};
    }
    void close() override {
        if (open_) ++closes;
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    QString portName() const override { return name_; }
    void setPortName(const QString& name) override { name_ = name; }
    void setDtr(bool on) override { writes.push_back({'D', on}); }
    void setRts(bool on) override { writes.push_back({'R', on}); }

    std::vector<Write> writes;
    QString failure;
    int opens = 0;
    int closes = 0;

  private:
    bool open_ = false;
    QString name_;
};

// The keyer's serial port as the keyer sees it: its own, or, while CW and CAT share one port,
// the CAT line. That line lives on the user-interface thread (the radio's replies need its
// event loop) and is opened and closed there; the keyer only switches its DTR and RTS.
class SharedKeyerPort : public KeyerSerialPort {
  public:
    explicit SharedKeyerPort(KeyerSerialPort& own) : own_(own) {}
    // The line CAT runs on, or nullptr for the keyer's own port again.
    void share(SerialLine* catLine);
    bool shared() const;

    QString open() override;
    // The shared line stays open: it is the CAT port's, closed by whoever chose it.
    void close() override;
    bool isOpen() const override;
    QString portName() const override;
    void setPortName(const QString& name) override;
    void setDtr(bool on) override;
    void setRts(bool on) override;

  private:
    KeyerSerialPort& own_;
    SerialLine* cat_ = nullptr;
    mutable std::mutex mutex_;
};

// DTR keys, RTS switches PTT, but only while the port is open.
class SerialKeyLine : public KeyLine {
  public:
    explicit SerialKeyLine(KeyerSerialPort& port) : port_(port) {}
    void setKey(bool down) override;
    void setPtt(bool on) override;
    // A new name closes the port first; then it is opened unless it already is.
    QString open(const QString& name) override;
    void close() override;
    bool isOpen() const override;

  private:
    KeyerSerialPort& port_;
    mutable std::mutex mutex_;
};

// Control register values: key down 5, key up 12, PTT on 12, PTT off 8. Paddles are status
// bits, closed when they read 0: 0x10 the dash contact, 0x20 the dot contact.
class ParallelKeyLine : public KeyLine {
  public:
    explicit ParallelKeyLine(ParallelPort& port) : port_(port) {}
    void setKey(bool down) override;
    void setPtt(bool on) override;
    Paddles paddles() override;
    // A ppdev device such as /dev/parport0; openAt names it by the port's base address.
    QString open(const QString& device) override;
    QString openAt(uint16_t base);
    void close() override;

  private:
    ParallelPort& port_;
    std::mutex mutex_;
};
