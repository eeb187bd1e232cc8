/*
 * Times the interchange work on one 5,000-QSO band: ADIF export, ADIF import, the contest report
 * with the shipped country table, and the EDI checker run over an EDI file exported from the same
 * band. Each benchmark first builds its own ReportContest in a temporary folder, outside the timed
 * loop. A round that returns a failed result or a wrong QSO count marks the run as skipped with an
 * error. The import rounds create a new target contest while timing is paused, so only importFile
 * itself is measured.
 */
#include "core/Bands.h"
#include "core/Locator.h"
#include "interchange/Adif.h"
#include "interchange/ContestReport.h"
#include "interchange/EdiCheck.h"
#include "interchange/EdiExport.h"
#include "library/Country.h"
#include "log/ContestFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The band is built with this many rows, and the export and import rounds check their QSO count
// against it.
constexpr int BandQsos = 5000;

// A type-0 contest whose 144 MHz band holds 5,000 QSOs of many countries and squares.
struct ReportContest {
    ReportContest() {
        path = dir.filePath("big.vhf");
        contest.create(path);
        contest.open(path);
        ContestHeader& h = contest.header;
        h.TName = "Bench";
        h.TDateStart = "02.05.2026";
        h.TDateEnd = "06.05.2026";
        h.PCall = "S59ABC";
        h.PWWL = "JN76TO";
        h.bands[2].Band = true;
        const char* prefixes[] = {"S5", "9A", "OE", "DL", "OK", "OM", "HA", "I", "YU", "SP"};
        std::vector<QsoRecord> qsos;
        for (int i = 1; i <= BandQsos; ++i) {
            QsoRecord q;
            // There are 1440 minutes in a day, so i = 1500 falls on 3 May at 01:00 (1500 % 1440 =
            // 60 minutes).
            q.Date = QDate(2026, 5, 2).addDays(i / 1440);
            q.Time = QTime(0, 0).addSecs(60 * (i % 1440));
            q.Band = "144 MHz";
            q.Freq = QString::number(144000 + i % 400) + ".25";
            q.Sent_QSO_number = i;
            q.Received_QSO_number = i % 700 + 1;
            // Prefix by i % 10, then digit i % 10, "X" and two letters from i % 26 and i / 26 %
            // 26; i = 27 gives "I7XBB".
            q.Call = QString(prefixes[i % 10]) + QString::number(i % 10) + "X" +
                     QChar('A' + i % 26) + QChar('A' + i / 26 % 26);
            q.Mode = i % 3 ? "SSB" : "CW";
            q.Sent_RST = "59";
            q.Received_RST = "59";
            // i = 123 gives "JP32AA": 'M' + 3, then i % 10 = 3 and i / 10 % 10 = 2.
            q.Received_WWL = QString("J") + QChar('M' + i % 5) + QString::number(i % 10) +
                             QString::number(i / 10 % 10) + "AA";
            q.QSO_distance = Distance(h.PWWL, q.Received_WWL);
            q.QSO_points = q.QSO_distance;
            // Every 50th QSO has a remark, the others an empty one.
            q.Remarks = i % 50 ? QString() : "remark " + QString::number(i);
            qsos.push_back(q);
        }
        contest.tekmovanjeTable.replaceBand("144 MHz", qsos);
        contest.writeDescriptor();
    }
    // Members are built in this order and destroyed in reverse, so the contest closes before the
    // temporary folder is removed; the constructor body relies on dir already existing.
    QTemporaryDir dir;
    QString path;
    ContestFile contest;
};

void BM_AdifExport5000(benchmark::State& state) {
    ReportContest big;
    const QString out = big.dir.filePath("big.adi");
    for (auto _ : state) {
        const auto r = Adif::exportBand(big.contest, "144 MHz", out);
        // Every round overwrites the same output file.
        if (!r.ok || r.qsoCount != BandQsos) state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_AdifExport5000)->Unit(benchmark::kMillisecond);

void BM_AdifImport5000(benchmark::State& state) {
    ReportContest big;
    const QString file = big.dir.filePath("big.adi");
    // The ADIF source is written once, before the loop, and read by every round.
    Adif::exportBand(big.contest, "144 MHz", file);
    // Each round imports into a new contest, closed only after the timing.
    std::vector<std::unique_ptr<ContestFile>> targets;
    for (auto _ : state) {
        state.PauseTiming();
        // The unique_ptr keeps each ContestFile at a fixed address while the vector grows, so
        // target stays valid.
        auto& target = *targets.emplace_back(std::make_unique<ContestFile>());
        // Names run target1.vhf, target2.vhf and so on, from the vector's size after the emplace.
        const QString path = big.dir.filePath("target" + QString::number(targets.size()) + ".vhf");
        target.create(path);
        target.open(path);
        state.ResumeTiming();
        const auto r = Adif::importFile(target, file);
        if (!r.ok || r.qsoCount != BandQsos) state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_AdifImport5000)->Unit(benchmark::kMillisecond);

void BM_Report5000(benchmark::State& state) {
    ReportContest big;
    // The country table is loaded once, outside the timing.
    const CountryTable countries = CountryTable::loadShipped();
    const QString out = big.dir.filePath("big.rep");
    for (auto _ : state) {
        const auto r = ContestReport::writeReport(big.contest, "144 MHz", out, countries);
        if (!r.ok) state.SkipWithError("report failed");
    }
}
BENCHMARK(BM_Report5000)->Unit(benchmark::kMillisecond);

void BM_EdiCheck5000(benchmark::State& state) {
    ReportContest big;
    const QString file = big.dir.filePath("big.edi");
    // The export is done once, and the loop checks only the bytes held in memory, so reading the
    // file is not timed.
    EdiExport::exportBand(big.contest, "144 MHz", file);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    for (auto _ : state) {
        const auto findings = EdiCheck::Check(bytes, "big.edi");
        if (EdiCheck::ErrorCount(findings) != 0) state.SkipWithError("errors in our own file");
    }
}
BENCHMARK(BM_EdiCheck5000)->Unit(benchmark::kMillisecond);

} // namespace
