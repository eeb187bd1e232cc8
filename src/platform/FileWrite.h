#pragma once
#include <QByteArray>
#include <QString>

// Whole-file writes that never leave half a file: the bytes go to a temporary file beside the
// target, are synced and then renamed over it. On failure the target is as it was, the
// temporary file is gone, and the text is the system's own reason ("Cannot write
// /x/y.edi: No space left on device").
namespace FileWrite {
// Empty on success, else the message for the operator.
QString replace(const QString& path, const QByteArray& bytes);
// replace in two steps, for several files that must change together: stage writes and syncs
// the temporary file (removing it again on failure), commit renames it over the target,
// discard removes it.
QString stage(const QString& path, const QByteArray& bytes);
QString commit(const QString& path);
void discard(const QString& path);
// "Cannot <verb> <path>: <the system's reason for errno>".
QString systemMessage(const QString& verb, const QString& path, int errnoValue);
// Makes a folder and the folders above it; empty when it stands afterwards, else the
// system's message for the level that could not be made ("Cannot create /x/y: Read-only
// file system").
QString makeFolder(const QString& path);
// Removes a file; empty when it is gone afterwards, else the system's message.
QString remove(const QString& path);
} // namespace FileWrite
