/*
 * Manages the files of one contest: a descriptor read and written as an IniFile, the log table
 * (.dat and .idx) with the same base name beside it, and the cursors that read that table. create
 * stages a new table and descriptor and puts them in place only when both could be written. open
 * finishes any cut-off repair, settles a staged descriptor against the table's mark, checks
 * Signature and TableVersion, loads the header and opens three cursors on one table. A header
 * change tied to a row change runs stageDescriptor, then the row store with the returned mark,
 * then commitDescriptor; the next open settles that sequence if it was cut off.
 */
#include "ContestFile.h"

#include "platform/FileWrite.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace ContestPaths {
// Keeps the folder and drops only the last extension (completeBaseName), so "c/log.v1.vhf" gives
// "c/log.v1".
QString base(const QString& p) {
    const QFileInfo fi(p);
    return fi.dir().filePath(fi.completeBaseName());
}
QString dat(const QString& p) {
    return base(p) + ".dat";
}
QString idx(const QString& p) {
    return base(p) + ".idx";
}
} // namespace ContestPaths

namespace {
// Where FileWrite stages a file: beside the file itself, also through a symbolic link.
QString stagedPath(const QString& path) {
    const QFileInfo fi(path);
    // A link is staged beside its target, not beside the link, so the later rename replaces the
    // real file; "x.vhf" stages as "x.vhf.tmp~".
    return (fi.isSymLink() ? fi.symLinkTarget() : path) + ".tmp~";
}

// A descriptor staged for a change that was cut off: in place when the table holds its mark
// (the rows were stored), else taken away, so that header and rows are both old or both new.
void settleStagedDescriptor(const QString& path) {
    const QString staged = stagedPath(path);
    if (!QFileInfo::exists(staged)) return;
    QFile f(staged);
    // A staged file that cannot be opened gets mark 0, which never counts as a match, so it is
    // discarded below; a readable one never gets 0, because descriptorMark maps 0 to 1.
    const qint32 mark = f.open(QIODevice::ReadOnly) ? ContestFile::descriptorMark(f.readAll()) : 0;
    f.close();
    qint32 stored = 0;
    const QString dat = ContestPaths::dat(path);
    try {
        if (QFileInfo::exists(dat)) stored = TableEngine::importMark(dat);
    } catch (const TableError&) {
        stored = 0; // a table that cannot be read keeps the old header
    }
    // Committed only when the table holds exactly this file's mark, meaning the rows of the same
    // change were stored; a missing or unreadable table gives 0, so the old header stays.
    if (mark != 0 && stored == mark)
        FileWrite::commit(path);
    else
        FileWrite::discard(path);
}

void tell(const QString& text) {
    Platform::prompter().showMessage(text);
}
QString withSlash(const QString& dir) {
    return dir.endsWith('/') ? dir : dir + '/';
}
} // namespace

QString ContestFile::folder() const {
    // Always ends in "/", so folder() + tableName() is a full path.
    return withSlash(QFileInfo(path_).absolutePath());
}
QString ContestFile::baseName() const {
    return QFileInfo(path_).completeBaseName();
}
QString ContestFile::tableName() const {
    return baseName() + ".dat";
}
QString ContestFile::datPath() const {
    return folder() + tableName();
}

bool ContestFile::create(const QString& descriptorPath) {
    close();
    const QString dat = ContestPaths::dat(descriptorPath);
    const QFileInfo info(descriptorPath);
    // Only chooses the wording of the refusal message.
    const bool replacing = info.exists() || QFileInfo::exists(dat);
    // What the operator is told when nothing could be done: the old contest is untouched.
    const auto refuse = [&](const QString& error) {
        tell(error + "\n" +
             (replacing ? "The contest " + info.fileName() + " is left as it was."
                        : QString("Nothing was written.")));
        return false;
    };
    const QStringList files{descriptorPath, dat, ContestPaths::idx(descriptorPath)};
    // A folder at any of the three paths is refused before anything is staged.
    for (const QString& f : files)
        if (QFileInfo(f).isDir()) return refuse(FileWrite::systemMessage("replace", f, EISDIR));
    // Checking write access first lets a refusal come before the table is staged, so nothing has
    // to be undone.
    if (::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) != 0)
        return refuse(FileWrite::systemMessage("write", descriptorPath, errno));

    // The new contest is written whole beside the old one, and only then put in its place.
    IniFile ini = IniFile::fromBytes({});
    ini.writeString("Program", "Version", Signature);
    ini.writeString("Program", "TableVersion", TableVersion);
    try {
        TableEngine::createStaged(dat);
    } catch (const TableError& e) {
        return refuse(e.message);
    }
    if (const QString error = FileWrite::stage(descriptorPath, ini.toBytes()); !error.isEmpty()) {
        // The staged table is dropped when the descriptor cannot be staged, so neither file
        // changes.
        TableEngine::discardStaged(dat);
        return refuse(error);
    }
    // A descriptor of the other extension (.vhf beside .s5m) belongs to the old contest.
    const QString twin = ContestPaths::base(descriptorPath) + ".vhf";
    // The comparison keeps a .vhf target from deleting itself; for "x.s5m" this removes "x.vhf".
    if (QFileInfo(twin).absoluteFilePath() != info.absoluteFilePath()) QFile::remove(twin);
    try {
        // The table is committed first; if that fails, the staged descriptor is discarded and the
        // old descriptor stays.
        TableEngine::commitStaged(dat);
    } catch (const TableError& e) {
        FileWrite::discard(descriptorPath);
        tell(e.message);
        return false;
    }
    if (const QString error = FileWrite::commit(descriptorPath); !error.isEmpty()) {
        tell(error);
        return false;
    }
    return true;
}

// Only a Damaged error leads to a repair; any other open error is reported and gives false, and
// the cursor is opened again only once, after a repair.
bool ContestFile::openWithRepair(LogCursor& cursor, const QString& folder, const QString& table) {
    cursor.close();
    cursor.setTable(folder, table);
    try {
        cursor.open();
        return true;
    } catch (const TableError& e) {
        if (e.kind != TableError::Damaged) {
            tell("Unknown error!!");
            return false;
        }
    }
    try {
        const auto r = TableEngine::repair(QDir(folder).filePath(table));
        // A repair that found nothing to fix means the open failed for some other reason, so the
        // cursor is not retried.
        if (!r.repaired) {
            tell("Table was valid!");
            return false;
        }
        cursor.open();
        tell("Table was corrupted, " + QString::number(r.recordCount) + " QSO's recovered");
        return true;
    } catch (const TableError&) {
        tell("Unknown error!!");
        return false;
    }
}

bool ContestFile::open(const QString& descriptorPath) {
    close();
    descriptor_.reset();
    path_.clear();
    // The absolute path is stored in path_, so saveAs's comparison and folder() do not depend on
    // the working folder.
    const QString path = QFileInfo(descriptorPath).absoluteFilePath();
    if (!QFileInfo::exists(path)) return false;
    try {
        // A repair that was cut off is finished before anything looks at the table.
        if (TableEngine::finishRepair(ContestPaths::dat(path))) {
            TableEngine::RepairResult r = TableEngine::repair(ContestPaths::dat(path));
            tell("Table was corrupted, " + QString::number(r.recordCount) + " QSO's recovered");
        }
    } catch (const TableError& e) {
        tell(e.message);
        return false;
    }
    // Settled before the descriptor is read, so the header that is loaded matches the rows in the
    // table.
    settleStagedDescriptor(path);
    if (!QFileInfo::exists(ContestPaths::dat(path)) ||
        !QFileInfo::exists(ContestPaths::idx(path))) {
        tell("Error opening file!");
        return false;
    }
    // Kept local until both version checks pass, so a refused file leaves descriptor_ null and
    // path_ empty, as set just above.
    auto ini = std::make_unique<IniFile>(path);
    if (ini->readString("Program", "Version") != Signature) {
        tell("Error opening file!");
        return false;
    }
    if (ini->readString("Program", "TableVersion") != TableVersion) {
        tell("Sorry wrong table version. Please upgrade table!");
        return false;
    }
    descriptor_ = std::move(ini);
    path_ = path;
    // Loaded over the header in use: what the file does not hold (the city, the operator
    // list, the band comments of an older descriptor) stays as the operator typed it.
    header.load(*descriptor_);
    activeBand = descriptor_->readInteger("Program", "ActiveBand", 0);
    activeMode = descriptor_->readInteger("Program", "ActiveMode", 0);
    activeOperator = descriptor_->readString("Program", "ActiveOperator");

    // All three cursors open the same table; the first that fails closes every cursor and the open
    // fails.
    for (LogCursor* c : {&tekmovanjeTable, &logTable, &searchTable})
        if (!openWithRepair(*c, folder(), tableName())) {
            close();
            return false;
        }
    // Search looks through all bands by call; the log view and the rules cursor are later narrowed
    // to one band through setBandRange.
    searchTable.setIndex("ByCall");
    for (LogCursor* c : {&tekmovanjeTable, &logTable})
        c->setIndex("ByBand");
    logTable.last();
    open_ = true;
    return true;
}

void ContestFile::close() {
    // The mirror is closed too; open_ false turns writeDescriptor and stageDescriptor into no-ops.
    for (LogCursor* c : {&logTable, &tekmovanjeTable, &searchTable, &mirror_})
        c->close();
    open_ = false;
}

bool ContestFile::writeDescriptorTo(IniFile& ini) const {
    {
        // The inner scope ends the Batch before ini.ok() is read, so the result covers every key
        // written inside it.
        IniFile::Batch batch(ini);
        ini.writeString("Program", "Version", Signature);
        ini.writeString("Program", "TableVersion", TableVersion);
        ini.writeInteger("Program", "ActiveBand", activeBand);
        ini.writeInteger("Program", "ActiveMode", activeMode);
        ini.writeString("Program", "ActiveOperator", activeOperator);
        header.save(ini);
    }
    return ini.ok();
}

bool ContestFile::writeDescriptor() {
    // With no contest open there is nothing to write, which counts as success.
    if (!open_ || !descriptor_) return true;
    if (writeDescriptorTo(*descriptor_)) return true;
    // What is in memory was not stored: read the file again so that both agree.
    const QString error = descriptor_->error();
    // The file kept its old text; reloading drops the unsaved values so memory matches the file
    // again.
    descriptor_->reload();
    descriptorError_ = error;
    return false;
}

qint32 ContestFile::descriptorMark(const QByteArray& bytes) {
    // The first four bytes of the SHA-1, big-endian, as a signed 32-bit value; 0 becomes 1 because
    // stageDescriptor and settleStagedDescriptor use 0 to mean no mark.
    const QByteArray h = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    const qint32 mark = qint32((quint32(quint8(h[0])) << 24) | (quint32(quint8(h[1])) << 16) |
                               (quint32(quint8(h[2])) << 8) | quint32(quint8(h[3])));
    return mark == 0 ? 1 : mark;
}

qint32 ContestFile::stageDescriptor() {
    descriptorError_.clear();
    if (!open_ || !descriptor_) return 0;
    // Starts from the open descriptor's bytes, so keys this class does not write are carried over;
    // the program keys and header are then written on top.
    IniFile ini = IniFile::fromBytes(descriptor_->toBytes());
    writeDescriptorTo(ini);
    const QByteArray bytes = ini.toBytes();
    if (const QString error = FileWrite::stage(path_, bytes); !error.isEmpty()) {
        descriptorError_ = error;
        return 0;
    }
    // The mark comes from exactly the staged bytes, which is what settleStagedDescriptor hashes
    // again on the next open.
    return descriptorMark(bytes);
}

bool ContestFile::commitDescriptor() {
    const QByteArray staged = QFile::encodeName(stagedPath(path_));
    const QFileInfo fi(path_);
    // Renames onto the link's target, the file stagedPath staged beside; a rename within one
    // folder replaces the file in a single step.
    const QByteArray target = QFile::encodeName(fi.isSymLink() ? fi.symLinkTarget() : path_);
    // On failure the staged file stays: the next open puts it in place, as the rows are stored.
    if (::rename(staged.constData(), target.constData()) != 0) {
        descriptorError_ = FileWrite::systemMessage("write", path_, errno);
        return false;
    }
    // Reloaded so the in-memory descriptor holds the committed text.
    if (descriptor_) descriptor_->reload();
    return true;
}

void ContestFile::discardDescriptor() {
    FileWrite::discard(path_);
}

bool ContestFile::saveAs(const QString& descriptorPath) {
    if (!open_) return false;
    const QString target = QFileInfo(descriptorPath).absoluteFilePath();
    // path_ is stored absolute by open, so the target is made absolute before the comparison.
    if (target == path_) return false;
    try {
        TableEngine::copy(datPath(), ContestPaths::dat(target));
    } catch (const TableError& e) {
        tell(e.message);
        return false;
    }
    // Removing any old file first makes the new descriptor hold only what writeDescriptorTo
    // writes.
    QFile::remove(target);
    IniFile ini(target);
    if (!writeDescriptorTo(ini)) {
        // The copied table is removed when its descriptor could not be written.
        QFile::remove(ContestPaths::dat(target));
        QFile::remove(ContestPaths::idx(target));
        tell(ini.error());
        return false;
    }
    // open closes the current contest and switches to the copy.
    return open(target);
}

QString ContestFile::bandRangeEnd(const QString& band) {
    // For "2m" the range end is "2{"; in ASCII '{' comes right after 'z'.
    return band.left(band.size() - 1) + "{";
}

void ContestFile::setBandRange(LogCursor& cursor, const QString& band) {
    cursor.setIndex("ByBand");
    cursor.setRange(band, bandRangeEnd(band));
    cursor.last();
}

bool ContestFile::isContestFolder(const QString& dir) const {
    // Through links, "..", "." and trailing slashes alike: one folder, one canonical path.
    const QString a = QFileInfo(dir).canonicalFilePath();
    const QString b = QFileInfo(folder()).canonicalFilePath();
    return !a.isEmpty() && a == b;
}

bool ContestFile::backup(const QString& backupFolder, const std::function<void()>& betweenCopies) {
    const QString dir = withSlash(backupFolder);
    if (!QFileInfo(backupFolder).isDir() || isContestFolder(backupFolder) ||
        !QFileInfo::exists(datPath()))
        return false;
    try {
        // The second copy, <base>TMP, is written only after betweenCopies has run once after the
        // first.
        for (const QString& name : {baseName(), baseName() + "TMP"}) {
            TableEngine::copy(datPath(), dir + name + ".dat");
            IniFile ini(dir + name + ".vhf");
            if (!writeDescriptorTo(ini)) return false; // the next tick tries again
            if (name == baseName() && betweenCopies) betweenCopies();
        }
    } catch (const TableError&) {
        return false; // the next tick tries again
    }
    return true;
}

void ContestFile::openMirror(const QString& backupFolder) {
    mirror_.close();
    const QString dir = withSlash(backupFolder);
    // Refused by a case-insensitive text comparison and by canonical path, so neither spelling of
    // the own folder opens the mirror.
    if (dir.compare(folder(), Qt::CaseInsensitive) == 0 || isContestFolder(backupFolder)) return;
    if (!QFileInfo::exists(dir + "VHFBaza.dat")) return;
    mirror_.setTable(dir, "VHFBaza.dat");
    try {
        // A mirror that fails to open stays closed, and the operator is not told.
        mirror_.open();
    } catch (const TableError&) {
        mirror_.close();
    }
}

QString ContestFile::orderedQuerySql() const {
    // The table name is quoted because it contains a dot.
    return "SELECT * FROM \"" + tableName() + "\" ORDER BY Date,Time,Sent_QSO_Number,Call";
}

std::vector<QsoRecord> ContestFile::orderedQuery() const {
    if (!open_) return {};
    return queryLog(folder(), orderedQuerySql());
}
