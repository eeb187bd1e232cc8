#pragma once
#include "QsoRecord.h"
#include "RowList.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

// An error of the table engine. Damaged: the table's file is damaged and a repair may help.
// Other: anything else (not a log table, missing files, a refused write such as a repeated
// primary key); message is the engine's own text.
struct TableError : std::runtime_error {
    enum Kind { Damaged, Other };
    TableError(Kind k, const QString& m)
        : std::runtime_error(m.toStdString()), kind(k), message(m) {}
    Kind kind;
    QString message;
};

// The log table on SQLite: <base>.dat holds the rows and their five indexes; <base>.idx beside
// it holds the index definitions and text-index settings. Both must exist to open.
namespace TableEngine {
QString idxPathFor(const QString& datPath);
bool exists(const QString& folder, const QString& tableName);
// Creates the empty table with its columns, indexes and text-index settings; nothing when
// the table exists.
void create(const QString& datPath);
// create in two steps, for a new contest that replaces an old one only when the whole new one
// could be written: createStaged makes the empty table beside the target (nothing is left
// when it throws), commitStaged puts it in place, discardStaged takes it away.
void createStaged(const QString& datPath);
void commitStaged(const QString& datPath);
void discardStaged(const QString& datPath);
struct RepairResult {
    bool repaired = false;
    int recordCount = 0;
};
// Rebuilds a damaged table from every row that can still be read; the damaged file is kept
// as <base>.dat.damaged. Nothing is changed when the table is sound. The repaired table is
// made whole as <base>.dat.repaired before it replaces the damaged one.
RepairResult repair(const QString& datPath);
// Puts a whole repaired table left by an interrupted repair in place; false when there is none.
bool finishRepair(const QString& datPath);
// The mark the last replaceBand with one stored (0 when none), read after any interrupted
// write of the table has been rolled back.
qint32 importMark(const QString& datPath);
// A consistent copy (also while others are writing), with its index file.
void copy(const QString& datPath, const QString& destDatPath);
// The text-index settings written into <base>.idx.
QStringList stopWords();
QByteArray spaceChars();
QByteArray includeChars();
} // namespace TableEngine

class SharedTable;
struct sqlite3_stmt;

// One view of an open log table with its own index, range, filter and position.
// Reading is from a snapshot that follows this program's own writes at once and other
// programs' writes at the next refresh().
class LogCursor {
  public:
    LogCursor();
    ~LogCursor();
    LogCursor(const LogCursor&) = delete;
    LogCursor& operator=(const LogCursor&) = delete;

    void setTable(const QString& folder, const QString& tableName);
    QString datPath() const { return datPath_; }
    void open(); // throws TableError
    void close();
    bool active() const { return table_ != nullptr; }

    // "" (the primary index), "ByCall", "ByBand", "ByWWL" or "ByBaseCall".
    void setIndex(const QString& indexName);
    QString indexName() const;
    // Range on the first column of the index, both ends included.
    void setRange(const QString& startKey, const QString& endKey);
    void cancelRange();
    // "Column=value" (the value may be quoted); an empty expression removes the filter.
    void setFilter(const QString& expression);

    void first();
    void last();
    void next();
    void prior();
    int moveBy(int n);
    int recNo() const; // from 1; 0 when empty
    void setRecNo(int n);
    bool bof() const {
        sync();
        return bof_;
    }
    bool eof() const {
        sync();
        return eof_;
    }
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    bool locate(const QString& column, const QVariant& value);

    // The current row (an empty record when there is none).
    QsoRecord current() const;
    QVariant value(const QString& column) const;
    // Every row of the view in index order.
    const RowList& rows() const;
    // Each row of the view in index order.
    void forEachRow(const std::function<void(const QsoRecord&)>& visit) const;
    // The same, handing each row packed, for a pass that reads a few of its columns.
    void forEachPacked(const std::function<void(const RowStore&, RowStore::Slot)>& visit) const;
    // A view gone over once from start to end (a command-line pass over a large log):
    // forEachRow then reads straight from the table and keeps nothing in memory.
    void setReadOnce(bool once) { readOnce_ = once; }
    // The number of rows of each band in the whole table, whatever the view's range.
    std::map<QString, int> bandCounts() const;

    // Writing. appendValues stores a row at once; edit/append + setValue + post change one.
    void appendValues(const QVariantList& values);
    void appendRecord(QsoRecord record);
    // Stores all rows or none.
    void appendRecords(const std::vector<QsoRecord>& records);
    // Stores every row that produce hands to store, in one transaction: all of them, or none
    // when produce throws. The rows are held nowhere in memory meanwhile (an import of any
    // size); every cursor on the table reads its rows again when next looked at.
    using RowSink = std::function<void(const QsoRecord&)>;
    void appendStream(const std::function<void(const RowSink& store)>& produce);
    // Each band's row count and highest Sent_QSO_number, read from the table alone.
    struct BandNumbers {
        int count = 0;
        int highest = 0;
    };
    std::map<QString, BandNumbers> bandNumbers() const;
    // Runs the writes of work as one transaction: all are stored, or none when it throws.
    void transaction(const std::function<void()>& work);
    void edit();
    void append();
    void setValue(const QString& column, const QVariant& v);
    bool editing() const { return state_ != State::Browse; }
    QsoRecord& buffer() { return buffer_; }
    void post();
    void cancel();
    void remove();

    // Deletes every row of the band (whatever the cursor's range) and stores the records with
    // that band, in one transaction: on an error nothing has changed. Every cursor on the
    // table sees the result; this one is at its first row.
    void replaceBand(const QString& band, std::vector<QsoRecord> records);
    // The same, with mark stored as the table's import mark in that transaction (0: none), so
    // that whoever finds a file staged with the import can tell whether the rows were stored.
    void replaceBand(const QString& band, std::vector<QsoRecord> records, qint32 mark);
    // Stores changed rows (found by rowId) in one transaction.
    void updateRecords(const std::vector<QsoRecord>& records);
    // Stores one row (found by rowId) whole; false when no such row is left because another
    // program deleted it.
    bool updateExisting(const QsoRecord& record);
    // Deletes the row with this rowId; false when no such row is left.
    bool removeRow(qint64 rowId);
    // Changes whenever the rows this program can see change, whoever wrote them: a view that
    // shows the rows compares it to know when to draw them again.
    qint64 generation() const;

    // Brings in rows that other programs wrote since the last look.
    void refresh();
    void flush();

  private:
    using Slot = RowStore::Slot;
    enum class State { Browse, Edit, Insert };
    // A move asked for before the rows were read is made when they are.
    enum class Move { None, First, Last };
    void sync() const;
    void reload() const;
    void applyPending() const;
    bool accepts(const QsoRecord& r) const;
    bool less(Slot a, Slot b) const;
    // Where the row goes in the view's order: before the rows equal to it, or after them.
    size_t lowerBound(Slot s, bool after) const;
    // Position of the row in the view (found by its key and rowId), -1 when it is not there.
    int find(Slot s) const;
    void placeAt(Slot s);
    // Runs the view's query on the table, handing each row of the statement to visit.
    void forSelected(const std::function<void(sqlite3_stmt*)>& visit) const;

    QString folder_, tableName_, datPath_;
    std::shared_ptr<SharedTable> table_;
    int index_ = 0;
    bool hasRange_ = false;
    QString rangeStart_, rangeEnd_;
    int filterColumn_ = -1;
    QString filterValue_;
    mutable RowList rows_;
    mutable Move pendingMove_ = Move::None;
    bool readOnce_ = false;
    mutable qint64 seenGeneration_ = -1;
    mutable bool stale_ = false;
    mutable int pos_ = 0;
    mutable bool bof_ = true, eof_ = true;
    State state_ = State::Browse;
    QsoRecord buffer_;
};

// The ordered read-only query, stated as SQL:
//   SELECT * FROM "<table>.dat" [WHERE Band='<band>'] ORDER BY col[,col...] [ASC|DESC]
// The table is looked up in folder. Throws TableError for anything else.
std::vector<QsoRecord> queryLog(const QString& folder, const QString& sql);
