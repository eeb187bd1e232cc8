#pragma once
#include <QString>
#include <cstdint>
#include <vector>

// The registers of a PC parallel port: the control register (base + 2) written, the status
// register (base + 1) read. Reads give 0 and writes do nothing while the port is not open.
class ParallelPort {
  public:
    virtual ~ParallelPort() = default;
    // Empty when the port is open, else a message for the operator.
    virtual QString open(const QString& device) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void writeControl(uint8_t value) = 0;
    virtual uint8_t readStatus() = 0;
};

// Linux ppdev: /dev/parport0 stands for the port at 0x378, /dev/parport1 for 0x278.
class PpdevParallelPort : public ParallelPort {
  public:
    ~PpdevParallelPort() override;
    QString open(const QString& device) override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    void writeControl(uint8_t value) override;
    uint8_t readStatus() override;

  private:
    int fd_ = -1;
};

QString ParallelDeviceForAddress(uint16_t base);

// Test double: keeps every control write; the status register reads what the test set.
class FakeParallelPort : public ParallelPort {
  public:
    QString open(const QString& device) override {
        device_ = device;
        open_ = true;
        return {};
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void writeControl(uint8_t value) override { control.push_back(value); }
    uint8_t readStatus() override { return status; }

    std::vector<uint8_t> control;
    uint8_t status = 0x30; // both paddle contacts open
    QString device() const { return device_; }

  private:
    QString device_;
    bool open_ = false;
};
