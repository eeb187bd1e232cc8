// edit, note, delete: corrections to a logged QSO, on the log window's edit path.
#include "ToolCommand.h"

#include "broadcast/Broadcaster.h"
#include "core/Bands.h"
#include "library/PartialSearch.h"
#include "log/Contest.h"
#include "log/ContestFile.h"
#include "log/QsoPosting.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "settings/Options.h"

#include <QFileInfo>

namespace {
// Dates and times get fixed formats, so list output does not depend on the locale; any other value
// is printed with its own toString().
QString cell(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString("yyyy-MM-dd");
    case QMetaType::QTime:
        return v.toTime().toString("hh:mm:ss");
    case QMetaType::QDateTime:
        return v.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
    default:
        return v.toString();
    }
}

// The contest and the band's QSO with that serial number, as "Edit Qso" finds it.
struct Target {
    QString path, band;
    int number = 0;
};

// --nr must parse as a whole number and --band must be in the band table, else the tool exits 2
// before any file is opened.
Target takeTarget(QStringList& args) {
    Target t;
    t.path = takePositional(args, "contest file");
    t.band = requireOption(args, "--band");
    const QString nr = requireOption(args, "--nr");
    bool ok = false;
    t.number = nr.toInt(&ok);
    if (!ok) throw UsageError{"--nr needs a whole number"};
    if (!FindBand(t.band)) throw UsageError{"unknown band: " + t.band};
    return t;
}

// A missing, folder or unreadable path is a usage error. A failed open, or no QSO with that sent
// number on the band, returns false, and the caller exits 1. Both tables are narrowed to the band
// first, so the locate searches that band only.
bool openAt(ContestFile& contest, const Target& t) {
    const QFileInfo fi(t.path);
    if (!fi.exists()) throw UsageError{"no such file: " + t.path};
    if (fi.isDir() || !fi.isReadable()) throw UsageError{"cannot read " + t.path};
    if (!contest.open(t.path)) return false;
    openMirrorOfOptions(contest);
    ContestFile::setBandRange(contest.logTable, t.band);
    ContestFile::setBandRange(contest.tekmovanjeTable, t.band);
    if (!contest.logTable.locate("Sent_QSO_number", t.number)) {
        out("no QSO number " + QString::number(t.number) + " on " + t.band);
        return false;
    }
    return true;
}

// Rebuilds the contest summary from every QSO row, scored by the header's scoring type; it runs
// after each stored edit or deletion.
void recount(ContestFile& contest) {
    TContest summary;
    summary.contestType = std::uint8_t(contest.header.scoringType());
    RebuildSummary(summary, contest.tekmovanjeTable);
}

// Scans every log row for the row id; the header line is printed even when nothing matches.
void printRow(const ContestFile& contest, qint64 rowId) {
    out(listHeaderLine());
    for (const QsoRecord& r : contest.logTable.rows())
        if (r.rowId == rowId) out(listLine(r));
}

// Every option is checked before the contest opens. The broadcaster is declared before the
// contest, so it is destroyed after it and sends what it queued once the contest has been closed.
int edit(QStringList& args) {
    const Target t = takeTarget(args);
    const auto call = takeOption(args, "--call");
    const auto rcvdNr = takeOption(args, "--rcvd-nr");
    const auto locator = takeOption(args, "--locator");
    const auto sentRst = takeOption(args, "--sent-rst");
    const auto rcvdRst = takeOption(args, "--rcvd-rst");
    const auto mode = takeOption(args, "--mode");
    expectNoMore(args);
    if (mode && !FindMode(mode->toUpper())) throw UsageError{"unknown mode: " + *mode};
    bool ok = true;
    // An empty --rcvd-nr is allowed and clears the number; any other value must be a whole number.
    if (rcvdNr && !rcvdNr->isEmpty()) rcvdNr->toInt(&ok);
    if (!ok) throw UsageError{"--rcvd-nr needs a whole number"};

    const auto broadcast = ToolBroadcaster();
    ContestFile contest;
    if (!openAt(contest, t)) return 1;
    // A copy of the stored row keeps its row id for the update and its old values for comparison.
    const QsoRecord stored = contest.logTable.current();
    EntryValues e = QsoPosting::EntryOfRecord(contest, stored);
    // Only a real change of mode resets the reports, and explicit --sent-rst or --rcvd-rst below
    // still override them: "--mode X --sent-rst 59" stores 59 as sent.
    if (mode && mode->toUpper() != e.mode) {
        // Choosing another mode sets both reports to that mode's defaults, as the mode list does.
        e.mode = mode->toUpper();
        e.sentRst = DefaultReport(SentReportDigits(e.mode));
        e.receivedRst = DefaultReport(ReceivedReportDigits(e.mode));
    }
    if (call) e.call = call->toUpper();
    if (rcvdNr) e.receivedNumber = *rcvdNr;
    if (sentRst) e.sentRst = *sentRst;
    if (rcvdRst) e.receivedRst = *rcvdRst;
    if (locator) e.locator = locator->toUpper();
    // The tags are recomputed from the home locator and the new locator; when TagsOfLocator gives
    // nothing, the stored tags stay.
    if (const auto tags = TagsOfLocator(contest.header.PWWL, e.locator)) {
        e.distanceTag = tags->distance;
        e.headingTag = tags->heading;
    }

    // The call lookup leaves the edited QSO itself out of the dupe check.
    PartialSearch search;
    search.setLog(&contest.searchTable);
    search.search(e.call, t.band, t.number);
    // The label is cleared when no dupe is found, so a corrected call can drop an old "Dupe".
    e.dupeLabel = search.dupeFound() ? "Dupe" : "";

    // As "Edit Qso" does: the mirror's copy of this QSO takes the correction.
    QsoPosting::PositionMirror(contest, t.band, t.number);

    // For the length of validation and posting, questions go through a counting wrapper; the
    // console prompter is restored before the wrapper leaves scope.
    Prompter& console = Platform::prompter();
    CountingPrompter prompter(console);
    Platform::setPrompter(&prompter);
    const bool accepted = QsoPosting::ValidateEntry(contest, e, t.number);
    // Posting runs only after validation accepts, and counts as done only when it reports Stored.
    const bool done = accepted && QsoPosting::PostEditedRow(contest, e, t.number, stored.rowId) ==
                                      QsoPosting::EditResult::Stored;
    Platform::setPrompter(&console);
    // "refused" is printed only when validation said no without asking anything; a question the
    // user declined has already been shown.
    if (!accepted && prompter.asked == 0) out("refused");
    if (!done) return 1;
    // The summary is rebuilt only after a stored change; the printed row is read back after the
    // update.
    recount(contest);
    printRow(contest, stored.rowId);
    return 0;
}

int note(QStringList& args) {
    const Target t = takeTarget(args);
    const QString text = takePositional(args, "note text");
    expectNoMore(args);
    const auto broadcast = ToolBroadcaster();
    ContestFile contest;
    if (!openAt(contest, t)) return 1;
    const qint64 rowId = contest.logTable.current().rowId;
    // The note goes on the row that openAt located, found by its row id.
    if (!QsoPosting::StoreNote(contest, rowId, text)) return 1;
    printRow(contest, rowId);
    return 0;
}

int remove(QStringList& args) {
    const Target t = takeTarget(args);
    expectNoMore(args);
    const auto broadcast = ToolBroadcaster();
    ContestFile contest;
    if (!openAt(contest, t)) return 1;
    // The row is copied before deletion so that it can still be printed once it is gone.
    const QsoRecord gone = contest.logTable.current();
    if (!QsoPosting::DeleteQso(contest, gone.rowId)) return 1;
    recount(contest);
    out("deleted");
    out(listHeaderLine());
    out(listLine(gone));
    return 0;
}

const ToolRegistration registerEdit{
    {"edit",
     "edit CONTEST.vhf --band B --nr N [--call C] [--rcvd-nr N] [--locator L] [--sent-rst R] "
     "[--rcvd-rst R] [--mode M] [--yes]",
     edit}};
const ToolRegistration registerNote{{"note", "note CONTEST.vhf --band B --nr N TEXT", note}};
const ToolRegistration registerDelete{{"delete", "delete CONTEST.vhf --band B --nr N", remove}};
} // namespace

// The mirror folder is the backupDirectory that the home folder's Ostrelog.ini names.
void openMirrorOfOptions(ContestFile& contest) {
    Options options;
    options.Load(IniFile(Platform::homeFolder() + "Ostrelog.ini"));
    contest.openMirror(options.backupDirectory);
}

QString listHeaderLine() {
    return LogColumns::names().join('\t');
}

// Each value of the record becomes one tab-separated cell, with dates and times in cell()'s fixed
// formats.
QString listLine(const QsoRecord& record) {
    QStringList cells;
    for (const QVariant& v : record.values())
        cells << cell(v);
    return cells.join('\t');
}
