/*
 * Runs the tool under test, or any other program, as a child process and packs its exit code and
 * both output streams into a ToolResult. runToolWithFault wraps the same run so that the tool's
 * writes fail: it either puts the tool inside unshare with a shell script that remounts the
 * folder, or sets a file size limit in the child. It reports a machine that cannot set up that
 * failure as exit code 77. The file helpers read and write whole files and snapshot a folder so
 * that a test can compare it before and after a run.
 */
#include "TestSupport.h"

#include "PtyPair.h"

#include "platform/Text8.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <sys/resource.h>

// Only the one empty piece that a final newline leaves is dropped: "a\nb\n" gives two lines, ""
// gives none, and "a\n\n" gives "a" and "".
QStringList ToolResult::lines() const {
    QStringList l = out.split('\n');
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

ToolResult runProgram(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Closing the write channel hands the child end of input at once, so a program that reads
    // standard input never waits for it.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    ToolResult r;
    // A crashed or killed child gives -1, so it can never pass as exit code 0.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = Text8::decode(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

ToolResult runTool(const QStringList& args, const QString& home) {
    QStringList all;
    // --home goes before the command's own arguments; an empty home adds no option at all.
    if (!home.isEmpty()) all << "--home" << home;
    return runProgram(OSTRELOG_TOOL_PATH, all + args);
}

ToolResult runToolAlongside(const QStringList& args, int timeoutMs) {
    QProcess p;
    p.start(OSTRELOG_TOOL_PATH, args);
    waitUntil([&] { return p.state() == QProcess::NotRunning; }, timeoutMs);
    ToolResult r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Latin-1 maps each byte to exactly one character, so every output byte survives whatever it
    // is.
    r.out = QString::fromLatin1(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

const char* faultName(WriteFault fault) {
    switch (fault) {
    case WriteFault::None:
        return "no fault";
    case WriteFault::ReadOnlyFolder:
        return "read-only folder";
    case WriteFault::FullDisk:
        return "full disk";
    case WriteFault::FileSizeLimit:
        return "file size limit";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

ToolResult runToolWithFault(WriteFault fault, const QString& folder, const QStringList& args,
                            const QString& home) {
    // The script gets the folder, then the tool and its arguments.
    static const char* readOnly = R"(d=$1; shift
mount --bind "$d" "$d" && mount -o remount,bind,ro "$d" || exit 77
exec "$@")";
    // Copies the folder's files aside, mounts a 256k tmpfs over the folder and copies the files
    // in, then fills what is left with .filler. After the tool has run, it keeps the tool's exit
    // code, removes the filler, saves the tmpfs contents and unmounts it. It then copies those
    // contents over the original folder and exits with the tool's code. Any setup step that fails
    // exits 77.
    static const char* fullDisk = R"(d=$1; shift
stash=$(mktemp -d) || exit 77
cp -a "$d/." "$stash/" || exit 77
mount -t tmpfs -o size=256k tmpfs "$d" || { rm -rf "$stash"; exit 77; }
cp -a "$stash/." "$d/" || exit 77
dd if=/dev/zero of="$d/.filler" bs=1024 2>/dev/null
"$@"
rc=$?
rm -f "$d/.filler"
rm -rf "$stash"/* "$stash"/.[!.]* 2>/dev/null
cp -a "$d/." "$stash/"
umount "$d"
rm -rf "$d"/* "$d"/.[!.]* 2>/dev/null
cp -a "$stash/." "$d/"
rm -rf "$stash"
exit $rc)";
    QStringList all;
    // unshare -rm gives the script root in a new user and mount namespace, so its mounts stay
    // private to this one run.
    QString program = "unshare";
    switch (fault) {
    case WriteFault::None:
        // The script gets the same argument layout as the unshare cases; it drops the folder with
        // shift and execs the tool.
        program = "sh";
        all << "-c"
            << "shift; exec \"$@\"";
        break;
    case WriteFault::ReadOnlyFolder:
        all << "-rm"
            << "sh"
            << "-c" << readOnly;
        break;
    case WriteFault::FullDisk:
        all << "-rm"
            << "sh"
            << "-c" << fullDisk;
        break;
    case WriteFault::FileSizeLimit:
        break;
    }
    QProcess p;
    if (fault == WriteFault::FileSizeLimit) {
        // The limit is set in the tool's own process with the signal as the system leaves
        // it (it kills by default): the tool has to turn the signal into a failed write.
        program = OSTRELOG_TOOL_PATH;
        p.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_DFL);
            // Soft and hard limit are both 64 bytes, so the child cannot raise the limit back.
            const rlimit limit{64, 64};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    } else {
        // This "sh" becomes $0 of the script, the folder becomes $1, and the tool with its
        // arguments becomes "$@".
        all << "sh" << folder << OSTRELOG_TOOL_PATH;
    }
    // --home and the arguments come last in every case, so they always reach the tool itself.
    if (!home.isEmpty()) all << "--home" << home;
    all << args;
    p.start(program, all);
    p.waitForFinished(120000);
    ToolResult r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = Text8::decode(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    // 77 comes from a setup step of a script. unshare itself failing exits 1 with a message that
    // starts "unshare:". Both become 77 with the write failure named, which keeps "could not set
    // this up" apart from a failure of the tool.
    if (r.exitCode == 77 || (r.exitCode == 1 && r.err.contains("unshare:"))) {
        r.exitCode = 77;
        r.err = QString("cannot make a ") + faultName(fault) + " here: " + r.err;
    }
    return r;
}

std::map<QString, QByteArray> folderFiles(const QString& folder) {
    std::map<QString, QByteArray> out;
    const QDir dir(folder);
    // Hidden and System bring in dot files and similar entries; subfolders are not listed. An
    // unreadable file maps to an empty array.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        out[name] = readAll(dir.filePath(name));
    return out;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed open writes nothing and reports nothing.
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QString fixture(const QString& name) {
    // Only joins the compile-time fixture folder and the name with "/"; it does not check that the
    // file exists.
    return QStringLiteral(OSTRELOG_FIXTURES) + "/" + name;
}
