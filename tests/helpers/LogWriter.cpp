// Posts QSOs into a contest as a second program would: used by tests of shared access.
// usage: ostrelog-test-writer CONTEST.vhf BAND CALLPREFIX COUNT [--print]
// With --print it writes "posted N" after each QSO is on disk.
// With --edit it instead edits the band's QSO number 1 COUNT times (0: until killed), on the
// log window's edit path, between two versions ("A" and "B", see editVersion), writing
// "edited N" after each.
#include "log/ContestFile.h"
#include "log/QsoPosting.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
// The two versions of the edited QSO: every written column differs between them.
EntryValues editVersion(const ContestFile& contest, const QsoRecord& r, bool b) {
    EntryValues e = QsoPosting::EntryOfRecord(contest, r);
    e.call = b ? "Q2BBB" : "Q1A";
    e.locator = b ? "JO60AA" : "JN76TO";
    e.sentRst = b ? "57" : "59";
    e.receivedRst = b ? "55" : "59";
    e.receivedNumber = b ? "123" : "5";
    e.mode = b ? "CW" : "SSB";
    e.distanceTag = b ? 700 : 150;
    e.headingTag = b ? 20 : 40;
    e.dupeLabel.clear();
    e.op = b ? "Q9OPB" : "Q9OPA";
    return e;
}

int editLoop(ContestFile& contest, const QString& band, int count) {
    ContestFile::setBandRange(contest.logTable, band);
    ContestFile::setBandRange(contest.tekmovanjeTable, band);
    if (!contest.logTable.locate("Sent_QSO_number", 1)) return 1;
    const QsoRecord row = contest.logTable.current();
    for (int i = 1; count == 0 || i <= count; ++i) {
        const EntryValues e = editVersion(contest, row, i % 2 == 1);
        if (QsoPosting::PostEditedRow(contest, e, 1, row.rowId) != QsoPosting::EditResult::Stored)
            return 1;
        printf("edited %d\n", i);
        fflush(stdout);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5) return 2;
    ContestFile contest;
    if (!contest.open(a[1])) return 1;
    const QString band = a[2];
    const int count = a[4].toInt();
    const bool print = a.contains("--print");
    if (a.contains("--edit")) return editLoop(contest, band, count);
    for (int i = 1; i <= count; ++i) {
        QsoRecord r;
        r.Date = QDate(2026, 5, 2);
        r.Time = QTime(14, 0).addSecs(i);
        r.Band = band;
        r.Freq = "144300";
        r.Sent_QSO_number = i;
        r.Call = a[3] + QString::number(i);
        r.BaseCall = r.Call;
        r.Mode = "SSB";
        r.Sent_RST = r.Received_RST = "59";
        r.Received_WWL = "JN75DS";
        r.QSO_distance = i;
        r.QSO_points = i;
        r.Last_updated = QDateTime(r.Date, r.Time);
        try {
            contest.logTable.appendRecord(r);
        } catch (const TableError& e) {
            fprintf(stderr, "%s\n", qPrintable(e.message));
            return 1;
        }
        if (print) {
            printf("posted %d\n", i);
            fflush(stdout);
        }
    }
    return 0;
}
