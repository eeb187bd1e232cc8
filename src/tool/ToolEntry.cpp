// add: one QSO entered as the log window's entry line would, then posted.
#include "ToolCommand.h"

#include "broadcast/Broadcaster.h"
#include "core/Bands.h"
#include "library/PartialSearch.h"
#include "log/Contest.h"
#include "log/ContestFile.h"
#include "log/QsoPosting.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QFileInfo>

namespace {
// Reads and checks every option before the contest file is opened, so a usage error leaves the
// file untouched. It then fills the rest of the entry from the open contest, marks a dupe, builds
// the score summary and hands the entry to QsoPosting for checking and storing. Returns 1 when the
// file cannot be opened or nothing was stored, 0 once the QSO is posted.
int add(QStringList& args) {
    const QString path = takeReadableFile(args, "contest file");
    EntryValues e;
    e.band = requireOption(args, "--band");
    e.mode = requireOption(args, "--mode").toUpper();
    e.call = requireOption(args, "--call").toUpper();
    e.receivedNumber = requireOption(args, "--rcvd-nr");
    e.locator = requireOption(args, "--locator").toUpper();
    // QDate::fromString gives an invalid date when the text does not match the pattern; that is
    // caught further down, after all options are taken.
    e.date = QDate::fromString(requireOption(args, "--date"), "yyyy-MM-dd");
    e.time = requireOption(args, "--time");
    const auto sentRst = takeOption(args, "--sent-rst");
    const auto rcvdRst = takeOption(args, "--rcvd-rst");
    e.exchange = takeOption(args, "--exchange").value_or(QString());
    const auto op = takeOption(args, "--operator");
    const auto freq = takeOption(args, "--freq");
    // Every option has been removed by now, so any leftover word, such as a misspelled option,
    // stops the command here; --yes is not left over because RunTool takes it first.
    expectNoMore(args);
    if (!FindBand(e.band)) throw UsageError{"unknown band: " + e.band};
    if (!FindMode(e.mode)) throw UsageError{"unknown mode: " + e.mode};
    if (!e.date.isValid()) throw UsageError{"--date needs YYYY-MM-DD"};
    if (!QTime::fromString(e.time, "hh:mm").isValid()) throw UsageError{"--time needs hh:mm"};
    bool ok = true;
    // An empty received number is allowed: toInt only runs on text, so ok stays true for "".
    if (!e.receivedNumber.isEmpty()) e.receivedNumber.toInt(&ok);
    if (!ok) throw UsageError{"--rcvd-nr needs a whole number"};
    if (freq) {
        e.frequencyKHz = freq->toDouble(&ok);
        if (!ok) throw UsageError{"--freq needs a frequency in kHz"};
    } else {
        // Without --freq the entry gets the band's default frequency.
        e.frequencyKHz = DefaultFrequency(e.band);
    }

    // Held in a local so it lives until add returns.
    const auto broadcast = ToolBroadcaster();
    ContestFile contest;
    // Nothing is printed here on failure, only the exit code 1.
    if (!contest.open(path)) return 1;
    openMirrorOfOptions(contest);
    e.bandList = contest.header.contestBandNames();
    // Both tables are narrowed to the entry's band before the sent number and the summary are read
    // from them, so both count this band only.
    ContestFile::setBandRange(contest.logTable, e.band);
    ContestFile::setBandRange(contest.tekmovanjeTable, e.band);
    e.sentNumber = QString::number(QsoPosting::NextSentNumber(contest.logTable));
    // Missing reports default to a report with as many digits as the mode uses, sent and received
    // looked up apart.
    e.sentRst = sentRst.value_or(DefaultReport(SentReportDigits(e.mode)));
    e.receivedRst = rcvdRst.value_or(DefaultReport(ReceivedReportDigits(e.mode)));
    e.op = op.value_or(contest.activeOperator);

    // Distance and heading as the locator field shows them.
    if (const auto tags = TagsOfLocator(contest.header.PWWL, e.locator)) {
        e.distanceTag = tags->distance;
        e.headingTag = tags->heading;
    }

    // The call lookup: a dupe moves the log view to the earlier QSO.
    PartialSearch search;
    search.setLog(&contest.searchTable);
    // The search gets the sent number just computed, as an int, along with the call and the band.
    search.search(e.call, e.band, e.sentNumber.toInt());
    if (search.dupeFound()) {
        e.dupeLabel = "Dupe";
        // The log table is moved to the earlier QSO by its Sent_QSO_number column.
        contest.logTable.locate("Sent_QSO_number", search.dupeSentNumber());
    }

    // The summary is built before posting because PostNew takes its counted value.
    TContest summary;
    summary.contestType = std::uint8_t(contest.header.scoringType());
    RebuildSummary(summary, contest.tekmovanjeTable);

    Prompter& console = Platform::prompter();
    CountingPrompter prompter(console);
    // Prompts during checking and posting go through the counting wrapper; the console prompter is
    // set back right after both calls.
    Platform::setPrompter(&prompter);
    const bool accepted = QsoPosting::ValidateEntry(contest, e);
    // PostNew only runs when ValidateEntry accepted the entry.
    const bool stored = accepted && QsoPosting::PostNew(contest, e, summary.counted);
    Platform::setPrompter(&console);
    // If a question was shown, it already told why the entry failed; "refused" only covers a
    // silent refusal.
    if (!accepted && prompter.asked == 0) out("refused");
    if (!stored) return 1;
    // The summary is built again from the table, which now holds the new QSO.
    RebuildSummary(summary, contest.tekmovanjeTable);
    return 0;
}

// The usage line lists --yes, which RunTool takes before the command runs.
const ToolRegistration registerAdd{
    {"add",
     "add CONTEST.vhf --band B --mode M --call C --rcvd-nr N --locator L --date YYYY-MM-DD "
     "--time hh:mm [--sent-rst R] [--rcvd-rst R] [--exchange X] [--operator OP] [--freq KHZ] "
     "[--yes]",
     add}};
} // namespace
