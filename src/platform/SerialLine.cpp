#include "SerialLine.h"

#include "Platform.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <mutex>
#include <sys/ioctl.h>

namespace {
// The CW keyer's thread keys DTR and RTS of a line that the user-interface thread opened for
// CAT. Opening, closing, isOpen and the modem lines take this lock, and the modem lines go
// straight to the device: Qt's port object belongs to the thread that made it. Recursive,
// because closing may report an error whose handler closes.
std::recursive_mutex& linesMutex() {
    static std::recursive_mutex m;
    return m;
}

void closePort(QSerialPort& port) {
    std::lock_guard lock(linesMutex());
    if (port.isOpen()) port.close();
}

bool setModemLine(const QSerialPort& port, int line, bool on) {
    std::lock_guard lock(linesMutex());
    // A pseudo-terminal has no modem lines; that is no failure of the line itself.
    return port.isOpen() && ioctl(int(port.handle()), on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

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
                         if (e == QSerialPort::ResourceError) closePort(*port_);
                         if (onError) onError(text);
                     });
}

QtSerialLine::~QtSerialLine() {
    // No callbacks into an owner that is being torn down.
    onReceived = nullptr;
    onError = nullptr;
    closePort(*port_);
}

QString QtSerialLine::open(const QString& portName, int baud, Parity parity, int dataBits,
                           StopBits stopBits) {
    close();
    if (portName.isEmpty()) return QStringLiteral("No serial port chosen");
    if (dataBits < 5 || dataBits > 8)
        return QStringLiteral("Unsupported data bits: %1").arg(dataBits);
    if (baud <= 0) return QStringLiteral("Unsupported baud rate: %1").arg(baud);
    port_->setPortName(portName);
    bool opened;
    {
        std::lock_guard lock(linesMutex());
        opened = port_->open(QIODevice::ReadWrite);
    }
    if (!opened) return QStringLiteral("%1: %2").arg(portName, port_->errorString());
    const bool ok =
        port_->setBaudRate(baud) && port_->setDataBits(QSerialPort::DataBits(dataBits)) &&
        port_->setParity(qtParity(parity)) && port_->setStopBits(qtStopBits(stopBits)) &&
        port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        const QString text = QStringLiteral("%1: %2").arg(portName, port_->errorString());
        closePort(*port_);
        return text;
    }
    return {};
}

void QtSerialLine::close() {
    closePort(*port_);
}

bool QtSerialLine::isOpen() const {
    std::lock_guard lock(linesMutex());
    return port_->isOpen();
}

QString QtSerialLine::portName() const {
    // Qt drops "/dev/" from the name it was given; the caller compares with the full path.
    const QString name = port_->portName();
    const bool path =
        name.isEmpty() || name.startsWith('/') || name.startsWith("./") || name.startsWith("../");
    return path ? name : "/dev/" + name;
}

bool QtSerialLine::write(const QByteArray& bytes) {
    if (!port_->isOpen()) return false;
    return port_->write(bytes) == bytes.size();
}

bool QtSerialLine::setDtr(bool on) {
    return setModemLine(*port_, TIOCM_DTR, on);
}

bool QtSerialLine::setRts(bool on) {
    return setModemLine(*port_, TIOCM_RTS, on);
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

// Here rather than with the other outside effects, so that a program that opens no serial
// line does not link Qt SerialPort.
namespace {
std::function<std::unique_ptr<SerialLine>()> theSerialLineMaker;
}

namespace Platform {
std::unique_ptr<SerialLine> newSerialLine() {
    if (theSerialLineMaker) return theSerialLineMaker();
    return std::make_unique<QtSerialLine>();
}
void setSerialLineMaker(std::function<std::unique_ptr<SerialLine>()> maker) {
    theSerialLineMaker = std::move(maker);
}
} // namespace Platform
