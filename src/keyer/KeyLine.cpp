/*
 * Drives the keyer's key and PTT outputs over a serial or a parallel port. On the serial path,
 * SerialKeyLine sets DTR for the key and RTS for PTT through a SharedKeyerPort. That port forwards
 * each call either to the keyer's own QtKeyerSerialPort or to the CAT SerialLine handed to
 * share(). Each layer locks its own mutex, and calls always go from the outer line to the inner
 * port. ParallelKeyLine writes control values and reads paddle status bits on a ParallelPort under
 * its own lock.
 */
#include "KeyLine.h"

#include "platform/ParallelPort.h"
#include "platform/SerialLine.h"

#include <QSerialPort>

QtKeyerSerialPort::QtKeyerSerialPort() = default;

QtKeyerSerialPort::~QtKeyerSerialPort() {
    delete port_;
}

// The QSerialPort is created on the first call. An already open port returns empty at once, so
// opening twice is harmless. The name is read on every call, so a setPortName takes effect at the
// next open.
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

// Handing over a CAT line closes the keyer's own port first. Passing nullptr does not reopen the
// own port; a later open() does that.
void SharedKeyerPort::share(SerialLine* catLine) {
    std::lock_guard lock(mutex_);
    if (catLine) own_.close();
    cat_ = catLine;
}

bool SharedKeyerPort::shared() const {
    std::lock_guard lock(mutex_);
    return cat_ != nullptr;
}

QString SharedKeyerPort::open() {
    std::lock_guard lock(mutex_);
    // While shared, open() does not open the CAT line; it only reports whether that line is
    // already open, naming the own port in the error.
    if (!cat_) return own_.open();
    return cat_->isOpen() ? QString()
                          : QString("The CW/CAT port %1 is not open").arg(own_.portName());
}

void SharedKeyerPort::close() {
    std::lock_guard lock(mutex_);
    // A no-op while shared, so closing the keyer leaves the CAT line running.
    if (!cat_) own_.close();
}

bool SharedKeyerPort::isOpen() const {
    std::lock_guard lock(mutex_);
    return cat_ ? cat_->isOpen() : own_.isOpen();
}

QString SharedKeyerPort::portName() const {
    std::lock_guard lock(mutex_);
    return own_.portName();
}

void SharedKeyerPort::setPortName(const QString& name) {
    std::lock_guard lock(mutex_);
    own_.setPortName(name);
}

void SharedKeyerPort::setDtr(bool on) {
    std::lock_guard lock(mutex_);
    if (cat_)
        cat_->setDtr(on);
    else
        own_.setDtr(on);
}

void SharedKeyerPort::setRts(bool on) {
    std::lock_guard lock(mutex_);
    if (cat_)
        cat_->setRts(on);
    else
        own_.setRts(on);
}

void SerialKeyLine::setKey(bool down) {
    std::lock_guard lock(mutex_);
    port_.setDtr(down);
}

void SerialKeyLine::setPtt(bool on) {
    std::lock_guard lock(mutex_);
    if (port_.isOpen()) port_.setRts(on);
}

// With "COM3" given while "COM4" is set, the port closes, is renamed and opens again. An empty
// name keeps the current one, and with no name at all the open fails with a message.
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
    // A closed port gives both paddles as not pressed.
    if (!port_.isOpen()) return {};
    return {!(status & 0x10), !(status & 0x20)};
}

QString ParallelKeyLine::open(const QString& device) {
    std::lock_guard lock(mutex_);
    return port_.open(device);
}

// Takes no lock itself: open() locks, and std::mutex cannot be locked twice by one thread.
QString ParallelKeyLine::openAt(uint16_t base) {
    return open(ParallelDeviceForAddress(base));
}

void ParallelKeyLine::close() {
    std::lock_guard lock(mutex_);
    port_.close();
}
