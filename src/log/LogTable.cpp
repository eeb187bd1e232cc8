#include "LogTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <tuple>
#include <unistd.h>

#include "platform/FileWrite.h"

namespace {
constexpr const char* kTable = "QSO";

struct IndexDef {
    const char* name;
    std::vector<Col> cols;
    bool unique;
};
const std::vector<IndexDef>& indexDefs() {
    static const std::vector<IndexDef> defs{
        {"Primary", {Col::Date, Col::Time, Col::Band, Col::Sent_QSO_number, Col::Call}, true},
        {"ByCall", {Col::Call, Col::Date, Col::Time, Col::Sent_QSO_number}, false},
        {"ByBand", {Col::Band, Col::Sent_QSO_number, Col::Date, Col::Time}, false},
        {"ByWWL",
         {Col::Received_WWL, Col::Call, Col::Date, Col::Time, Col::Sent_QSO_number},
         false},
        {"ByBaseCall", {Col::BaseCall, Col::Date, Col::Time, Col::Sent_QSO_number}, false},
    };
    return defs;
}

bool isInteger(Col c) {
    return c == Col::Sent_QSO_number || c == Col::Received_QSO_number || c == Col::QSO_points ||
           c == Col::QSO_distance || c == Col::QSO_azimuth;
}

QString engineMessage(sqlite3* db) {
    QString m = QString::fromUtf8(sqlite3_errmsg(db));
    // A refused write or open names the file and the system's reason ("Cannot write
    // /x/c.dat: No space left on device").
    const int rc = sqlite3_errcode(db) & 0xFF;
    if (rc != SQLITE_FULL && rc != SQLITE_IOERR && rc != SQLITE_CANTOPEN && rc != SQLITE_READONLY &&
        rc != SQLITE_PERM)
        return m;
    // The engine keeps no errno for a full disk; it only ever means this one.
    int sys = rc == SQLITE_FULL ? ENOSPC : sqlite3_system_errno(db);
    const char* file = sqlite3_db_filename(db, "main");
    const QString path = file && *file ? QString::fromLocal8Bit(file) : QString();
    // A table opened read-only refuses writes without asking the system: ask it now.
    if (sys == 0 && rc == SQLITE_READONLY && file && *file && ::access(file, W_OK) != 0)
        sys = errno;
    if (path.isEmpty()) return sys ? m + ": " + QString::fromLocal8Bit(std::strerror(sys)) : m;
    const QString verb = rc == SQLITE_CANTOPEN ? "open" : "write";
    if (sys) return FileWrite::systemMessage(verb, path, sys);
    return "Cannot " + verb + " " + path + ": " + m;
}

TableError::Kind kindOf(int rc) {
    rc &= 0xFF;
    return rc == SQLITE_CORRUPT ? TableError::Damaged : TableError::Other;
}

[[noreturn]] void fail(sqlite3* db, int rc) {
    throw TableError(kindOf(rc), engineMessage(db));
}

// A prepared statement that finalizes itself.
class Stmt {
  public:
    Stmt(sqlite3* db, const QString& sql) : db_(db) {
        const QByteArray s = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, s.constData(), int(s.size()), &st_, nullptr);
        if (rc != SQLITE_OK) fail(db, rc);
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return st_; }
    // True for a row, false when done; throws on error.
    bool step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(db_, rc);
    }
    // Ready for another run; also lets go of what a run that stopped early holds.
    void reset() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    void bindText(int i, const QString& v) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(st_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    void bindInt(int i, qint64 v) { sqlite3_bind_int64(st_, i, v); }

  private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        const QString m = engineMessage(db);
        sqlite3_free(msg);
        throw TableError(kindOf(rc), m);
    }
}

sqlite3* openDb(const QString& path, int flags) {
    sqlite3* db = nullptr;
    // A connection is only ever used by the thread that opened it: no locking of its own,
    // which is a good part of reading a large band.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString m = db ? engineMessage(db) : QString("cannot open %1").arg(path);
        sqlite3_close(db);
        throw TableError(TableError::Other, m);
    }
    sqlite3_busy_timeout(db, 10000);
    sqlite3_extended_result_codes(db, 0);
    return db;
}

struct DbCloser {
    sqlite3* db;
    ~DbCloser() { sqlite3_close(db); }
};

QString columnList() {
    QStringList names;
    for (const QString& n : LogColumns::names())
        names << '"' + n + '"';
    return names.join(',');
}

QString selectSql() {
    return "SELECT rowid," + columnList() + " FROM " + kTable;
}

QString text(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
}

int digits(const unsigned char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// "yyyy-MM-dd" and "hh:mm:ss" without the general parsers, which dominate reading a log.
QDate dateAt(sqlite3_stmt* st, int i) {
    const unsigned char* p = sqlite3_column_text(st, i);
    if (!p || sqlite3_column_bytes(st, i) != 10) return {};
    return QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
}

QTime timeAt(sqlite3_stmt* st, int i) {
    const unsigned char* p = sqlite3_column_text(st, i);
    if (!p || sqlite3_column_bytes(st, i) != 8) return {};
    return QTime(digits(p, 2), digits(p + 3, 2), digits(p + 6, 2));
}

// Last_updated as "yyyy-MM-dd hh:mm:ss", a local wall-clock time kept without a zone: looking
// the zone up for every row of a large log costs more than reading it. None unless the text
// has that length.
std::optional<std::pair<QDate, QTime>> updatedAt(sqlite3_stmt* st, int i) {
    const unsigned char* p = sqlite3_column_text(st, i);
    if (!p || sqlite3_column_bytes(st, i) != 19) return std::nullopt;
    return std::pair{QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2)),
                     QTime(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2))};
}

// Reads the rows of one statement. A text that repeats the previous row's (band, mode,
// reports, operator) shares its string, which keeps a large log small in memory and quick
// to read.
class RowReader {
  public:
    QsoRecord read(sqlite3_stmt* st) {
        QsoRecord r;
        r.rowId = sqlite3_column_int64(st, 0);
        r.Date = dateAt(st, 1);
        r.Time = timeAt(st, 2);
        r.Band = shared(st, 3);
        r.Freq = shared(st, 4);
        r.Sent_QSO_number = sqlite3_column_int(st, 5);
        r.Call = text(st, 6);
        // Mostly the call itself.
        const auto* call = sqlite3_column_text(st, 6);
        const auto* base = sqlite3_column_text(st, 7);
        const int n = sqlite3_column_bytes(st, 7);
        if (call && base && n == sqlite3_column_bytes(st, 6) &&
            std::memcmp(call, base, size_t(n)) == 0)
            r.BaseCall = r.Call;
        else
            r.BaseCall = text(st, 7);
        r.Mode = shared(st, 8);
        r.Sent_RST = shared(st, 9);
        r.Received_RST = shared(st, 10);
        r.Received_QSO_number = sqlite3_column_int(st, 11);
        r.Received_Exchange = shared(st, 12);
        r.Received_WWL = text(st, 13);
        r.QSO_points = sqlite3_column_int(st, 14);
        r.QSO_distance = sqlite3_column_int(st, 15);
        r.QSO_azimuth = sqlite3_column_int(st, 16);
        for (auto [field, i] : {std::pair{&QsoRecord::New_Exchange, 17},
                                {&QsoRecord::New_WWL, 18},
                                {&QsoRecord::New_DXCC, 19},
                                {&QsoRecord::Duplicate_QSO, 20},
                                {&QsoRecord::Remarks, 21},
                                {&QsoRecord::Sent_QSL, 22},
                                {&QsoRecord::Received_QSL, 23},
                                {&QsoRecord::Operator, 24}})
            r.*field = shared(st, i);
        if (const auto updated = updatedAt(st, 25))
            r.Last_updated = QDateTime(updated->first, updated->second, Qt::UTC);
        return r;
    }

  private:
    QString shared(sqlite3_stmt* st, int i) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        if (!p) return QString();
        const size_t n = size_t(sqlite3_column_bytes(st, i));
        std::string& last = bytes_[size_t(i)];
        if (n != last.size() || std::memcmp(p, last.data(), n) != 0) {
            last.assign(p, n);
            text_[size_t(i)] = QString::fromUtf8(p, qsizetype(n));
        }
        return text_[size_t(i)];
    }

    std::array<std::string, ColumnCount + 1> bytes_;
    std::array<QString, ColumnCount + 1> text_;
};

QsoRecord readRow(sqlite3_stmt* st) {
    return RowReader().read(st);
}

// The slot of the statement's row in the store: the one it has when the store holds the row,
// else the row packed from the statement's bytes without making strings of them.
RowStore::Slot keepRow(RowStore& store, sqlite3_stmt* st) {
    const qint64 id = sqlite3_column_int64(st, 0);
    if (const RowStore::Slot s = store.find(id); s != RowStore::NoSlot) return s;
    RowStore::Fields f;
    f.rowId = id;
    f.date = dateAt(st, 1);
    f.time = timeAt(st, 2);
    int k = 0;
    for (int i : {5, 11, 14, 15, 16})
        f.numbers[k++] = sqlite3_column_int(st, i);
    if (const auto updated = updatedAt(st, 25)) std::tie(f.updatedDate, f.updatedTime) = *updated;
    k = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        if (!LogColumns::isText(Col(c))) continue;
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c + 1));
        f.nulls[k] = p == nullptr;
        if (p) f.texts[k] = std::string_view(p, size_t(sqlite3_column_bytes(st, c + 1)));
        ++k;
    }
    return store.add(f);
}

// Binds the 25 values from parameter first on.
void bindRecord(Stmt& s, const QsoRecord& r, int first) {
    for (int i = 0; i < ColumnCount; ++i) {
        const Col c = Col(i);
        const int p = first + i;
        if (isInteger(c)) {
            s.bindInt(p, r.value(c).toLongLong());
        } else if (c == Col::Date) {
            if (r.Date.isValid()) s.bindText(p, r.Date.toString(Qt::ISODate));
        } else if (c == Col::Time) {
            if (r.Time.isValid()) s.bindText(p, r.Time.toString("hh:mm:ss"));
        } else if (c == Col::Last_updated) {
            if (r.Last_updated.isValid())
                s.bindText(p, r.Last_updated.toString("yyyy-MM-dd hh:mm:ss"));
        } else {
            s.bindText(p, r.value(c).toString().left(LogColumns::width(c)));
        }
    }
}

void createSchema(sqlite3* db) {
    QStringList cols;
    for (int i = 0; i < ColumnCount; ++i)
        cols << '"' + LogColumns::name(Col(i)) + "\" " + (isInteger(Col(i)) ? "INTEGER" : "TEXT");
    QString sql = QString("CREATE TABLE %1 (%2);").arg(kTable, cols.join(','));
    for (const IndexDef& d : indexDefs()) {
        QStringList keys;
        for (Col c : d.cols)
            keys << '"' + LogColumns::name(c) + '"';
        sql += QString("CREATE %1INDEX \"%2\" ON %3(%4);")
                   .arg(d.unique ? "UNIQUE " : "", d.name, kTable, keys.join(','));
    }
    exec(db, sql.toUtf8().constData());
}

void setDurable(sqlite3* db) {
    // A rollback journal (not WAL) so that a contest on a shared network folder works.
    exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
}

QByteArray idxText() {
    QByteArray out = "[Indexes]\r\n";
    for (const IndexDef& d : indexDefs()) {
        QStringList keys;
        for (Col c : d.cols)
            keys << LogColumns::name(c);
        out += QByteArray(d.name) + '=' + keys.join(';').toLatin1() +
               (d.unique ? ";primary;unique" : "") + "\r\n";
    }
    out += "\r\n[TextIndex]\r\nStopWords=" + TableEngine::stopWords().join(' ').toLatin1() + "\r\n";
    out += "SpaceChars=" + TableEngine::spaceChars().toHex() + "\r\n";
    out += "IncludeChars=" + TableEngine::includeChars().toHex() + "\r\n";
    return out;
}

void writeFileAtomic(const QString& path, const QByteArray& bytes) {
    const QString error = FileWrite::replace(path, bytes);
    if (!error.isEmpty()) throw TableError(TableError::Other, error);
}

// Makes an empty file, so that a folder or disk that refuses it is told in the system's words
// before the engine tries (its own text says only "unable to open database file").
void touchNew(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw TableError(TableError::Other, FileWrite::systemMessage("write", path, errno));
    ::close(fd);
}

// Reads every row that can still be read, stepping over damaged pages.
std::vector<QsoRecord> readTolerant(sqlite3* db) {
    std::vector<QsoRecord> out;
    const QString sql = selectSql() + " WHERE rowid >= ? ORDER BY rowid";
    auto readFrom = [&](qint64 from, bool collect) -> std::pair<bool, qint64> {
        // Returns (reached the end cleanly, last rowid read).
        qint64 last = from - 1;
        try {
            Stmt s(db, sql);
            s.bindInt(1, from);
            while (s.step()) {
                if (!collect) return {false, sqlite3_column_int64(s.get(), 0)};
                out.push_back(readRow(s.get()));
                last = out.back().rowId;
            }
            return {true, last};
        } catch (const TableError&) {
            return {false, collect ? last : -1};
        }
    };
    qint64 from = std::numeric_limits<qint64>::min() + 1;
    for (;;) {
        auto [done, last] = readFrom(from, true);
        if (done) break;
        // Damage after `last`: find the first rowid from which reading works again.
        qint64 bad = std::max(last, from);
        qint64 step = 1, good = -1;
        while (step < (qint64(1) << 40)) {
            auto [ok, _] = readFrom(bad + step, false);
            (void)_;
            const bool readable = ok || readFrom(bad + step, false).second >= 0;
            if (readable) {
                good = bad + step;
                break;
            }
            step *= 2;
        }
        if (good < 0) break;
        qint64 lo = bad + step / 2, hi = good; // lo unreadable, hi readable
        while (hi - lo > 1) {
            const qint64 mid = lo + (hi - lo) / 2;
            auto [ok, r] = readFrom(mid, false);
            if (ok || r >= 0)
                hi = mid;
            else
                lo = mid;
        }
        from = hi;
    }
    return out;
}

bool quickCheckOk(sqlite3* db) {
    try {
        Stmt s(db, "PRAGMA quick_check(1)");
        return s.step() && text(s.get(), 0) == "ok";
    } catch (const TableError&) {
        return false;
    }
}

// A table found sound by the whole check is not checked again while its file is exactly as it
// was then: the check reads every page, which is most of what opening a large log costs. What
// was checked is remembered in the user's cache folder, never beside the contest.
namespace Checked {
struct State {
    QByteArray text; // identity, size, times and the engine's change counter
    timespec modified, changed;
};

// None while a journal is left (the next read plays it back) or the file cannot be read.
std::optional<State> fileState(const QString& path) {
    if (QFileInfo::exists(path + "-journal")) return std::nullopt;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    char counter[4] = {};
    const bool ok = ::fstat(fd, &st) == 0 && ::pread(fd, counter, 4, 24) == 4;
    ::close(fd);
    if (!ok) return std::nullopt;
    const QString text = QString("%1 %2 %3.%4 %5.%6 %7")
                             .arg(st.st_ino)
                             .arg(st.st_size)
                             .arg(st.st_mtim.tv_sec)
                             .arg(st.st_mtim.tv_nsec)
                             .arg(st.st_ctim.tv_sec)
                             .arg(st.st_ctim.tv_nsec)
                             .arg(QString::fromLatin1(QByteArray(counter, 4).toHex()));
    return State{text.toLatin1(), st.st_mtim, st.st_ctim};
}

QString stampPath(const QString& path) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) return {};
    const QByteArray key = QFileInfo(path).absoluteFilePath().toUtf8();
    return cache + "/Ostrelog/table-checks/" +
           QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex();
}

bool unchangedSince(const QString& path) {
    const QString stamp = stampPath(path);
    const auto state = fileState(path);
    if (stamp.isEmpty() || !state) return false;
    QFile f(stamp);
    return f.open(QIODevice::ReadOnly) && f.readAll() == state->text;
}

void remember(const QString& path) {
    const QString stamp = stampPath(path);
    const auto state = fileState(path);
    timespec now{};
    if (stamp.isEmpty() || !state || ::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) return;
    // File times come from the coarse clock: a file changed in this same tick could change
    // again without its times moving, so it is remembered only once the tick is over.
    auto before = [&](const timespec& t) {
        return t.tv_sec < now.tv_sec || (t.tv_sec == now.tv_sec && t.tv_nsec < now.tv_nsec);
    };
    if (!before(state->modified) || !before(state->changed)) return;
    QDir().mkpath(QFileInfo(stamp).absolutePath());
    // Only a cache: a stamp that cannot be written means the next open checks again.
    FileWrite::replace(stamp, state->text);
}
} // namespace Checked

// Checks that the file is a sound log table; throws Damaged or Other. whole: also reads every
// page for damage, unless the file is as it was when last found sound.
void verify(sqlite3* db, const QString& path, bool whole = true) {
    int tables = 0;
    bool hasLog = false;
    try {
        Stmt s(db, "SELECT name FROM sqlite_master WHERE type='table'");
        while (s.step()) {
            ++tables;
            if (text(s.get(), 0) == kTable) hasLog = true;
        }
    } catch (const TableError& e) {
        if (e.message.contains("not a database")) throw TableError(TableError::Other, e.message);
        throw;
    }
    if (!hasLog) {
        // A file cut down to nothing is a damaged table; anything else is not ours.
        if (tables == 0 && QFileInfo(path).size() < 512)
            throw TableError(TableError::Damaged, "The log table is empty or truncated");
        throw TableError(TableError::Other, "Not a log table: " + path);
    }
    if (!whole) return;
    if (!quickCheckOk(db))
        throw TableError(TableError::Damaged, "database disk image is malformed");
}
} // namespace

// ---------------------------------------------------------------------------------------------

// One connection per table file in this program; every cursor on the file shares it.
class SharedTable {
  public:
    using Slot = RowStore::Slot;
    struct Change {
        qint64 generation;
        enum Kind { Insert, Update, Delete } kind;
        Slot record; // the row as it is now (NoSlot for Delete)
        Slot old;    // Update, Delete: the row as it was, to find it in a sorted view (NoSlot
                     // when no view read it)
    };

    explicit SharedTable(const QString& path) : path_(path) {
        const bool checked = Checked::unchangedSince(path);
        db_ = openDb(path, SQLITE_OPEN_READWRITE);
        try {
            verify(db_, path, !checked);
            if (!checked) Checked::remember(path);
            setDurable(db_);
            dataVersion_ = readDataVersion();
        } catch (...) {
            dataVersionStmt_.reset();
            sqlite3_close(db_);
            throw;
        }
    }
    ~SharedTable() {
        for (auto* s : {&insert_, &update_, &remove_, &dataVersionStmt_})
            s->reset();
        sqlite3_close(db_);
    }

    static std::shared_ptr<SharedTable> get(const QString& path) {
        static std::map<QString, std::weak_ptr<SharedTable>> open;
        const QString key = QFileInfo(path).absoluteFilePath();
        if (auto t = open[key].lock()) return t;
        auto t = std::make_shared<SharedTable>(key);
        open[key] = t;
        return t;
    }

    sqlite3* db() const { return db_; }
    qint64 generation() const { return generation_; }
    // The rows every view of this program holds slots into.
    const std::shared_ptr<RowStore>& store() const { return store_; }

    // A program that keeps views of the rows or writes (the log window) holds the rows packed
    // in its store: SQLite's own page cache beside them is kept at 1 MiB (the file's pages
    // stay in the system's cache). A single pass (a command) keeps the engine's default.
    void setPageCache() {
        if (pageCacheSet_) return;
        exec(db_, "PRAGMA cache_size=-1024");
        pageCacheSet_ = true;
    }

    // The rows a view read at the current generation, for another view asking for the same
    // rows (the log view and the rules on one band): they are read from the table once.
    const RowList* snapshot(const QString& query) const {
        for (const auto& [q, rows] : snapshots_)
            if (q == query) return &rows;
        return nullptr;
    }
    void keepSnapshot(const QString& query, const RowList& rows) {
        snapshots_.emplace_back(query, rows);
    }
    qint64 reloadGeneration() const { return reloadGeneration_; }
    const std::vector<Change>& changes() const { return changes_; }

    void checkExternal() {
        const qint64 v = readDataVersion();
        if (v != dataVersion_) {
            dataVersion_ = v;
            reloadAll();
        }
    }

    // Stores the row; its slot holds it with its new rowId.
    Slot insert(const QsoRecord& r) {
        setPageCache();
        Stmt& s =
            prepared(insert_, QString("INSERT INTO %1 VALUES(%2)")
                                  .arg(kTable, QString("?,").repeated(ColumnCount - 1) + "?"));
        Finished done{s};
        bindRecord(s, r, 1);
        s.step();
        QsoRecord stored = r;
        stored.rowId = sqlite3_last_insert_rowid(db_);
        const Slot slot = store_->add(stored);
        record(Change::Insert, slot);
        return slot;
    }

    // One statement, so a row is either all old or all new; false when the row is gone.
    bool update(const QsoRecord& r) {
        setPageCache();
        QStringList sets;
        for (const QString& n : LogColumns::names())
            sets << '"' + n + "\"=?";
        Stmt& s = prepared(update_,
                           QString("UPDATE %1 SET %2 WHERE rowid=?").arg(kTable, sets.join(',')));
        Finished done{s};
        bindRecord(s, r, 1);
        s.bindInt(ColumnCount + 1, r.rowId);
        s.step();
        if (sqlite3_changes(db_) == 0) return false;
        const Slot old = store_->find(r.rowId);
        record(Change::Update, store_->add(r), old);
        return true;
    }

    bool remove(qint64 rowId) {
        setPageCache();
        Stmt& s = prepared(remove_, QString("DELETE FROM %1 WHERE rowid=?").arg(kTable));
        Finished done{s};
        s.bindInt(1, rowId);
        s.step();
        if (sqlite3_changes(db_) == 0) return false;
        const Slot old = store_->find(rowId);
        store_->forget(rowId);
        record(Change::Delete, RowStore::NoSlot, old);
        return true;
    }

    // Rows per band, from the band index alone.
    std::map<QString, int> bandCounts() {
        Stmt s(db_, QString("SELECT Band,count(*) FROM %1 GROUP BY Band").arg(kTable));
        std::map<QString, int> out;
        while (s.step())
            out[text(s.get(), 0)] += sqlite3_column_int(s.get(), 1);
        return out;
    }

    // Several writes as one transaction: all of them or none. Every cursor reloads afterwards
    // rather than replaying a long list of changes.
    template <typename F> void inTransaction(F&& writes) {
        setPageCache();
        exec(db_, "BEGIN IMMEDIATE");
        try {
            writes();
            exec(db_, "COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        reloadAll();
    }

    void replaceBand(const QString& band, std::vector<QsoRecord>& records, qint32 mark) {
        inTransaction([&] {
            if (mark != 0)
                exec(db_, QString("PRAGMA user_version=%1").arg(mark).toUtf8().constData());
            Stmt del(db_, QString("DELETE FROM %1 WHERE Band=?").arg(kTable));
            del.bindText(1, band);
            del.step();
            Stmt ins(db_, QString("INSERT INTO %1 VALUES(%2)")
                              .arg(kTable, QString("?,").repeated(ColumnCount - 1) + "?"));
            for (QsoRecord& r : records) {
                sqlite3_reset(ins.get());
                sqlite3_clear_bindings(ins.get());
                bindRecord(ins, r, 1);
                ins.step();
                r.rowId = sqlite3_last_insert_rowid(db_);
            }
        });
    }

    void appendStream(const std::function<void(const LogCursor::RowSink&)>& produce) {
        inTransaction([&] {
            Stmt ins(db_, QString("INSERT INTO %1 VALUES(%2)")
                              .arg(kTable, QString("?,").repeated(ColumnCount - 1) + "?"));
            produce([&](const QsoRecord& record) {
                QsoRecord r = record;
                r.cutToWidths();
                ins.reset();
                bindRecord(ins, r, 1);
                ins.step();
            });
        });
    }

    std::map<QString, LogCursor::BandNumbers> bandNumbers() {
        Stmt s(
            db_,
            QString("SELECT Band,count(*),max(Sent_QSO_number) FROM %1 GROUP BY Band").arg(kTable));
        std::map<QString, LogCursor::BandNumbers> out;
        while (s.step()) {
            LogCursor::BandNumbers& n = out[text(s.get(), 0)];
            n.count += sqlite3_column_int(s.get(), 1);
            n.highest = std::max(n.highest, sqlite3_column_int(s.get(), 2));
        }
        return out;
    }

    void updateAll(const std::vector<QsoRecord>& records) {
        if (records.empty()) return;
        inTransaction([&] {
            QStringList sets;
            for (const QString& n : LogColumns::names())
                sets << '"' + n + "\"=?";
            Stmt s(db_, QString("UPDATE %1 SET %2 WHERE rowid=?").arg(kTable, sets.join(',')));
            for (const QsoRecord& r : records) {
                sqlite3_reset(s.get());
                sqlite3_clear_bindings(s.get());
                bindRecord(s, r, 1);
                s.bindInt(ColumnCount + 1, r.rowId);
                s.step();
            }
        });
    }

    void transaction(const std::function<void()>& work) {
        exec(db_, "BEGIN IMMEDIATE");
        try {
            work();
            exec(db_, "COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            // The store may hold rows that were rolled back: every cursor reloads.
            reloadAll();
            throw;
        }
    }

  private:
    // Statements used at every posting are prepared once; each use ends with a reset, so that
    // none holds the table's read lock against other stations.
    struct Finished {
        Stmt& s;
        ~Finished() { s.reset(); }
    };
    qint64 nextGeneration() {
        // Rows read before a change are no longer what a view would read.
        snapshots_.clear();
        return ++generation_;
    }
    // Every view reads its rows again, into a new store: the rows it held may be changed.
    void reloadAll() {
        reloadGeneration_ = nextGeneration();
        changes_.clear();
        store_ = std::make_shared<RowStore>();
    }
    Stmt& prepared(std::unique_ptr<Stmt>& slot, const QString& sql) {
        if (!slot) slot = std::make_unique<Stmt>(db_, sql);
        return *slot;
    }
    qint64 readDataVersion() {
        Stmt& s = prepared(dataVersionStmt_, "PRAGMA data_version");
        Finished done{s};
        return s.step() ? sqlite3_column_int64(s.get(), 0) : 0;
    }
    void record(Change::Kind k, Slot r, Slot old = RowStore::NoSlot) {
        changes_.push_back({nextGeneration(), k, r, old});
        // Cursors far behind simply reload.
        if (changes_.size() > 4096) {
            changes_.erase(changes_.begin(), changes_.begin() + 2048);
        }
    }

    QString path_;
    sqlite3* db_ = nullptr;
    qint64 dataVersion_ = 0;
    bool pageCacheSet_ = false;
    qint64 generation_ = 0;
    qint64 reloadGeneration_ = 0;
    std::vector<Change> changes_;
    std::vector<std::pair<QString, RowList>> snapshots_;
    std::shared_ptr<RowStore> store_ = std::make_shared<RowStore>();
    std::unique_ptr<Stmt> insert_, update_, remove_, dataVersionStmt_;
};

// ---------------------------------------------------------------------------------------------

namespace {
// A repaired table that is whole, waiting to take the table's name.
QString repairedPathFor(const QString& datPath) {
    return datPath + ".repaired";
}
} // namespace

namespace TableEngine {
QString idxPathFor(const QString& datPath) {
    QString p = datPath;
    if (p.endsWith(".dat", Qt::CaseInsensitive)) p.chop(4);
    return p + ".idx";
}

bool exists(const QString& folder, const QString& tableName) {
    const QString dat = QDir(folder).filePath(tableName);
    return QFileInfo::exists(dat) && QFileInfo::exists(idxPathFor(dat));
}

void createStaged(const QString& datPath) {
    const QString tmp = datPath + ".new";
    QFile::remove(tmp);
    try {
        touchNew(tmp);
        {
            sqlite3* db = openDb(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            DbCloser closer{db};
            exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
            exec(db, "BEGIN");
            createSchema(db);
            exec(db, "COMMIT");
        }
        const QString error = FileWrite::stage(idxPathFor(datPath), idxText());
        if (!error.isEmpty()) throw TableError(TableError::Other, error);
    } catch (const TableError&) {
        // Nothing half-made is left behind.
        discardStaged(datPath);
        throw;
    }
}

void commitStaged(const QString& datPath) {
    // A journal of an old table must not be played into the new one.
    QFile::remove(datPath + "-journal");
    if (::rename(QFile::encodeName(datPath + ".new").constData(),
                 QFile::encodeName(datPath).constData()) != 0) {
        const int error = errno;
        discardStaged(datPath);
        throw TableError(TableError::Other, FileWrite::systemMessage("write", datPath, error));
    }
    const QString error = FileWrite::commit(idxPathFor(datPath));
    if (!error.isEmpty()) throw TableError(TableError::Other, error);
}

void discardStaged(const QString& datPath) {
    QFile::remove(datPath + ".new");
    QFile::remove(datPath + ".new-journal");
    FileWrite::discard(idxPathFor(datPath));
}

void create(const QString& datPath) {
    if (QFileInfo::exists(datPath) && QFileInfo::exists(idxPathFor(datPath))) return;
    createStaged(datPath);
    commitStaged(datPath);
}

RepairResult repair(const QString& datPath) {
    RepairResult result;
    if (finishRepair(datPath)) {
        result.repaired = true;
        sqlite3* db = openDb(datPath, SQLITE_OPEN_READONLY);
        DbCloser closer{db};
        Stmt c(db, QString("SELECT count(*) FROM %1").arg(kTable));
        c.step();
        result.recordCount = sqlite3_column_int(c.get(), 0);
        return result;
    }
    if (!QFileInfo::exists(datPath)) return result;
    std::vector<QsoRecord> rows;
    {
        sqlite3* db = openDb(datPath, SQLITE_OPEN_READONLY);
        DbCloser closer{db};
        try {
            verify(db, datPath);
            // Sound: nothing to repair.
            Stmt s(db, QString("SELECT count(*) FROM %1").arg(kTable));
            s.step();
            result.recordCount = sqlite3_column_int(s.get(), 0);
            return result;
        } catch (const TableError& e) {
            if (e.kind != TableError::Damaged) throw;
        }
        // Lets the schema load although pages it points to are gone.
        exec(db, "PRAGMA writable_schema=ON");
        rows = readTolerant(db);
    }
    // Built aside under one name and renamed to another once whole, so that a crash at any
    // point leaves either the damaged table or a complete repaired one ready to be swapped in.
    const QString building = datPath + ".repair";
    QFile::remove(building);
    QFile::remove(building + "-journal");
    {
        sqlite3* db = openDb(building, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        DbCloser closer{db};
        exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN");
        createSchema(db);
        Stmt s(db, QString("INSERT OR IGNORE INTO %1 VALUES(%2)")
                       .arg(kTable, QString("?,").repeated(ColumnCount - 1) + "?"));
        for (const QsoRecord& r : rows) {
            sqlite3_reset(s.get());
            sqlite3_clear_bindings(s.get());
            bindRecord(s, r, 1);
            s.step();
        }
        exec(db, "COMMIT");
        Stmt c(db, QString("SELECT count(*) FROM %1").arg(kTable));
        c.step();
        result.recordCount = sqlite3_column_int(c.get(), 0);
    }
    if (::rename(QFile::encodeName(building).constData(),
                 QFile::encodeName(repairedPathFor(datPath)).constData()) != 0)
        throw TableError(TableError::Other, FileWrite::systemMessage("write", datPath, errno));
    finishRepair(datPath);
    result.repaired = true;
    return result;
}

bool finishRepair(const QString& datPath) {
    const QString repaired = repairedPathFor(datPath);
    if (!QFileInfo::exists(repaired)) return false;
    const QByteArray dat = QFile::encodeName(datPath);
    const QString damaged = datPath + ".damaged";
    // The damaged file stays beside the table: a second name for it first, so that the table's
    // own name is never without a file.
    if (QFileInfo::exists(datPath)) {
        QFile::remove(damaged);
        if (::link(dat.constData(), QFile::encodeName(damaged).constData()) != 0)
            QFile::copy(datPath, damaged);
    }
    // A journal left by the damaged file must not be played into the repaired one.
    QFile::remove(datPath + "-journal");
    if (::rename(QFile::encodeName(repaired).constData(), dat.constData()) != 0)
        throw TableError(TableError::Other, FileWrite::systemMessage("write", datPath, errno));
    if (!QFileInfo::exists(idxPathFor(datPath))) writeFileAtomic(idxPathFor(datPath), idxText());
    return true;
}

qint32 importMark(const QString& datPath) {
    // Read-write, so that a journal left by a killed write is rolled back before the read.
    sqlite3* db = openDb(datPath, SQLITE_OPEN_READWRITE);
    DbCloser closer{db};
    Stmt s(db, "PRAGMA user_version");
    return s.step() ? sqlite3_column_int(s.get(), 0) : 0;
}

void copy(const QString& datPath, const QString& destDatPath) {
    // Never over the table itself, however the destination's path reaches it.
    const QFileInfo dest(destDatPath);
    const QString source = QFileInfo(datPath).canonicalFilePath();
    if (source == dest.canonicalFilePath() ||
        source == QFileInfo(dest.absolutePath()).canonicalFilePath() + '/' + dest.fileName())
        return;
    const QString tmp = destDatPath + ".new";
    QFile::remove(tmp);
    {
        sqlite3* src = openDb(datPath, SQLITE_OPEN_READONLY);
        DbCloser srcCloser{src};
        sqlite3* dst = openDb(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        DbCloser dstCloser{dst};
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        if (!b) fail(dst, sqlite3_errcode(dst));
        int rc;
        while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) fail(dst, rc);
        exec(dst, "PRAGMA journal_mode=DELETE;");
    }
    QFile::remove(destDatPath);
    QFile::remove(destDatPath + "-journal");
    if (!QFile::rename(tmp, destDatPath))
        throw TableError(TableError::Other, "Cannot write " + destDatPath);
    QFile idx(idxPathFor(datPath));
    writeFileAtomic(idxPathFor(destDatPath),
                    idx.open(QIODevice::ReadOnly) ? idx.readAll() : idxText());
}

QStringList stopWords() {
    return {"A",  "AN",   "AND", "BE",   "FOR", "HOW", "IN",   "IS",   "IT",    "OF",  "ON",
            "OR", "THAT", "THE", "THIS", "TO",  "WAS", "WHAT", "WHEN", "WHICH", "WHY", "WILL"};
}

QByteArray spaceChars() {
    QByteArray out;
    for (int b = 1; b <= 31; ++b)
        out += char(b);
    out += " *+,-./:;<=>\\`";
    return out;
}

QByteArray includeChars() {
    QByteArray out;
    for (char c = '0'; c <= '9'; ++c)
        out += c;
    for (char c = 'A'; c <= 'Z'; ++c)
        out += c;
    out += '_';
    for (char c = 'a'; c <= 'z'; ++c)
        out += c;
    for (int b = 128; b <= 254; ++b)
        out += char(b);
    return out;
}
} // namespace TableEngine

// ---------------------------------------------------------------------------------------------

namespace {
QString stripQuotes(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && (v.startsWith('\'') || v.startsWith('"')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}
} // namespace

LogCursor::LogCursor() = default;
LogCursor::~LogCursor() = default;

void LogCursor::setTable(const QString& folder, const QString& tableName) {
    close();
    folder_ = folder;
    tableName_ = tableName;
    datPath_ = QDir(folder).filePath(tableName);
}

void LogCursor::open() {
    close();
    if (!QFileInfo::exists(datPath_) || !QFileInfo::exists(TableEngine::idxPathFor(datPath_)))
        throw TableError(TableError::Other, "Table " + datPath_ + " does not exist");
    table_ = SharedTable::get(datPath_);
    // Rows are read when first needed, so that opening and choosing an index and range
    // read the table once.
    stale_ = true;
    rows_.clear();
    pendingMove_ = Move::None;
    pos_ = 0;
    bof_ = true;
    eof_ = false;
}

void LogCursor::close() {
    table_.reset();
    rows_.setStore(nullptr);
    pendingMove_ = Move::None;
    pos_ = 0;
    bof_ = eof_ = true;
    state_ = State::Browse;
    seenGeneration_ = -1;
}

void LogCursor::setIndex(const QString& indexName) {
    int i = 0;
    if (!indexName.isEmpty()) {
        i = -1;
        for (size_t k = 0; k < indexDefs().size(); ++k)
            if (indexName.compare(indexDefs()[k].name, Qt::CaseInsensitive) == 0) i = int(k);
        if (i < 0) throw TableError(TableError::Other, "Index " + indexName + " not found");
    }
    index_ = i;
    hasRange_ = false;
    stale_ = true;
}

QString LogCursor::indexName() const {
    return index_ == 0 ? QString() : QString(indexDefs()[size_t(index_)].name);
}

void LogCursor::setRange(const QString& startKey, const QString& endKey) {
    hasRange_ = true;
    rangeStart_ = startKey;
    rangeEnd_ = endKey;
    stale_ = true;
    first();
}

void LogCursor::cancelRange() {
    hasRange_ = false;
    stale_ = true;
    first();
}

void LogCursor::setFilter(const QString& expression) {
    filterColumn_ = -1;
    const int eq = expression.indexOf('=');
    if (eq > 0) {
        filterColumn_ = LogColumns::indexOf(expression.left(eq).trimmed());
        if (filterColumn_ < 0)
            throw TableError(TableError::Other, "Field " + expression.left(eq) + " not found");
        filterValue_ = stripQuotes(expression.mid(eq + 1));
    }
    stale_ = true;
    first();
}

bool LogCursor::accepts(const QsoRecord& r) const {
    if (hasRange_) {
        const QString key = r.value(indexDefs()[size_t(index_)].cols.front()).toString();
        if (key.compare(rangeStart_) < 0 || key.compare(rangeEnd_) > 0) return false;
    }
    if (filterColumn_ >= 0 && r.value(Col(filterColumn_)).toString() != filterValue_) return false;
    return true;
}

bool LogCursor::less(Slot a, Slot b) const {
    const RowStore& store = rows_.store();
    for (Col c : indexDefs()[size_t(index_)].cols) {
        const int d = store.compare(a, b, c);
        if (d != 0) return d < 0;
    }
    return store.rowId(a) < store.rowId(b);
}

size_t LogCursor::lowerBound(Slot s, bool after) const {
    size_t lo = 0, hi = rows_.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const Slot m = rows_.slot(mid);
        if (after ? !less(s, m) : less(m, s))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void LogCursor::forSelected(const std::function<void(sqlite3_stmt*)>& visit) const {
    const IndexDef& def = indexDefs()[size_t(index_)];
    QString sql = selectSql();
    QStringList where;
    if (hasRange_) {
        const QString first = '"' + LogColumns::name(def.cols.front()) + '"';
        where << first + ">=?1" << first + "<=?2";
    }
    if (filterColumn_ >= 0) where << '"' + LogColumns::name(Col(filterColumn_)) + "\"=?3";
    if (!where.isEmpty()) sql += " WHERE " + where.join(" AND ");
    QStringList order;
    for (Col c : def.cols)
        order << '"' + LogColumns::name(c) + '"';
    sql += " ORDER BY " + order.join(',') + ",rowid";
    Stmt s(table_->db(), sql);
    if (hasRange_) {
        s.bindText(1, rangeStart_);
        s.bindText(2, rangeEnd_);
    }
    if (filterColumn_ >= 0) {
        if (isInteger(Col(filterColumn_)))
            s.bindInt(3, filterValue_.toLongLong());
        else
            s.bindText(3, filterValue_);
    }
    while (s.step())
        visit(s.get());
}

void LogCursor::reload() const {
    // The row it was on stays the current one when it is still in view.
    const bool hadRow = size_t(pos_) < rows_.size();
    const qint64 keep = hadRow ? rows_.rowId(size_t(pos_)) : 0;
    rows_.clear();
    rows_.setStore(table_->store());
    table_->setPageCache();
    const QString query = QString("%1|%2|%3|%4|%5|%6")
                              .arg(index_)
                              .arg(hasRange_)
                              .arg(rangeStart_, rangeEnd_)
                              .arg(filterColumn_)
                              .arg(filterValue_);
    if (const RowList* same = table_->snapshot(query)) {
        rows_ = *same;
    } else {
        RowStore& store = *table_->store();
        forSelected([this, &store](sqlite3_stmt* st) { rows_.push_back(keepRow(store, st)); });
        table_->keepSnapshot(query, rows_);
    }
    seenGeneration_ = table_->generation();
    stale_ = false;
    pos_ = 0;
    if (pendingMove_ == Move::Last) {
        pos_ = rows_.empty() ? 0 : int(rows_.size()) - 1;
        eof_ = true;
        bof_ = rows_.empty();
    } else if (pendingMove_ == Move::First || !hadRow) {
        bof_ = true;
        eof_ = rows_.empty();
    } else if (const Slot s = rows_.store().find(keep); s != RowStore::NoSlot) {
        if (const int at = find(s); at >= 0) pos_ = at;
    }
    pendingMove_ = Move::None;
    if (rows_.empty()) bof_ = eof_ = true;
}

int LogCursor::find(Slot s) const {
    const size_t at = lowerBound(s, false);
    if (at < rows_.size() && rows_.slot(at) == s) return int(at);
    // Its key is not the one this view holds (changed elsewhere before a refresh): look for it.
    const qint64 id = rows_.store().rowId(s);
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_.rowId(i) == id) return int(i);
    return -1;
}

void LogCursor::applyPending() const {
    const auto& changes = table_->changes();
    const bool covered = !changes.empty() && changes.front().generation <= seenGeneration_ + 1 &&
                         seenGeneration_ >= table_->reloadGeneration();
    if (!covered) return reload();
    const bool hadRow = size_t(pos_) < rows_.size();
    Slot keep = hadRow ? rows_.slot(size_t(pos_)) : RowStore::NoSlot;
    const RowStore& store = rows_.store();
    for (const auto& ch : changes) {
        if (ch.generation <= seenGeneration_) continue;
        if (ch.kind != SharedTable::Change::Insert && ch.old != RowStore::NoSlot) {
            if (const int at = find(ch.old); at >= 0) rows_.erase(size_t(at));
            if (keep == ch.old) keep = ch.record;
        }
        if (ch.kind != SharedTable::Change::Delete && accepts(store.record(ch.record)))
            rows_.insert(lowerBound(ch.record, true), ch.record);
    }
    seenGeneration_ = table_->generation();
    if (keep != RowStore::NoSlot)
        if (const int found = find(keep); found >= 0) pos_ = found;
    if (rows_.empty()) {
        pos_ = 0;
        bof_ = eof_ = true;
    } else if (size_t(pos_) >= rows_.size()) {
        pos_ = int(rows_.size()) - 1;
    }
}

void LogCursor::sync() const {
    if (!table_) return;
    if (stale_)
        reload();
    else if (seenGeneration_ != table_->generation())
        applyPending();
}

void LogCursor::placeAt(Slot s) {
    sync();
    if (s == RowStore::NoSlot) return;
    if (const int at = find(s); at >= 0) {
        pos_ = at;
        bof_ = eof_ = false;
    }
}

void LogCursor::first() {
    if (table_ && stale_) {
        // Opening and choosing an index and range read the rows once, when they are looked at.
        pendingMove_ = Move::First;
        return;
    }
    sync();
    pos_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void LogCursor::last() {
    if (table_ && stale_) {
        pendingMove_ = Move::Last;
        return;
    }
    sync();
    pos_ = rows_.empty() ? 0 : int(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.empty();
}

void LogCursor::next() {
    sync();
    if (size_t(pos_ + 1) < rows_.size()) {
        ++pos_;
        bof_ = eof_ = false;
    } else {
        eof_ = true;
    }
}

void LogCursor::prior() {
    sync();
    if (pos_ > 0 && !rows_.empty()) {
        --pos_;
        bof_ = eof_ = false;
    } else {
        bof_ = true;
    }
}

int LogCursor::moveBy(int n) {
    sync();
    int moved = 0;
    for (; n > 0 && !eof_; --n) {
        next();
        if (!eof_) ++moved;
    }
    for (; n < 0 && !bof_; ++n) {
        prior();
        if (!bof_) --moved;
    }
    return moved;
}

int LogCursor::recNo() const {
    sync();
    return rows_.empty() ? 0 : pos_ + 1;
}

void LogCursor::setRecNo(int n) {
    sync();
    if (rows_.empty()) return;
    pos_ = std::clamp(n, 1, int(rows_.size())) - 1;
    bof_ = eof_ = false;
}

int LogCursor::recordCount() const {
    sync();
    return int(rows_.size());
}

bool LogCursor::locate(const QString& column, const QVariant& value) {
    sync();
    const int c = LogColumns::indexOf(column);
    if (c < 0) throw TableError(TableError::Other, "Field " + column + " not found");
    for (size_t i = 0; i < rows_.size(); ++i)
        if (const QVariant v = rows_.value(i, Col(c));
            v == value || v.toString() == value.toString()) {
            pos_ = int(i);
            bof_ = eof_ = false;
            return true;
        }
    return false;
}

QsoRecord LogCursor::current() const {
    sync();
    return size_t(pos_) < rows_.size() ? rows_[size_t(pos_)] : QsoRecord();
}

QVariant LogCursor::value(const QString& column) const {
    if (state_ != State::Browse) return buffer_.value(column);
    return current().value(column);
}

const RowList& LogCursor::rows() const {
    sync();
    return rows_;
}

void LogCursor::forEachRow(const std::function<void(const QsoRecord&)>& visit) const {
    if (!table_) return;
    if (stale_ && readOnce_) {
        RowReader reader;
        return forSelected([&](sqlite3_stmt* st) { visit(reader.read(st)); });
    }
    for (const QsoRecord& r : rows())
        visit(r);
}

void LogCursor::forEachPacked(
    const std::function<void(const RowStore&, RowStore::Slot)>& visit) const {
    if (!table_) return;
    if (stale_ && readOnce_) {
        RowStore one(false);
        return forSelected([&](sqlite3_stmt* st) {
            one.clear();
            visit(one, keepRow(one, st));
        });
    }
    const RowList& all = rows();
    all.forEachSlot([&](Slot s) { visit(all.store(), s); });
}

std::map<QString, int> LogCursor::bandCounts() const {
    if (!table_) return {};
    return table_->bandCounts();
}

void LogCursor::appendValues(const QVariantList& values) {
    appendRecord(QsoRecord::fromValues(values));
}

void LogCursor::appendRecord(QsoRecord record) {
    if (!table_) throw TableError(TableError::Other, "Table is not open");
    record.cutToWidths();
    placeAt(table_->insert(record));
}

void LogCursor::appendRecords(const std::vector<QsoRecord>& records) {
    transaction([&] {
        for (QsoRecord r : records) {
            r.cutToWidths();
            table_->insert(r);
        }
    });
}

void LogCursor::appendStream(const std::function<void(const RowSink& store)>& produce) {
    if (!table_) throw TableError(TableError::Other, "Table is not open");
    table_->appendStream(produce);
    // Read again only when next looked at: a large import is not read back at once.
    stale_ = true;
}

std::map<QString, LogCursor::BandNumbers> LogCursor::bandNumbers() const {
    if (!table_) return {};
    return table_->bandNumbers();
}

void LogCursor::transaction(const std::function<void()>& work) {
    if (!table_) throw TableError(TableError::Other, "Table is not open");
    table_->transaction(work);
    if (!stale_) sync();
}

void LogCursor::edit() {
    if (!table_) throw TableError(TableError::Other, "Table is not open");
    sync();
    if (rows_.empty()) return append();
    buffer_ = rows_[size_t(pos_)];
    state_ = State::Edit;
}

void LogCursor::append() {
    if (!table_) throw TableError(TableError::Other, "Table is not open");
    buffer_ = QsoRecord();
    state_ = State::Insert;
}

void LogCursor::setValue(const QString& column, const QVariant& v) {
    if (state_ == State::Browse)
        throw TableError(TableError::Other, "Dataset not in edit or insert mode");
    if (LogColumns::indexOf(column) < 0)
        throw TableError(TableError::Other, "Field " + column + " not found");
    buffer_.setValue(column, v);
}

void LogCursor::post() {
    if (state_ == State::Browse) return;
    buffer_.cutToWidths();
    if (state_ == State::Insert) {
        const Slot s = table_->insert(buffer_);
        buffer_.rowId = table_->store()->rowId(s);
        state_ = State::Browse;
        placeAt(s);
    } else {
        const bool stored = table_->update(buffer_);
        state_ = State::Browse;
        if (stored) placeAt(table_->store()->find(buffer_.rowId));
    }
}

void LogCursor::cancel() {
    state_ = State::Browse;
}

void LogCursor::remove() {
    if (!table_) throw TableError(TableError::Other, "Table is not open");
    sync();
    if (rows_.empty()) return;
    const int keep = pos_;
    table_->remove(rows_.rowId(size_t(pos_)));
    sync();
    pos_ = std::min(keep, std::max(0, int(rows_.size()) - 1));
}

void LogCursor::replaceBand(const QString& band, std::vector<QsoRecord> records) {
    replaceBand(band, std::move(records), 0);
}

void LogCursor::replaceBand(const QString& band, std::vector<QsoRecord> records, qint32 mark) {
    if (!table_) throw TableError(TableError::Other, "Table is not open");
    if (state_ != State::Browse) throw TableError(TableError::Other, "Dataset is being edited");
    for (QsoRecord& r : records) {
        r.Band = band;
        r.cutToWidths();
    }
    table_->replaceBand(band, records, mark);
    // At the first row, read again only when next looked at: a large band is not read twice.
    rows_.clear();
    pendingMove_ = Move::None;
    pos_ = 0;
    bof_ = true;
    eof_ = false;
}

void LogCursor::updateRecords(const std::vector<QsoRecord>& records) {
    if (!table_) throw TableError(TableError::Other, "Table is not open");
    std::vector<QsoRecord> cut = records;
    for (QsoRecord& r : cut)
        r.cutToWidths();
    table_->updateAll(cut);
    if (!stale_) sync();
}

bool LogCursor::updateExisting(const QsoRecord& record) {
    if (!table_) throw TableError(TableError::Other, "Table is not open");
    QsoRecord cut = record;
    cut.cutToWidths();
    const bool stored = table_->update(cut);
    if (!stale_) sync();
    return stored;
}

bool LogCursor::removeRow(qint64 rowId) {
    if (!table_) throw TableError(TableError::Other, "Table is not open");
    sync();
    const int keep = pos_;
    const bool removed = table_->remove(rowId);
    sync();
    pos_ = std::min(keep, std::max(0, int(rows_.size()) - 1));
    return removed;
}

qint64 LogCursor::generation() const {
    sync();
    return seenGeneration_;
}

void LogCursor::refresh() {
    if (!table_) return;
    table_->checkExternal();
    // A view still to be read reads everything new when it is looked at.
    if (!stale_) sync();
}

void LogCursor::flush() {
    // Every posting is committed with synchronous=FULL: on disk when it returns.
}

// ---------------------------------------------------------------------------------------------

std::vector<QsoRecord> queryLog(const QString& folder, const QString& sql) {
    static const QRegularExpression re(
        R"re(^\s*SELECT\s+\*\s+FROM\s+"([^"]+)"(?:\s+WHERE\s+Band\s*=\s*(?:'([^']*)'|"([^"]*)"))?\s+ORDER\s+BY\s+([A-Za-z_,\s]+?)(?:\s+(ASC|DESC))?\s*$)re",
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) throw TableError(TableError::Other, "Unsupported query: " + sql);
    const QString dat = QDir(folder).filePath(m.captured(1));
    if (!QFileInfo::exists(dat))
        throw TableError(TableError::Other, "Table " + dat + " does not exist");
    QStringList order;
    const QString dir = m.captured(5).toUpper() == "DESC" ? " DESC" : "";
    for (const QString& c : m.captured(4).split(',', Qt::SkipEmptyParts)) {
        const int i = LogColumns::indexOf(c.trimmed());
        if (i < 0) throw TableError(TableError::Other, "Field " + c.trimmed() + " not found");
        order << '"' + LogColumns::name(Col(i)) + '"' + dir;
    }
    const bool byBand = m.hasCaptured(2) || m.hasCaptured(3);
    const QString band = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
    sqlite3* db = openDb(dat, SQLITE_OPEN_READONLY);
    DbCloser closer{db};
    Stmt s(db, selectSql() + (byBand ? " WHERE Band=?" : "") + " ORDER BY " + order.join(',') +
                   ",rowid" + dir);
    if (byBand) s.bindText(1, band);
    std::vector<QsoRecord> out;
    while (s.step())
        out.push_back(readRow(s.get()));
    return out;
}
