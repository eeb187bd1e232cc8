#include "SerialLine.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace {
QSerialPort::Parity qtParity(Parity p) {
    switch (p) {
    case Parity::None:
        return QSerialPort::NoParity;
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Mark:
        return QSerialPort::MarkParity;
    case Parity::Space:
        return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits qtStopBits(StopBits s) {
    switch (s) {
    case StopBits::One:
        return QSerialPort::OneStop;
    case StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case StopBits::Two:
        return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}
} // namespace

QtSerialLine::QtSerialLine() : port_(std::make_unique<QSerialPort>()) {
    QObject::connect(port_.get(), &QSerialPort::readyRead, [this] {
        const QByteArray bytes = port_->readAll();
        if (!bytes.isEmpty() && onReceived) onReceived(bytes);
    });
    QObject::connect(port_.get(), &QSerialPort::errorOccurred,
                     [this](QSerialPort::SerialPortError e) {
                         // Only failures of an open line are reported here; open() returns its own.
                         if (e == QSerialPort::NoError || !port_->isOpen() || settingLines_) return;
                         const QString text = port_->errorString();
                         if (e == QSerialPort::ResourceError) port_->close();
                         if (onError) onError(text);
                     });
}

QtSerialLine::~QtSerialLine() {
    // No callbacks into an owner that is being torn down.
    onReceived = nullptr;
    onError = nullptr;
    port_->close();
}

QString QtSerialLine::open(const QString& portName, int baud, Parity parity, int dataBits,
                           StopBits stopBits) {
    close();
    if (portName.isEmpty()) return QStringLiteral("No serial port chosen");
    if (dataBits < 5 || dataBits > 8)
        return QStringLiteral("Unsupported data bits: %1").arg(dataBits);
    if (baud <= 0) return QStringLiteral("Unsupported baud rate: %1").arg(baud);
    port_->setPortName(portName);
    if (!port_->open(QIODevice::ReadWrite))
        return QStringLiteral("%1: %2").arg(portName, port_->errorString());
    const bool ok =
        port_->setBaudRate(baud) && port_->setDataBits(QSerialPort::DataBits(dataBits)) &&
        port_->setParity(qtParity(parity)) && port_->setStopBits(qtStopBits(stopBits)) &&
        port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        const QString text = QStringLiteral("%1: %2").arg(portName, port_->errorString());
        port_->close();
        return text;
    }
    return {};
}

void QtSerialLine::close() {
    if (port_->isOpen()) port_->close();
}

bool QtSerialLine::isOpen() const {
    return port_->isOpen();
}

QString QtSerialLine::portName() const {
    return port_->portName();
}

bool QtSerialLine::write(const QByteArray& bytes) {
    if (!port_->isOpen()) return false;
    return port_->write(bytes) == bytes.size();
}

bool QtSerialLine::setDtr(bool on) {
    if (!port_->isOpen()) return false;
    // A pseudo-terminal has no modem lines; that is no failure of the line itself.
    settingLines_ = true;
    const bool ok = port_->setDataTerminalReady(on);
    settingLines_ = false;
    if (!ok) port_->clearError();
    return ok;
}

bool QtSerialLine::setRts(bool on) {
    if (!port_->isOpen()) return false;
    settingLines_ = true;
    const bool ok = port_->setRequestToSend(on);
    settingLines_ = false;
    if (!ok) port_->clearError();
    return ok;
}

QStringList QtSerialLine::availablePorts() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.systemLocation();
    return names;
}

QString RecordingSerialLine::open(const QString& name, int baud, Parity parity, int dataBits,
                                  StopBits stopBits) {
    if (!failOpenWith.isEmpty()) return failOpenWith;
    settings = {name, baud, parity, dataBits, stopBits};
    open_ = true;
    return {};
}

bool RecordingSerialLine::write(const QByteArray& bytes) {
    if (!open_) return false;
    written.push_back(bytes);
    return true;
}

bool RecordingSerialLine::setDtr(bool on) {
    if (!open_) return false;
    dtr = on;
    modemChanges += on ? 'D' : 'd';
    return true;
}

bool RecordingSerialLine::setRts(bool on) {
    if (!open_) return false;
    rts = on;
    modemChanges += on ? 'R' : 'r';
    return true;
}
