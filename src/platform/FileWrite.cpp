#include "FileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace FileWrite {
QString systemMessage(const QString& verb, const QString& path, int errnoValue) {
    return "Cannot " + verb + " " + path + ": " + QString::fromLocal8Bit(std::strerror(errnoValue));
}

namespace {
// Writing through a symbolic link replaces the file it points at, not the link.
QString resolved(const QString& path) {
    const QFileInfo fi(path);
    return fi.isSymLink() ? fi.symLinkTarget() : path;
}
QByteArray tempName(const QString& path) {
    return QFile::encodeName(resolved(path) + ".tmp~");
}
} // namespace

QString stage(const QString& path, const QByteArray& bytes) {
    if (QFileInfo(resolved(path)).isDir()) return systemMessage("write", path, EISDIR);
    const QByteArray tmp = tempName(path);
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return systemMessage("write", path, errno);
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    int error = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A short write is a failure, whatever the reason.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= n;
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (error) {
        ::unlink(tmp.constData());
        return systemMessage("write", path, error);
    }
    return {};
}

QString commit(const QString& path) {
    const QByteArray tmp = tempName(path);
    if (::rename(tmp.constData(), QFile::encodeName(resolved(path)).constData()) == 0) return {};
    const int error = errno;
    ::unlink(tmp.constData());
    return systemMessage("write", path, error);
}

void discard(const QString& path) {
    ::unlink(tempName(path).constData());
}

QString replace(const QString& path, const QByteArray& bytes) {
    const QString error = stage(path, bytes);
    return error.isEmpty() ? commit(path) : error;
}

QString remove(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    if (::unlink(p.constData()) == 0 || errno == ENOENT) return {};
    const int error = errno;
    return systemMessage("delete", path, error);
}
} // namespace FileWrite
