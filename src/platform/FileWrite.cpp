/*
 * Writes whole files through a ".tmp~" file beside the real target. stage fills and syncs it,
 * commit renames it over the target, discard removes it, and replace runs stage and then commit. A
 * failure returns the systemMessage text for the errno and removes any temporary file the step
 * made. makeFolder and remove keep the same rule: empty text on success, a message otherwise.
 */
#include "FileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
    // A folder standing at the target is refused with EISDIR before any temporary file is made.
    if (QFileInfo(resolved(path)).isDir()) return systemMessage("write", path, EISDIR);
    const QByteArray tmp = tempName(path);
    // A new file follows the umask as any other program's would; a replaced one keeps the
    // mode its owner gave it.
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return systemMessage("write", path, errno);
    struct stat old;
    // Only a regular file's permission bits are copied; when the target is missing or not a
    // regular file, the mode from open and the umask stays.
    if (::stat(QFile::encodeName(resolved(path)).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    int error = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 would loop forever with nothing written, so it counts as a full
        // disk (ENOSPC).
        if (n <= 0) {
            // A short write is a failure, whatever the reason.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= n;
    }
    // Syncing before close and rename means the renamed file already holds every byte; an error
    // from close also fails the write.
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
    // rename swaps the target in one step, so a reader sees either the old file or the new one.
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

QString makeFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return {};
    // Made from the top down, so that the message names the level that failed.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QStringList parts = absolute.split('/', Qt::SkipEmptyParts);
    QString at;
    for (const QString& part : parts) {
        at += "/" + part;
        const QByteArray p = QFile::encodeName(at);
        if (::mkdir(p.constData(), 0777) == 0) continue;
        const int error = errno;
        struct stat st;
        // An existing folder at this level, or a link to one, is passed over; a file there is
        // reported as ENOTDIR, so a file at /x gives "Cannot create /x: Not a directory".
        if (error == EEXIST && ::stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        return systemMessage("create", at, error == EEXIST ? ENOTDIR : error);
    }
    return {};
}

QString remove(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    // A file that is already gone (ENOENT) counts as removed.
    if (::unlink(p.constData()) == 0 || errno == ENOENT) return {};
    const int error = errno;
    return systemMessage("delete", path, error);
}
} // namespace FileWrite
