#include "KeyLine.h"

#include "platform/ParallelPort.h"

#include <QSerialPort>

QtKeyerSerialPort::QtKeyerSerialPort() = default;

QtKeyerSerialPort::~QtKeyerSerialPort() {
    delete port_;
}

QString QtKeyerSerialPort::open() {
    if (!port_) port_ = new QSerialPort;
    if (port_->isOpen()) return {};
    port_->setPortName(name_);
    if (port_->open(QIODevice::ReadWrite)) return {};
    return QString("Cannot open the CW port %1: %2").arg(name_, port_->errorString());
}

void QtKeyerSerialPort::close() {
    if (port_ && port_->isOpen()) port_->close();
}

bool QtKeyerSerialPort::isOpen() const {
    return port_ && port_->isOpen();
}

void QtKeyerSerialPort::setDtr(bool on) {
    if (isOpen()) port_->setDataTerminalReady(on);
}

void QtKeyerSerialPort::setRts(bool on) {
    if (isOpen()) port_->setRequestToSend(on);
}

void SerialKeyLine::setKey(bool down) {
    std::lock_guard lock(mutex_);
    port_.setDtr(down);
}

void SerialKeyLine::setPtt(bool on) {
    std::lock_guard lock(mutex_);
    if (port_.isOpen()) port_.setRts(on);
}

QString SerialKeyLine::open(const QString& name) {
    std::lock_guard lock(mutex_);
    if (!name.isEmpty() && name != port_.portName()) {
        port_.close();
        port_.setPortName(name);
    }
    if (port_.isOpen()) return {};
    if (port_.portName().isEmpty()) return QStringLiteral("No CW port is set");
    return port_.open();
}

void SerialKeyLine::close() {
    std::lock_guard lock(mutex_);
    port_.close();
}

bool SerialKeyLine::isOpen() const {
    std::lock_guard lock(mutex_);
    return port_.isOpen();
}

void ParallelKeyLine::setKey(bool down) {
    std::lock_guard lock(mutex_);
    port_.writeControl(down ? 5 : 12);
}

void ParallelKeyLine::setPtt(bool on) {
    std::lock_guard lock(mutex_);
    port_.writeControl(on ? 12 : 8);
}

Paddles ParallelKeyLine::paddles() {
    std::lock_guard lock(mutex_);
    const uint8_t status = port_.readStatus();
    if (!port_.isOpen()) return {};
    return {!(status & 0x10), !(status & 0x20)};
}

QString ParallelKeyLine::open(const QString& device) {
    std::lock_guard lock(mutex_);
    return port_.open(device);
}

QString ParallelKeyLine::openAt(uint16_t base) {
    return open(ParallelDeviceForAddress(base));
}

void ParallelKeyLine::close() {
    std::lock_guard lock(mutex_);
    port_.close();
}
