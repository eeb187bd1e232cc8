// The log engine on a 100,000-QSO band, each step beside the raw SQLite C API doing the same
// work on the same file in the same run: counting the bands (info), reading a band in its
// serial-number order for the recount (score), reading the whole log in time order (list),
// opening a contest at its first band, and posting one QSO at the band's end or before
// every row. Counters: rows read, and the process's peak memory so far (maxrss_MiB).
#include "log/Contest.h"
#include "log/ContestFile.h"

#include "BenchSupport.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {
constexpr int Qsos = Bench::BigContest::Qsos;
const QString& Band = Bench::BigContest::Band;

Bench::BigContest& big() {
    return Bench::bigContest();
}

QsoRecord qso(int i) {
    return Bench::bigContestQso(i);
}

// A raw connection set up as the engine sets up its own.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const QString& path) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr,
                     nullptr);
    }
    ~RawDb() { sqlite3_close(db); }
    // Steps the query to its end reading every column; the number of rows.
    int readAll(const char* sql, const char* band = nullptr) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (band) sqlite3_bind_text(st, 1, band, -1, SQLITE_STATIC);
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++n;
        }
        sqlite3_finalize(st);
        return n;
    }
};

void finish(benchmark::State& state, int rows) {
    state.counters["rows"] = rows;
    state.counters["maxrss_MiB"] = Bench::maxRssMiB();
}

bool ready(benchmark::State& state) {
    if (big().ok) return true;
    state.SkipWithError("the 100,000-QSO contest was not built");
    return false;
}
} // namespace

static void BM_Scale_Info(benchmark::State& state) {
    if (!ready(state)) return;
    int n = 0;
    for (auto _ : state) {
        ContestFile c;
        c.open(big().vhf);
        n = 0;
        for (const auto& [band, count] : c.searchTable.bandCounts())
            n += count;
    }
    finish(state, n);
}
BENCHMARK(BM_Scale_Info)->Unit(benchmark::kMillisecond);

static void BM_Scale_InfoRawSqlite(benchmark::State& state) {
    if (!ready(state)) return;
    int n = 0;
    for (auto _ : state) {
        RawDb raw(big().dat);
        n = raw.readAll("SELECT Band,count(*) FROM QSO GROUP BY Band");
    }
    finish(state, n);
}
BENCHMARK(BM_Scale_InfoRawSqlite)->Unit(benchmark::kMillisecond);

static void BM_Scale_Score(benchmark::State& state) {
    if (!ready(state)) return;
    TContest s;
    for (auto _ : state) {
        ContestFile c;
        c.open(big().vhf);
        c.tekmovanjeTable.setReadOnce(true);
        ContestFile::setBandRange(c.tekmovanjeTable, Band);
        RebuildSummary(s, c.tekmovanjeTable);
    }
    finish(state, s.qsoCount);
}
BENCHMARK(BM_Scale_Score)->Unit(benchmark::kMillisecond);

static void BM_Scale_ScoreRawSqlite(benchmark::State& state) {
    if (!ready(state)) return;
    int n = 0;
    for (auto _ : state) {
        RawDb raw(big().dat);
        n = raw.readAll("SELECT rowid,* FROM QSO WHERE Band=? ORDER BY "
                        "Band,Sent_QSO_number,Date,Time,rowid",
                        "144 MHz");
    }
    finish(state, n);
}
BENCHMARK(BM_Scale_ScoreRawSqlite)->Unit(benchmark::kMillisecond);

static void BM_Scale_List(benchmark::State& state) {
    if (!ready(state)) return;
    int n = 0;
    for (auto _ : state) {
        ContestFile c;
        c.open(big().vhf);
        c.tekmovanjeTable.setReadOnce(true);
        c.tekmovanjeTable.setIndex("");
        n = 0;
        c.tekmovanjeTable.forEachRow([&](const QsoRecord& r) {
            benchmark::DoNotOptimize(r.Call.size());
            ++n;
        });
    }
    finish(state, n);
}
BENCHMARK(BM_Scale_List)->Unit(benchmark::kMillisecond);

static void BM_Scale_ListRawSqlite(benchmark::State& state) {
    if (!ready(state)) return;
    int n = 0;
    for (auto _ : state) {
        RawDb raw(big().dat);
        n = raw.readAll(
            "SELECT rowid,* FROM QSO ORDER BY Date,Time,Band,Sent_QSO_number,Call,rowid");
    }
    finish(state, n);
}
BENCHMARK(BM_Scale_ListRawSqlite)->Unit(benchmark::kMillisecond);

// What the log window needs to show a contest: the log view and the rules on the current band.
static void BM_Scale_OpenAndFirstBand(benchmark::State& state) {
    if (!ready(state)) return;
    int n = 0;
    for (auto _ : state) {
        ContestFile c;
        c.open(big().vhf);
        ContestFile::setBandRange(c.logTable, Band);
        ContestFile::setBandRange(c.tekmovanjeTable, Band);
        n = c.logTable.recordCount();
        benchmark::DoNotOptimize(c.logTable.current().Call.size());
        // The rules ask for the same rows: they are not read again.
        benchmark::DoNotOptimize(c.tekmovanjeTable.rows().back().Call.size());
    }
    finish(state, n);
}
BENCHMARK(BM_Scale_OpenAndFirstBand)->Unit(benchmark::kMillisecond);

// One durable posting into the band's open log view, measured in CPU time (the disk's flush
// is the same wait for both). first: the QSO sorts before every row of the band.
static void postInto(benchmark::State& state, bool first) {
    if (!ready(state)) return;
    ContestFile c;
    c.open(big().vhf);
    ContestFile::setBandRange(c.logTable, Band);
    const int before = c.logTable.recordCount();
    int i = 0;
    for (auto _ : state) {
        QsoRecord r = qso(Qsos + 1000 + i++);
        r.Call = "Q0POST" + QString::number(i) + (first ? "F" : "L");
        r.Sent_QSO_number = first ? -i : 30001;
        const double c0 = Bench::threadCpuMs();
        c.logTable.appendRecord(r);
        state.SetIterationTime((Bench::threadCpuMs() - c0) / 1000.0);
    }
    if (c.logTable.recordCount() != before + i || c.logTable.current().rowId == 0)
        state.SkipWithError("not every QSO was posted");
    // Keep the band as it was for the next benchmark.
    RawDb(big().dat).readAll("DELETE FROM QSO WHERE Call LIKE 'Q0POST%'");
    finish(state, before);
}

static void BM_Scale_PostAtEnd(benchmark::State& state) {
    postInto(state, false);
}
BENCHMARK(BM_Scale_PostAtEnd)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

static void BM_Scale_PostSortingFirst(benchmark::State& state) {
    postInto(state, true);
}
BENCHMARK(BM_Scale_PostSortingFirst)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

static void BM_Scale_PostRawSqlite(benchmark::State& state) {
    if (!ready(state)) return;
    RawDb raw(big().dat);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw.db,
                       "INSERT INTO QSO VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    int i = 0;
    for (auto _ : state) {
        const QsoRecord r = qso(Qsos + 1000 + i++);
        const QByteArray call = ("Q0POST" + QString::number(i) + "R").toUtf8();
        const double c0 = Bench::threadCpuMs();
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, "2026-05-09", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "12:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, "144 MHz", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "144300", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 5, 30001);
        sqlite3_bind_text(st, 6, call.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 7, call.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 8, "SSB", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 9, "59", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 10, "59", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 11, r.Received_QSO_number);
        sqlite3_bind_text(st, 12, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 13, "JN75AA", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 14, r.QSO_points);
        sqlite3_bind_int(st, 15, r.QSO_distance);
        sqlite3_bind_int(st, 16, 0);
        for (int p = 17; p <= 23; ++p)
            sqlite3_bind_text(st, p, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 24, "Q9ABC", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 25, "2026-05-09 12:00:00", -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) return state.SkipWithError(sqlite3_errmsg(raw.db));
        state.SetIterationTime((Bench::threadCpuMs() - c0) / 1000.0);
    }
    sqlite3_finalize(st);
    raw.readAll("DELETE FROM QSO WHERE Call LIKE 'Q0POST%'");
    finish(state, Qsos);
}
BENCHMARK(BM_Scale_PostRawSqlite)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
