/*
 * Tests LogCursor and TableEngine, which keep the contest log in an SQLite database file with a
 * separate index file, and show it through cursors that carry an index, a band range or a filter.
 * The helpers build records with a fixed date and hour, a fresh table with an open cursor, and
 * page-level damage to the file. The tests cover the created schema, and cursor movement inside a
 * range. They cover writes that reach every open cursor at once and share one row store, field
 * widths and key uniqueness, and SQL queries. They also cover rows written by a separate writer
 * program, concurrent and killed writers, repair of damaged files, the remembered soundness check,
 * copying and a read-once pass.
 */
#include "log/LogTable.h"
#include "common/TestSupport.h"
#include "log/ContestFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {
// Every record shares one date and the hour 14, so order among them comes from band, QSO number,
// call and minute; Last_updated is fixed so that rows can be compared field by field.
QsoRecord qso(const QString& band, int nr, const QString& call, int minute = 0) {
    QsoRecord r;
    r.Date = QDate(2026, 5, 2);
    r.Time = QTime(14, minute);
    r.Band = band;
    r.Sent_QSO_number = nr;
    r.Call = call;
    r.BaseCall = call;
    r.Mode = "SSB";
    r.Received_WWL = "JN75DS";
    r.Last_updated = QDateTime(QDate(2026, 5, 2), QTime(16, 0));
    return r;
}

// dir is declared first because members are built in declaration order and the initializer of dat
// reads dir; the constructor creates the table file before the cursor opens it.
struct Table {
    QTemporaryDir dir;
    QString dat = dir.filePath("log.dat");
    LogCursor cursor;
    Table() {
        TableEngine::create(dat);
        cursor.setTable(dir.path(), "log.dat");
        cursor.open();
    }
};

// Overwrites two pages in the middle of the rows of a table whose rows have remarks of 20 'r's
// (stored on the row pages only); the file keeps its size. False when there are too few pages.
bool overwriteTwoRowPages(const QString& dat) {
    QByteArray bytes = readAll(dat);
    // The page size is the big-endian two-byte field at offset 16 of the SQLite file header; below
    // 512 the helper gives up with false.
    const int pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
    if (pageSize < 512) return false;
    std::vector<int> rowPages;
    // Each run of 20 'r's maps to the page that holds it, and a page is recorded only when it
    // differs from the last one recorded, so runs on one page count once; the next search starts
    // 20 bytes on, past the run just found.
    for (qsizetype at = bytes.indexOf(QByteArray(20, 'r')); at >= 0;
         at = bytes.indexOf(QByteArray(20, 'r'), at + 20)) {
        const int page = int(at / pageSize);
        if (rowPages.empty() || rowPages.back() != page) rowPages.push_back(page);
    }
    if (rowPages.size() <= 20) return false;
    // The middle entry of the page list and the entry three places after it are overwritten, for
    // example entries 15 and 18 of 30 pages; the replacement has the same length, so the file
    // keeps its size.
    for (int page : {rowPages[rowPages.size() / 2], rowPages[rowPages.size() / 2 + 3]})
        bytes.replace(qsizetype(page) * pageSize, pageSize, QByteArray(pageSize, char(0xA5)));
    writeAll(dat, bytes);
    return true;
}

// The kind of error opening the cursor's table gives; none when it opens.
std::optional<TableError::Kind> openError(LogCursor& c) {
    try {
        c.open();
    } catch (const TableError& e) {
        return e.kind;
    }
    return std::nullopt;
}

QStringList calls(const LogCursor& c) {
    QStringList out;
    for (const QsoRecord& r : c.rows())
        out << r.Call;
    return out;
}
} // namespace

TEST(LogTable, CreatesColumnsIndexesAndTextIndexSettings) {
    Table t;
    sqlite3* db = nullptr;
    // The file is opened directly through sqlite3 to read the schema the engine created, without
    // going through LogCursor.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(t.dat).constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='index' ORDER BY name", -1,
                       &st, nullptr);
    QStringList indexes;
    while (sqlite3_step(st) == SQLITE_ROW)
        indexes << reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "PRAGMA table_info(QSO)", -1, &st, nullptr);
    QStringList columns;
    while (sqlite3_step(st) == SQLITE_ROW)
        columns << reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    // ORDER BY name makes the index list come back sorted, so the names are compared in that
    // order.
    EXPECT_EQ(indexes, QStringList({"ByBand", "ByBaseCall", "ByCall", "ByWWL", "Primary"}));
    EXPECT_EQ(columns, LogColumns::names());
    EXPECT_EQ(columns.size(), 25);
    EXPECT_EQ(TableEngine::spaceChars().size(), 45);
    EXPECT_EQ(TableEngine::includeChars().size(), 190);
    EXPECT_EQ(TableEngine::stopWords().size(), 22);
    // The index file sits next to the table at idxPathFor and holds both the key fields of ByBand
    // and the text index settings.
    const QByteArray idx = readAll(TableEngine::idxPathFor(t.dat));
    EXPECT_TRUE(idx.contains("ByBand=Band;Sent_QSO_number;Date;Time"));
    EXPECT_TRUE(idx.contains("StopWords=A AN AND BE"));
}

TEST(LogTable, BandRangeAndCursorMoves) {
    Table t;
    for (auto [band, nr, call] :
         std::vector<std::tuple<QString, int, QString>>{{"432 MHz", 2, "Q2B"},
                                                        {"70 MHz", 1, "Q7A"},
                                                        {"432 MHz", 1, "Q2A"},
                                                        {"144 MHz", 1, "Q1A"},
                                                        {"432 MHz", 3, "Q2C"}})
        t.cursor.appendRecord(qso(band, nr, call));
    ContestFile::setBandRange(t.cursor, "432 MHz");
    // bandRangeEnd raises the last character of the band name by one, 'z' to '{', giving the end
    // key of the 432 MHz range.
    EXPECT_EQ(ContestFile::bandRangeEnd("432 MHz"), "432 MH{");
    EXPECT_EQ(t.cursor.recordCount(), 3);
    // The three 432 MHz rows, appended with the QSO numbers 2, 1, 3, come back sorted by QSO
    // number.
    EXPECT_EQ(calls(t.cursor), QStringList({"Q2A", "Q2B", "Q2C"}));
    EXPECT_EQ(t.cursor.current().Call, "Q2C"); // the range starts at its last row
    EXPECT_TRUE(t.cursor.eof());
    t.cursor.first();
    EXPECT_TRUE(t.cursor.bof());
    EXPECT_EQ(t.cursor.recNo(), 1);
    // prior on the first row stays there and keeps bof set.
    t.cursor.prior();
    EXPECT_TRUE(t.cursor.bof());
    // moveBy stops at the end of the range and returns how far it actually moved: from row 1 of 3,
    // a step of 5 moves 2.
    EXPECT_EQ(t.cursor.moveBy(5), 2);
    EXPECT_EQ(t.cursor.current().Call, "Q2C");
    t.cursor.next();
    EXPECT_TRUE(t.cursor.eof());
    t.cursor.setRecNo(2);
    EXPECT_EQ(t.cursor.current().Call, "Q2B");
    EXPECT_FALSE(t.cursor.bof() || t.cursor.eof());
    // locate searches only inside the current range and moves the cursor to the match.
    EXPECT_TRUE(t.cursor.locate("Call", "Q2A"));
    EXPECT_EQ(t.cursor.recNo(), 1);
    EXPECT_FALSE(t.cursor.locate("Call", "Q7A")); // outside the range

    t.cursor.cancelRange();
    t.cursor.setIndex("ByCall");
    EXPECT_EQ(calls(t.cursor), QStringList({"Q1A", "Q2A", "Q2B", "Q2C", "Q7A"}));
    // setFilter takes a condition in SQL syntax over the columns; an empty condition drops it, and
    // all five rows count again.
    t.cursor.setFilter("Band='70 MHz'");
    EXPECT_EQ(calls(t.cursor), QStringList({"Q7A"}));
    t.cursor.setFilter("");
    EXPECT_EQ(t.cursor.recordCount(), 5);
}

TEST(LogTable, OwnWritesReachEveryCursorAtOnce) {
    Table t;
    LogCursor byCall, byBand;
    for (LogCursor* c : {&byCall, &byBand}) {
        c->setTable(t.dir.path(), "log.dat");
        c->open();
    }
    // byCall and byBand are opened before any row exists, so the lists below show that appends
    // through t.cursor reach them without a refresh.
    byCall.setIndex("ByCall");
    ContestFile::setBandRange(byBand, "144 MHz");
    t.cursor.appendRecord(qso("144 MHz", 1, "Q9ZZ"));
    t.cursor.appendRecord(qso("144 MHz", 2, "Q9AA"));
    t.cursor.appendRecord(qso("432 MHz", 1, "Q9MM"));
    EXPECT_EQ(calls(byCall), QStringList({"Q9AA", "Q9MM", "Q9ZZ"}));
    EXPECT_EQ(calls(byBand), QStringList({"Q9ZZ", "Q9AA"}));

    ASSERT_TRUE(byBand.locate("Call", "Q9ZZ"));
    // edit, setValue and post change the row through byBand; the new call moves it in byCall's
    // order from last place to between Q9AA and Q9MM.
    byBand.edit();
    byBand.setValue("Call", "Q9BB");
    // 40000 is above 32767, the largest signed 16-bit value.
    byBand.setValue("QSO_points", 40000);
    byBand.post();
    EXPECT_EQ(byBand.current().Call, "Q9BB");
    EXPECT_EQ(calls(byCall), QStringList({"Q9AA", "Q9BB", "Q9MM"}));
    ASSERT_TRUE(byCall.locate("Call", "Q9BB"));
    EXPECT_EQ(byCall.current().QSO_points, 40000); // full 32 bits in every cursor
    // remove deletes the row byCall stands on, the edited Q9BB, and byBand loses it as well.
    byCall.remove();
    EXPECT_EQ(calls(byBand), QStringList({"Q9AA"}));
    EXPECT_EQ(byBand.recordCount(), 1);
}

// The log view and the rules show the same band, and the partial search every band: each row
// is packed once in the table's store, whichever views show it, also after a posting.
TEST(LogTable, ViewsOfTheSameRowsHoldThemOnce) {
    Table t;
    std::vector<QsoRecord> rows;
    // Odd numbers go to 144 MHz and even ones to 432 MHz, 600 of each out of 1200.
    for (int nr = 1; nr <= 1200; ++nr)
        rows.push_back(qso(nr % 2 ? "144 MHz" : "432 MHz", nr, "Q" + QString::number(nr)));
    t.cursor.appendRecords(rows);
    LogCursor logView, rules, otherBand, allBands;
    for (LogCursor* c : {&logView, &rules, &otherBand, &allBands}) {
        c->setTable(t.dir.path(), "log.dat");
        c->open();
    }
    ContestFile::setBandRange(logView, "144 MHz");
    ContestFile::setBandRange(rules, "144 MHz");
    ContestFile::setBandRange(otherBand, "432 MHz");
    allBands.setIndex("ByCall");
    ASSERT_EQ(logView.recordCount(), 600);
    ASSERT_EQ(otherBand.recordCount(), 600);
    ASSERT_EQ(allBands.recordCount(), 1200);
    // store() is the packed row storage behind a view; every cursor on this table must return the
    // same object, and two views of one band must share their first slot.
    const RowStore& store = logView.rows().store();
    for (LogCursor* c : {&rules, &otherBand, &allBands})
        EXPECT_EQ(&c->rows().store(), &store);
    // One entry per row, although the rows are shown through four views.
    EXPECT_EQ(store.size(), 1200u);
    EXPECT_EQ(rules.rows().slot(0), logView.rows().slot(0));
    // A posting reaches every view as one more packed row.
    rules.appendRecord(qso("144 MHz", 5000, "Q9NEW"));
    EXPECT_EQ(logView.rows().back().Call, "Q9NEW");
    EXPECT_EQ(rules.rows().back().Call, "Q9NEW");
    EXPECT_EQ(logView.recordCount(), 601);
    EXPECT_EQ(allBands.recordCount(), 1201);
    EXPECT_EQ(otherBand.recordCount(), 600);
    EXPECT_EQ(store.size(), 1201u);
    // An edit packs the new row once; the old one is no longer shown.
    QsoRecord edited = logView.rows().back();
    edited.Call = "Q9EDIT";
    ASSERT_TRUE(logView.updateExisting(edited));
    EXPECT_EQ(rules.rows().back().Call, "Q9EDIT");
    EXPECT_EQ(allBands.rows().back().Call, "Q9EDIT");
    EXPECT_EQ(allBands.recordCount(), 1201);
    EXPECT_EQ(store.size(), 1202u);
}

TEST(LogTable, TextIsCutToWidthAndNumbersKeepTheirRange) {
    Table t;
    // The call has 18 characters and the remarks 50; stored, they are cut to 14 and 40, while
    // 98765 is kept whole.
    QsoRecord r = qso("144 MHz", 1, "Q9ABCDEFGHIJKLMNOP");
    r.Remarks = QString(50, 'x');
    r.QSO_points = 98765;
    r.QSO_distance = 20000;
    t.cursor.appendRecord(r);
    const QsoRecord& s = t.cursor.current();
    EXPECT_EQ(s.Call, "Q9ABCDEFGHIJKL");
    EXPECT_EQ(s.Remarks.size(), 40);
    EXPECT_EQ(s.QSO_points, 98765);
    // A cursor opened afterwards reads the row from the file, so points, date and time must
    // survive storage, not just the in-memory copy.
    LogCursor fresh;
    fresh.setTable(t.dir.path(), "log.dat");
    fresh.open();
    EXPECT_EQ(fresh.current().QSO_points, 98765);
    EXPECT_EQ(fresh.current().Date, QDate(2026, 5, 2));
    EXPECT_EQ(fresh.current().Time, QTime(14, 0));
}

TEST(LogTable, RepeatedPrimaryKeyIsRefusedWithTheEngineMessage) {
    Table t;
    // A second identical record must be refused with the engine's UNIQUE message, and the failed
    // append must leave a single row.
    t.cursor.appendRecord(qso("144 MHz", 1, "Q9AA"));
    try {
        t.cursor.appendRecord(qso("144 MHz", 1, "Q9AA"));
        FAIL() << "stored twice";
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind, TableError::Other);
        EXPECT_TRUE(e.message.contains("UNIQUE")) << e.message.toStdString();
    }
    EXPECT_EQ(t.cursor.recordCount(), 1);
    t.cursor.appendRecord(qso("144 MHz", 1, "Q9AB")); // another call is another key
    EXPECT_EQ(t.cursor.recordCount(), 2);
}

TEST(LogTable, OrderedQueryByBandAndDirection) {
    Table t;
    // Minutes 5, 1 and 3: by date and time the order is Q9A, Q9C, Q9B, and within 144 MHz by time
    // descending Q9B comes first.
    t.cursor.appendRecord(qso("144 MHz", 2, "Q9B", 5));
    t.cursor.appendRecord(qso("144 MHz", 1, "Q9A", 1));
    t.cursor.appendRecord(qso("432 MHz", 1, "Q9C", 3));
    // queryLog names the table by its file name in double quotes and returns the matching rows as
    // records.
    auto all =
        queryLog(t.dir.path(), "SELECT * FROM \"log.dat\" ORDER BY Date,Time,Sent_QSO_Number,Call");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Call, "Q9A");
    EXPECT_EQ(all[2].Call, "Q9B");
    auto band =
        queryLog(t.dir.path(), "SELECT * FROM \"log.dat\" WHERE Band='144 MHz' ORDER BY Time DESC");
    ASSERT_EQ(band.size(), 2u);
    EXPECT_EQ(band[0].Call, "Q9B");
    // A statement such as DELETE FROM x throws TableError instead of returning rows.
    EXPECT_THROW(queryLog(t.dir.path(), "DELETE FROM x"), TableError);
}

TEST(LogTable, RefreshBringsInRowsOfAnotherProgram) {
    QTemporaryDir dir;
    const QString vhf = dir.filePath("c.vhf");
    ContestFile c;
    // create makes the contest file with its table; open provides the logTable and searchTable
    // cursors used below.
    ASSERT_TRUE(c.create(vhf));
    ASSERT_TRUE(c.open(vhf));
    ContestFile::setBandRange(c.logTable, "144 MHz");
    EXPECT_EQ(c.logTable.recordCount(), 0);
    QProcess p;
    // The writer program takes the contest file, a band, a call prefix and a count, and posts
    // calls made of the prefix and a running number, such as Q9W3 for the third.
    p.start(OSTRELOG_WRITER_PATH, {vhf, "144 MHz", "Q9W", "3"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
    EXPECT_EQ(c.logTable.recordCount(), 0); // not before a refresh
    c.logTable.refresh();
    EXPECT_EQ(c.logTable.recordCount(), 3);
    c.logTable.last();
    EXPECT_EQ(c.logTable.current().Call, "Q9W3");
}

TEST(LogTable, TwoProgramsPostingAtOnceLoseNothing) {
    QTemporaryDir dir;
    const QString vhf = dir.filePath("c.vhf");
    ContestFile c;
    ASSERT_TRUE(c.create(vhf));
    QProcess a, b;
    // Both writers run at the same time on different bands, with 150 rows each; 300 distinct calls
    // afterwards show that neither lost or overwrote a posting of the other.
    a.start(OSTRELOG_WRITER_PATH, {vhf, "144 MHz", "Q9A", "150"});
    b.start(OSTRELOG_WRITER_PATH, {vhf, "432 MHz", "Q9B", "150"});
    ASSERT_TRUE(a.waitForFinished(120000) && b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    ASSERT_TRUE(c.open(vhf));
    EXPECT_EQ(c.searchTable.recordCount(), 300);
    QSet<QString> seen;
    for (const QsoRecord& r : c.searchTable.rows())
        seen.insert(r.Call);
    EXPECT_EQ(seen.size(), 300);
}

TEST(LogTable, KilledWhilePostingKeepsEveryPostedQso) {
    QTemporaryDir dir;
    const QString vhf = dir.filePath("c.vhf");
    ContestFile c;
    ASSERT_TRUE(c.create(vhf));
    QProcess p;
    // With --print the writer reports posted N lines; the large count keeps it posting until it is
    // killed.
    p.start(OSTRELOG_WRITER_PATH, {vhf, "144 MHz", "Q9K", "100000", "--print"});
    int posted = 0;
    while (posted < 40 && p.waitForReadyRead(30000))
        while (p.canReadLine()) {
            const QByteArray line = p.readLine().trimmed();
            // mid(7) skips the seven characters of "posted "; the loop ends once 40 are reported
            // or when no output arrives for 30 seconds.
            if (line.startsWith("posted ")) posted = line.mid(7).toInt();
        }
    ASSERT_GE(posted, 40);
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
    ASSERT_TRUE(c.open(vhf));
    EXPECT_GE(c.searchTable.recordCount(), posted);
    for (int i = 1; i <= posted; ++i)
        EXPECT_TRUE(c.searchTable.locate("Call", "Q9K" + QString::number(i))) << i;
}

TEST(LogTable, RepairRecoversIntactRowsOfATruncatedTable) {
    Table t;
    std::vector<QsoRecord> rows;
    for (int i = 1; i <= 2000; ++i) {
        rows.push_back(qso("144 MHz", i, "Q9R" + QString::number(i)));
        // Remarks of 40 characters make the rows large enough that the table spans many pages.
        rows.back().Remarks = QString(40, 'r');
    }
    t.cursor.appendRecords(rows);
    t.cursor.close();
    const QByteArray full = readAll(t.dat);
    // Cutting the file to two thirds of its size must make the next open report Damaged.
    writeAll(t.dat, full.left(full.size() * 2 / 3));
    EXPECT_EQ(TableEngine::repair(t.dat + "x").repaired, false); // a missing file is not damage
    LogCursor c;
    c.setTable(t.dir.path(), "log.dat");
    ASSERT_EQ(openError(c), TableError::Damaged) << "opened a truncated table";
    // repair keeps the damaged file as .damaged and rebuilds the table from the rows it can still
    // read: more than 500 but fewer than 2000.
    const auto r = TableEngine::repair(t.dat);
    EXPECT_TRUE(r.repaired);
    EXPECT_GT(r.recordCount, 500);
    EXPECT_LT(r.recordCount, 2000);
    EXPECT_TRUE(QFile::exists(t.dat + ".damaged"));
    c.open();
    EXPECT_EQ(c.recordCount(), r.recordCount);
    EXPECT_FALSE(TableEngine::repair(t.dat).repaired); // sound now
}

TEST(LogTable, RepairGoesOnPastDamageInTheMiddle) {
    Table t;
    std::vector<QsoRecord> rows;
    for (int i = 1; i <= 3000; ++i) {
        // Minutes run as i % 60 and each remark holds its own number, so every kept row can be
        // checked against the row written for its QSO number.
        rows.push_back(qso("144 MHz", i, "Q9R" + QString::number(i), i % 60));
        rows.back().Remarks = "remark " + QString::number(i) + " " + QString(20, 'r');
    }
    t.cursor.appendRecords(rows);
    t.cursor.close();
    ASSERT_TRUE(overwriteTwoRowPages(t.dat));

    const auto r = TableEngine::repair(t.dat);
    ASSERT_TRUE(r.repaired);
    // Only the rows of the two pages are lost (a page holds a few dozen of them).
    EXPECT_LT(r.recordCount, 3000);
    EXPECT_GT(r.recordCount, 2850);
    LogCursor c;
    c.setTable(t.dir.path(), "log.dat");
    c.open();
    c.setIndex("ByBand");
    ASSERT_EQ(c.recordCount(), r.recordCount);
    // Every row kept is the row that was written, and the rows after the damage are there.
    int last = 0;
    for (const QsoRecord& q : c.rows()) {
        const int nr = q.Sent_QSO_number;
        ASSERT_GT(nr, last);
        last = nr;
        EXPECT_EQ(q.Call, "Q9R" + QString::number(nr));
        EXPECT_EQ(q.Remarks, "remark " + QString::number(nr) + " " + QString(20, 'r'));
        EXPECT_EQ(q.Time, QTime(14, nr % 60));
        EXPECT_EQ(q.Band, "144 MHz");
    }
    EXPECT_EQ(last, 3000);
    EXPECT_EQ(c.rows().front().Sent_QSO_number, 1);
}

// A sound table is read through once and then remembered as checked, so that opening a large
// log does not read every page again; any write to the file after that brings the check back.
TEST(LogTable, DamageAfterASoundOpenIsStillFoundOnOpen) {
    QTemporaryDir cache;
    // XDG_CACHE_HOME is pointed at a temporary directory so the remembered checks land there; the
    // old value, or its absence, is restored at the end.
    const std::optional<QByteArray> oldCache = qEnvironmentVariableIsSet("XDG_CACHE_HOME")
                                                   ? std::optional(qgetenv("XDG_CACHE_HOME"))
                                                   : std::nullopt;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    Table t;
    std::vector<QsoRecord> rows;
    for (int i = 1; i <= 3000; ++i) {
        rows.push_back(qso("144 MHz", i, "Q9R" + QString::number(i), i % 60));
        rows.back().Remarks = "remark " + QString(20, 'r');
    }
    t.cursor.appendRecords(rows);
    t.cursor.close();
    // File times come from the coarse clock: a table is remembered once its tick is over.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(t.dat).constData(), &st), 0);
    const auto past = [&st] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return std::pair(st.st_ctim.tv_sec, st.st_ctim.tv_nsec) <
               std::pair(now.tv_sec, now.tv_nsec);
    };
    // Spins until the coarse clock has moved past the file's change time.
    while (!past()) {
    }
    const QDir checks(cache.filePath("Ostrelog/table-checks"));
    // Two opens leave exactly one check record: the first open writes it, and the second finds it
    // and adds none.
    for (int open = 0; open < 2; ++open) {
        LogCursor c;
        c.setTable(t.dir.path(), "log.dat");
        c.open();
        c.setIndex("ByBand");
        EXPECT_EQ(c.recordCount(), 3000) << open;
        EXPECT_EQ(checks.entryList(QDir::Files).size(), 1) << open;
    }
    // Overwriting pages changes the file after it was remembered as sound, so the next open must
    // check it again and report Damaged.
    ASSERT_TRUE(overwriteTwoRowPages(t.dat));
    LogCursor c;
    c.setTable(t.dir.path(), "log.dat");
    EXPECT_EQ(openError(c), TableError::Damaged) << "opened a damaged table";
    if (oldCache)
        qputenv("XDG_CACHE_HOME", *oldCache);
    else
        qunsetenv("XDG_CACHE_HOME");
}

TEST(LogTable, CopyIsAConsistentTableWithItsIndexFile) {
    Table t;
    t.cursor.appendRecord(qso("144 MHz", 1, "Q9C"));
    QTemporaryDir other;
    // copy writes both the table and its index file under the new name, so a cursor can open the
    // copy directly.
    TableEngine::copy(t.dat, other.filePath("copy.dat"));
    EXPECT_TRUE(TableEngine::exists(other.path(), "copy.dat"));
    LogCursor c;
    c.setTable(other.path(), "copy.dat");
    c.open();
    EXPECT_EQ(calls(c), QStringList({"Q9C"}));
}

// Postings, corrections and deletions anywhere in a band of many rows: every open view,
// changed row by row, holds what a view opened afterwards reads from the file.
TEST(LogTable, ViewsChangedRowByRowEqualAViewReadAnew) {
    Table t;
    std::vector<QsoRecord> rows;
    // QSO numbers are nr + 10, from 11 to 1510, so a posting numbered 1 sorts first in its band
    // and 9999 last; odd nr puts 750 rows on 144 MHz.
    for (int nr = 1; nr <= 1500; ++nr)
        rows.push_back(
            qso(nr % 2 ? "144 MHz" : "432 MHz", nr + 10, "Q" + QString::number(nr), nr % 60));
    t.cursor.appendRecords(rows);
    LogCursor byCall, byBand;
    for (LogCursor* c : {&byCall, &byBand}) {
        c->setTable(t.dir.path(), "log.dat");
        c->open();
    }
    byCall.setIndex("ByCall");
    ContestFile::setBandRange(byBand, "144 MHz");
    ASSERT_EQ(byBand.recordCount(), 750);
    // sameAsAnew opens a fresh cursor with the view's index, and the band range when the view is
    // byBand, then requires the same count and the same fields row by row.
    const auto sameAsAnew = [&](const LogCursor& view, const char* step) {
        LogCursor fresh;
        fresh.setTable(t.dir.path(), "log.dat");
        fresh.open();
        fresh.setIndex(view.indexName());
        if (&view == &byBand) ContestFile::setBandRange(fresh, "144 MHz");
        ASSERT_EQ(view.recordCount(), fresh.recordCount()) << step;
        // Last_updated is wall-clock time: its fields count, not an instant.
        const auto fields = [](const QsoRecord& r) {
            QStringList out;
            for (const QVariant& v : r.values())
                out << (v.typeId() == QMetaType::QDateTime
                            ? v.toDateTime().toString("yyyy-MM-dd hh:mm:ss")
                            : v.toString());
            return out;
        };
        for (size_t i = 0; i < view.rows().size(); ++i)
            ASSERT_EQ(fields(view.rows()[i]), fields(fresh.rows()[i])) << step << " row " << i;
    };
    const struct {
        const char* step;
        int nr;
        QString call;
    } postings[]{
        {"sorts first", 1, "Q0FIRST"}, {"sorts last", 9999, "ZZ9Z"}, {"between", 500, "Q5M"}};
    for (const auto& p : postings) {
        byBand.appendRecord(qso("144 MHz", p.nr, p.call, 1));
        EXPECT_EQ(byBand.current().Call, p.call) << p.step; // on the posted row
        for (const LogCursor* v : {&byCall, &byBand})
            sameAsAnew(*v, p.step);
    }
    // A correction that moves the row to the other end of the band and the call order.
    ASSERT_TRUE(byBand.locate("Call", "Q0FIRST"));
    QsoRecord moved = byBand.current();
    moved.Sent_QSO_number = 20000;
    moved.Call = "A1AA";
    ASSERT_TRUE(byBand.updateExisting(moved));
    for (const LogCursor* v : {&byCall, &byBand})
        sameAsAnew(*v, "moved");
    // Deleting the eleventh row of the band leaves 750 rows plus three postings minus one, which
    // is 752.
    ASSERT_TRUE(byBand.removeRow(byBand.rows()[10].rowId));
    for (const LogCursor* v : {&byCall, &byBand})
        sameAsAnew(*v, "deleted");
    EXPECT_EQ(byBand.recordCount(), 752);
    EXPECT_EQ(byCall.rows().front().Call, "A1AA");
    EXPECT_EQ(byBand.rows().back().Sent_QSO_number, 20000);
}

// A command-line pass reads the rows once, in the view's order, and keeps none of them.
TEST(LogTable, ReadOnceViewGivesTheRowsWithoutKeepingThem) {
    Table t;
    for (int nr : {3, 1, 2})
        t.cursor.appendRecord(qso("144 MHz", nr, "Q" + QString::number(nr)));
    t.cursor.appendRecord(qso("432 MHz", 1, "Q9"));
    LogCursor once;
    once.setTable(t.dir.path(), "log.dat");
    once.open();
    once.setReadOnce(true);
    ContestFile::setBandRange(once, "144 MHz");
    QStringList seen;
    // forEachRow visits the range's rows in the view's order, while bandCounts counts every band,
    // including the 432 MHz row outside the range.
    once.forEachRow([&](const QsoRecord& r) { seen << r.Call; });
    EXPECT_EQ(seen, QStringList({"Q1", "Q2", "Q3"}));
    EXPECT_EQ(once.bandCounts(), (std::map<QString, int>{{"144 MHz", 3}, {"432 MHz", 1}}));
    // Looked at as a whole it is an ordinary view, at the range's last row.
    EXPECT_EQ(calls(once), QStringList({"Q1", "Q2", "Q3"}));
    EXPECT_EQ(once.current().Call, "Q3");
}
