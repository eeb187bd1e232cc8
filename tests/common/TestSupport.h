#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>

// Runs ostrelog-tool with the arguments; gives its exit code and output.
struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
    QStringList lines() const;
};
ToolResult runTool(const QStringList& args, const QString& home = {});
// Any program run the same way, with nothing on its standard input.
ToolResult runProgram(const QString& program, const QStringList& args);
// The same, while this process keeps its event loop going (a radio or daemon it plays or
// talks to); the output read as Latin-1.
ToolResult runToolAlongside(const QStringList& args, int timeoutMs);

// How the writes of a tool run are made to fail, each by the system itself:
// ReadOnlyFolder: the folder is mounted read-only for the run (EROFS, also for root);
// FullDisk: the folder is a small tmpfs holding the same files, filled up (ENOSPC), whose
//   files are copied back into the folder after the run, so that the test can look at them;
// FileSizeLimit: RLIMIT_FSIZE of a few kilobytes with SIGXFSZ ignored (EFBIG).
// None: no fault of the system (the case brings its own, such as a folder in place of a file).
enum class WriteFault { None, ReadOnlyFolder, FullDisk, FileSizeLimit };
const char* faultName(WriteFault fault);
// Runs ostrelog-tool with that fault on folder. exitCode 77 with err saying why when this
// machine cannot make the fault (no user namespaces): the caller skips.
ToolResult runToolWithFault(WriteFault fault, const QString& folder, const QStringList& args,
                            const QString& home = {});
// Every file of a folder with its bytes, to compare a folder before and after.
std::map<QString, QByteArray> folderFiles(const QString& folder);

// Reads and writes whole files for fixtures.
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);

QString fixture(const QString& name); // tests/fixtures/<name>
