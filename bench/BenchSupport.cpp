/*
 * Implements the shared benchmark helpers: thread CPU time and peak memory from POSIX calls, a
 * percentile over a sorted copy of the samples, filling bands with random library stations,
 * generating the library file through a shell script, showing the log window ready for typing, and
 * the process-wide 100,000-QSO contest. bigContest builds that contest in a function-local static
 * on first use, so the first benchmark that asks for it pays the cost and later ones share its
 * files. BigContest sets ok only when the band count read back equals Qsos.
 */
#include "BenchSupport.h"

#include "core/Callsign.h"
#include "library/CallLibrary.h"
#include "log/ContestFile.h"
#include "log/gui/LogUnit.h"

#include <QApplication>
#include <QProcess>

#include <algorithm>
#include <ctime>
#include <sys/resource.h>

namespace Bench {
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Both parts are folded into milliseconds: 2 s plus 500,000 ns gives 2000.5 ms.
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The vector is taken by value, so sorting leaves the caller's samples untouched. The index is p
// times the size, truncated and clamped to the last element: with 200 samples, p 0.99 picks index
// 198 and p 1.0 picks 199.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void fillLogFromLibrary(ContestFile& contest, const CallLibrary& library, std::mt19937& rng,
                        const std::vector<QString>& bands, int count) {
    std::uniform_int_distribution<int> pick(0, library.size() - 1);
    for (const QString& band : bands) {
        std::vector<QsoRecord> rows;
        for (int i = 1; i <= count; ++i) {
            // Library records are numbered from 1, so the draw of 0 to size-1 is shifted by one.
            const LibraryRecord lib = library.record(pick(rng) + 1);
            QsoRecord r;
            r.Date = QDate(2026, 5, 2);
            r.Time = QTime(0, 0).addSecs(i * 20);
            r.Band = band;
            r.Freq = "0";
            r.Sent_QSO_number = i;
            r.Call = lib.Call;
            r.BaseCall = BaseCall(lib.Call);
            r.Mode = "SSB";
            r.Received_QSO_number = i;
            r.Received_WWL = lib.WWL;
            r.QSO_points = 100;
            rows.push_back(r);
        }
        contest.logTable.replaceBand(band, rows);
    }
}
QString makeLibraryFile(const QString& path) {
    QProcess gen;
    // The tool runs under bash with a 120 s limit; a timeout or a nonzero exit returns the
    // message, and an empty string means success.
    gen.start("bash", {QStringLiteral(OSTRELOG_DATA_DIR) + "/../tools/make-library",
                       "/usr/share/hamradio-files/MASTER.SCP", path});
    if (!gen.waitForFinished(120000) || gen.exitCode() != 0)
        return "tools/make-library failed (is hamradio-files installed?)";
    return {};
}

std::vector<QString> typedCallMix(const ContestFile& contest, const CallLibrary& library,
                                  std::mt19937& rng, int n) {
    std::uniform_int_distribution<int> pick(0, library.size() - 1);
    const auto& logRows = contest.searchTable.rows();
    std::vector<QString> calls;
    for (int i = 0; i < n; ++i)
        calls.push_back(i % 2 ? library.record(pick(rng) + 1).Call
                              : logRows[size_t(pick(rng)) % logRows.size()].Call);
    return calls;
}

void showLogForm(T_LogForm& form) {
    form.options.soundOnDupe = false;
    form.resize(900, 500);
    form.show();
    QApplication::setActiveWindow(&form);
    // contestOpened runs while the window is in Loading mode; only then does the window switch to
    // ContestEntry and move focus to the call field.
    form.setMode(T_LogForm::Loading);
    form.contestOpened();
    form.setMode(T_LogForm::ContestEntry);
    form.focusCall();
}

double maxRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB.
    return double(u.ru_maxrss) / 1024.0;
}

double childPeakMiB(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(OSTRELOG_BENCH_PEAK_PATH, QStringList{program} + args);
    // The wait is up to 600 s; a timeout, a crash or a nonzero exit gives -1, as does output that
    // is not a number.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const double kib = p.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? kib / 1024.0 : -1;
}

QsoRecord bigContestQso(int i) {
    QsoRecord r;
    // Serial numbers 1 to 30000, then again on the next day: the column is 16 bits.
    r.Date = QDate(2026, 5, 2).addDays(i / 30000);
    r.Time = QTime(0, 0).addSecs(i % 30000 * 86400 / 30000);
    r.Band = BigContest::Band;
    r.Freq = "144300";
    r.Sent_QSO_number = i % 30000 + 1;
    // The call is "Q", the last digit, "A" and the whole i, so i = 1234 gives "Q4A1234" and no two
    // values of i share a call.
    r.Call = "Q" + QString::number(i % 10) + "A" + QString::number(i);
    r.BaseCall = r.Call;
    r.Mode = i % 3 ? "SSB" : "CW";
    r.Sent_RST = r.Received_RST = i % 3 ? "59" : "599";
    r.Received_QSO_number = i % 999 + 1;
    // The square comes from i % 100, zero-padded: i = 7 gives "JN07AA".
    r.Received_WWL = "JN" + QString::number(i % 100).rightJustified(2, '0') + "AA";
    r.QSO_distance = 100 + i % 900;
    r.QSO_points = r.QSO_distance;
    r.Operator = "Q9ABC";
    r.Last_updated = QDateTime(r.Date, r.Time, Qt::UTC);
    return r;
}

BigContest::BigContest() {
    ContestFile c;
    // If create or open fails, ok stays false and ready() skips every scale benchmark.
    if (!c.create(vhf) || !c.open(vhf)) return;
    c.header.PCall = "Q9ABC";
    c.header.PWWL = "JN75DS";
    c.header.bands[2].Band = true;
    c.writeDescriptor();
    std::vector<QsoRecord> rows;
    rows.reserve(Qsos);
    for (int i = 0; i < Qsos; ++i)
        rows.push_back(bigContestQso(i));
    c.logTable.appendRecords(rows);
    ok = c.searchTable.bandCounts()[Band] == Qsos;
}

BigContest& bigContest() {
    // Built once on the first call and kept until the process exits, along with its temporary
    // folder.
    static BigContest b;
    return b;
}
} // namespace Bench
