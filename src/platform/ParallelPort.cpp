/*
 * Drives a parallel port through Linux ppdev: open claims the device, register reads and writes go
 * through ioctl on the held descriptor, and close releases the claim and the descriptor.
 */
#include "ParallelPort.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

PpdevParallelPort::~PpdevParallelPort() {
    close();
}

QString PpdevParallelPort::open(const QString& device) {
    // Any port already open is released first, so open can be called again to switch devices.
    close();
    const QByteArray path = device.toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR);
    if (fd < 0) {
        const int e = errno;
        // The common errno cases get a message the operator can act on; the rest fall back to the
        // system's text.
        if (e == ENOENT || e == ENXIO || e == ENODEV)
            return QString("The parallel port %1 is missing").arg(device);
        if (e == EACCES || e == EPERM)
            return QString("No permission to use the parallel port %1 (add yourself to the "
                           "group lp)")
                .arg(device);
        return QString("Cannot open the parallel port %1: %2").arg(device, strerror(e));
    }
    // Claiming gives us the port's registers; another driver holding it refuses.
    if (ioctl(fd, PPCLAIM) < 0) {
        const int e = errno;
        ::close(fd);
        return QString("Cannot claim the parallel port %1: %2").arg(device, strerror(e));
    }
    fd_ = fd;
    return {};
}

void PpdevParallelPort::close() {
    if (fd_ < 0) return;
    ioctl(fd_, PPRELEASE);
    ::close(fd_);
    fd_ = -1;
}

void PpdevParallelPort::writeControl(uint8_t value) {
    if (fd_ < 0) return;
    unsigned char v = value;
    ioctl(fd_, PPWCONTROL, &v);
}

uint8_t PpdevParallelPort::readStatus() {
    if (fd_ < 0) return 0;
    unsigned char v = 0;
    // A failed read also gives 0, the same as a closed port.
    if (ioctl(fd_, PPRSTATUS, &v) < 0) return 0;
    return v;
}

QString ParallelDeviceForAddress(uint16_t base) {
    // Only 0x278 maps to parport1; 0x378 or any other address gives parport0.
    return base == 0x278 ? QStringLiteral("/dev/parport1") : QStringLiteral("/dev/parport0");
}
