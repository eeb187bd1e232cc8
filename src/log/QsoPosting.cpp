/*
 * Decides whether and how the entry line's QSO is stored, then writes it. The rule checks refresh
 * the rules cursor (tekmovanjeTable) and find the previous QSO through the log view cursor
 * (logTable), so both must sit on the current band before a check runs. Posting builds a QsoRecord
 * from EntryValues, writes the mirror first when it is open and then the log table, and passes
 * each stored, replaced or deleted row to QsoEvents. Engine errors arrive as TableError and are
 * shown through the Prompter. A row missing at write time is reported with RowGoneText.
 */
#include "QsoPosting.h"
#include "QsoEvents.h"

#include "ContestFile.h"
#include "core/Bands.h"
#include "core/Callsign.h"
#include "core/Locator.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "platform/Speaker.h"

#include <algorithm>

namespace {
// Seconds. A gap counts inside the rule only below this value, so QSOs exactly 10:00 apart are
// already clear.
constexpr int TenMinutes = 600;

// An empty or malformed text gives an invalid QTime, which SecondsBetween turns into -1, so the
// checks that use it do not fire.
QTime hhmm(const QString& t) {
    return QTime::fromString(t, "hh:mm");
}

bool isFm(const QString& mode) {
    return mode == "FM";
}

// Without a reporter nothing sounds and nothing is shown. With one, the tone sounds even when its
// status callback is empty.
void warn(const RuleReporter* report, const QString& text) {
    if (!report) return;
    Platform::speaker().tone(1000, 40);
    if (report->status) report->status(text);
}

// Index of the previous QSO in the rules cursor's rows (the band in serial-number order).
int previousIndex(const ContestFile& contest, int editedSentNumber) {
    // PreviousQso works on the log view cursor. Its row is then found by rowId among the rules
    // cursor's rows, searching from the end. The result is -1 when there is no previous QSO or the
    // rules cursor lacks that row.
    const auto p = QsoPosting::PreviousQso(contest, editedSentNumber);
    if (!p) return -1;
    const auto& rows = contest.tekmovanjeTable.rows();
    for (size_t i = rows.size(); i-- > 0;)
        if (rows.rowId(i) == p->rowId) return int(i);
    return -1;
}

// The rules re-read the shared table first, so that other stations' QSOs count.
void reread(const ContestFile& contest) {
    // refresh changes the cursor, so the constness of contest is cast away to call it.
    const_cast<LogCursor&>(contest.tekmovanjeTable).refresh();
}

// Points are the multiplier times the km tag, computed in 64 bits and clamped into the qint32
// column. For example, 3 × 500 km gives 1500.
qint32 points(qint64 v, qint64 km) {
    return qint32(std::clamp<qint64>(v * km, INT32_MIN, INT32_MAX));
}

struct ChannelRule {
    const char* band;
    const char* refusal;
    int spanFirst, spanLast;
    int spanBaseKHz;
};
// The channel a station may not use, and the span in which a typed value is a frequency
// offset rather than a channel.
const ChannelRule channelRules[] = {
    {"50 MHz", "contest rules don't allow using F51", 410, 590, 51000},
    {"144 MHz", "contest rules don't allow using V40", 200, 587, 145000},
    {"432 MHz", "contest rules don't allow using U280", 400, 575, 433000},
};
} // namespace

// Only a full six-character locator yields tags. Any other length gives none, so the caller keeps
// the tags it already has.
std::optional<LocatorTags> TagsOfLocator(const QString& home, const QString& locator) {
    if (locator.size() != 6) return std::nullopt;
    if (locator.contains('?')) return LocatorTags{0, -1};
    return LocatorTags{Distance(home, locator), Azimuth(home, locator)};
}

namespace QsoPosting {
// NewRecord and applyEdit apply the mode and channel rules only for 1, while ValidateEntry skips
// them only for 0.
int ContestTypeOf(const ContestFile& contest) {
    return contest.header.scoringType();
}

std::optional<QsoRecord> PreviousQso(const ContestFile& contest, int editedSentNumber) {
    const LogCursor& view = contest.logTable;
    if (!view.active() || view.recordCount() == 0) return std::nullopt;
    // For a new QSO, the previous one is simply the row the log view cursor stands on.
    if (editedSentNumber <= 0) return view.current();
    const auto& rows = view.rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows.number(i, Col::Sent_QSO_number) == editedSentNumber)
            return i == 0 ? std::nullopt : std::optional<QsoRecord>(rows[i - 1]);
    // A serial number not found in the view falls back to the cursor's row.
    return view.current();
}

// secsTo works within one day, so a pair across midnight (23:58, then 00:03) gives -1 and counts
// as far apart. An invalid time also gives -1.
int SecondsBetween(QTime a, QTime b) {
    if (!a.isValid() || !b.isValid()) return -1;
    const int s = a.secsTo(b);
    return s < 0 ? -1 : s;
}

bool CheckTenMinuteRule(const ContestFile& contest, const QString& mode, const QString& time,
                        int editedSentNumber, const RuleReporter* report) {
    // The status line is cleared on every call, so an old warning never outlives a corrected
    // entry.
    if (report && report->status) report->status(QString());
    reread(contest);
    const int p = previousIndex(contest, editedSentNumber);
    if (p < 0) return false;
    const auto& rows = contest.tekmovanjeTable.rows();
    const QsoRecord prev = rows[size_t(p)];
    const QTime t0 = prev.Time;
    const int gap = SecondsBetween(t0, hhmm(time));
    // Only a switch between FM and a non-FM mode within ten minutes of the previous QSO needs the
    // run check. The same mode, or two non-FM modes, pass at once.
    if (gap < 0 || gap >= TenMinutes || prev.Mode == mode || !(isFm(prev.Mode) || isFm(mode)))
        return false;
    // The run of the previous QSO's class that ends with it must span ten minutes.
    const bool newClass = isFm(mode);
    bool violation = p == 0; // the previous QSO is the band's first, within ten minutes
    // Walks back through the previous QSO's run. Example: FM 09:58, SSB 10:00, SSB 10:05, then a
    // new FM at 10:08 gives a gap of 180 s. SSB 10:00 is 300 s before 10:05, and the FM at 09:58
    // then ends the run inside ten minutes, so this is a violation. Had that SSB been at 09:50,
    // back would be 900 s and the loop would stop without one.
    for (int i = p - 1; i >= 0; --i) {
        const QsoRecord q = rows[size_t(i)];
        if (isFm(q.Mode) == newClass) {
            violation = true;
            break;
        }
        const int back = SecondsBetween(q.Time, t0);
        // A run that reaches back ten minutes or more satisfies the rule.
        if (back < 0 || back >= TenMinutes) break;
        // Reaching the band's first row while still inside ten minutes means the whole run is too
        // short.
        if (i == 0) violation = true;
    }
    if (violation) warn(report, "Possible 10 minute rulle violation!!!");
    return violation;
}

bool CheckThreeOnChannel(const ContestFile& contest, const QString& mode, const QString& channel,
                         const QString& time, int editedSentNumber, const RuleReporter* report) {
    if (!isFm(mode)) return false;
    reread(contest);
    const int p = previousIndex(contest, editedSentNumber);
    bool violation = false;
    // Needs two stored QSOs before the new one: the previous QSO and the one before it.
    if (p >= 1) {
        const auto& rows = contest.tekmovanjeTable.rows();
        const QsoRecord prev = rows[size_t(p)];
        const QsoRecord before = rows[size_t(p - 1)];
        const int gap = SecondsBetween(prev.Time, hhmm(time));
        const int earlier = SecondsBetween(before.Time, prev.Time);
        // Each gap is tested on its own. For example, 10:00, 10:06 and 10:12 on one channel give
        // 360 s and 360 s, and count as a violation.
        violation = prev.Received_Exchange == channel && gap >= 0 && gap < TenMinutes &&
                    before.Received_Exchange == channel && earlier >= 0 && earlier < TenMinutes;
    }
    // A clean result clears the status line, so an earlier warning disappears once the channel
    // changes.
    if (violation)
        warn(report, "3 QSO's on same FM channel in less than 10 minutes!!!");
    else if (report && report->status)
        report->status(QString());
    return violation;
}

SimplexResult CheckSimplexChannel(const QString& band, const QString& value) {
    SimplexResult r{value, {}};
    const FmChannelPlan* plan = FindFmChannelPlan(band);
    const ChannelRule* rule = nullptr;
    for (const ChannelRule& c : channelRules)
        if (band == QLatin1String(c.band)) rule = &c;
    // A band without both an FM plan and a channel rule accepts any value unchanged, with no
    // error.
    if (!plan || !rule) return r;
    const QString range = QString::number(plan->first) + "-" + QString::number(plan->last);
    // Round 0 tests the typed value. A value inside the band's span is taken as a kHz offset and
    // converted to a channel, which round 1 tests with no further conversion. On 144 MHz, for
    // example, a typed 500 is looked up as 145500 kHz.
    for (int round = 0; round < 2; ++round) {
        const int v = r.value.toInt();
        // The forbidden channel is refused with the band's rule text before the range test.
        // Non-numeric text reads as 0.
        if (v == plan->named) {
            r.errorText = rule->refusal;
            return r;
        }
        if (v >= plan->first && v <= plan->last) return r;
        if (round == 0 && v >= rule->spanFirst && v <= rule->spanLast) {
            const int channel = FmChannel(rule->spanBaseKHz + v);
            if (channel > 0) {
                r.value = QString::number(channel);
                continue; // the rules again, on the channel
            }
        }
        break;
    }
    // Anything neither in range nor convertible is refused with the plan's range as "first-last".
    r.errorText = range;
    return r;
}

bool LeaveExchangeField(const ContestFile& contest, EntryValues& entry, int editedSentNumber,
                        const RuleReporter& report) {
    // Only type 1 FM entries with a positive channel number are checked. Any other entry leaves
    // the field freely.
    if (ContestTypeOf(contest) != 1 || !isFm(entry.mode) || entry.exchange.toInt() <= 0)
        return true;
    const SimplexResult r = CheckSimplexChannel(entry.band, entry.exchange);
    // The field takes the converted value even when that value is then refused.
    entry.exchange = r.value;
    if (!r.errorText.isEmpty()) {
        warn(&report, "Wrong simplex channel (" + r.errorText + ")!!!");
        return false;
    }
    // Three-on-channel only warns here and never keeps focus on the field.
    CheckThreeOnChannel(contest, entry.mode, entry.exchange, entry.time, editedSentNumber, &report);
    return true;
}

QString IncompleteEntryText(const EntryValues& e) {
    if (e.call.size() < 3) return "Not logged: the call needs at least 3 characters";
    if (e.receivedNumber.isEmpty()) return "Not logged: no received QSO number";
    if (e.locator.size() < 6)
        return "Not logged: the locator '" + e.locator + "' is incomplete (6 characters)";
    return {};
}

bool ValidateEntry(const ContestFile& contest, const EntryValues& e, int editedSentNumber) {
    // An incomplete line is refused here without a question; the window says why.
    if (!IncompleteEntryText(e).isEmpty()) return false;
    Prompter& ask = Platform::prompter();
    // Reached only with a non-empty received number. Text such as "0", or non-numeric text, reads
    // as 0 and is asked about.
    if (e.receivedNumber.toInt() <= 0)
        return ask.askYesNo(
            "You have not entered received QSO number! Do you still wish to post QSO?");
    if (ContestTypeOf(contest) == 0) return true;
    // The checks run without a reporter, so no tone sounds. Only the first violation found is
    // asked about, and that answer decides.
    if (CheckTenMinuteRule(contest, e.mode, e.time, editedSentNumber))
        return ask.askYesNo("10 minute rule violation!! Do you still wish to post QSO?");
    if (CheckThreeOnChannel(contest, e.mode, e.exchange, e.time, editedSentNumber))
        return ask.askYesNo(
            "3 QSO's on same FM channel in less than 10 minutes!! Do you still wish to enter QSO?");
    // An FM QSO without a channel is refused without a question.
    return !(isFm(e.mode) && e.exchange.isEmpty());
}

QsoRecord NewRecord(const ContestFile& contest, const EntryValues& e,
                    const QStringList& countedMultipliers) {
    const int type = ContestTypeOf(contest);
    const bool dupe = !e.dupeLabel.isEmpty();
    // v is the points multiplier. It is 0 for a dupe, a '?' in call or locator, or no received
    // number. Otherwise it is 1, or the mode factor for type 1 unless a rule is broken.
    qint64 v = 1;
    if (dupe || e.call.contains('?') || e.locator.contains('?') || e.receivedNumber.toInt() == 0)
        v = 0;
    // These checks run with no edited number, so the previous QSO is the log view cursor's current
    // row.
    if (type == 1 && (CheckTenMinuteRule(contest, e.mode, e.time) ||
                      CheckThreeOnChannel(contest, e.mode, e.exchange, e.time)))
        v = 0;
    bool newMultiplier = false;
    QString exchange;
    if (type == 1) {
        // A new locator counts as a multiplier only with a positive distance tag, so a '?' locator
        // (0 km) never does.
        newMultiplier = IsNewMultiplier(countedMultipliers, e.locator) && e.distanceTag > 0;
        exchange = isFm(e.mode) ? e.exchange : QString();
        if (v == 1) v = ModeFactor(e.mode);
        if (dupe) v = 0;
    }
    QsoRecord r;
    r.Date = e.date;
    // Only hours and minutes are stored, so the seconds are 0.
    r.Time = hhmm(e.time);
    r.Band = e.band;
    r.Freq = PlainFrequencyText(e.frequencyKHz);
    r.Sent_QSO_number = e.sentNumber.toInt();
    r.Call = e.call;
    r.BaseCall = BaseCall(e.call);
    r.Mode = e.mode;
    r.Sent_RST = e.sentRst;
    r.Received_RST = e.receivedRst;
    r.Received_QSO_number = e.receivedNumber.toInt();
    r.Received_Exchange = exchange;
    r.Received_WWL = e.locator;
    r.QSO_points = points(v, e.distanceTag);
    r.QSO_distance = e.distanceTag;
    r.QSO_azimuth = e.headingTag;
    r.New_WWL = newMultiplier ? "N" : "";
    r.Duplicate_QSO = dupe ? "D" : "";
    r.Operator = e.op;
    r.setValue(Col::Last_updated, Platform::clock().localNow());
    r.cutToWidths();
    return r;
}

bool PostNew(ContestFile& contest, const EntryValues& e, const QStringList& countedMultipliers) {
    // A band text missing from the band list is never stored.
    if (!contest.isOpen() || !e.bandList.contains(e.band)) return false;
    const QsoRecord r = NewRecord(contest, e, countedMultipliers);
    // The mirror is written first. If it fails, the error is shown and the log write still
    // follows. If the log write then fails, any mirror row already written stays.
    if (contest.mirrorOpen()) {
        try {
            contest.mirror().appendRecord(r);
        } catch (const TableError& err) {
            // The safety copy refused it; the contest's own log must still get the QSO.
            Platform::prompter().showMessage(err.message);
        }
    }
    QsoRecord stored;
    try {
        contest.logTable.appendRecord(r);
        // The cursor stands on the new row: it carries the rowId the listeners name it by.
        if (QsoEvents::HasListener()) stored = contest.logTable.current();
    } catch (const TableError& err) {
        Platform::prompter().showMessage(err.message);
        return false;
    }
    // Listeners hear of the QSO after the append succeeds and before the flush.
    if (QsoEvents::HasListener()) QsoEvents::Tell(QsoEvents::Change::Added, contest, stored);
    contest.logTable.flush();
    // The view ends on its last row, where the next PreviousQso reads the previous QSO.
    contest.logTable.last();
    return true;
}

namespace {
// The columns an edit writes, applied to a row buffer.
void applyEdit(QsoRecord& row, const ContestFile& contest, const EntryValues& e, bool a, bool b) {
    const int type = ContestTypeOf(contest);
    const QTime t = hhmm(e.time);
    // Hours and minutes come from the entry line, but the seconds come from the loaded QSO, so an
    // edit keeps the original second. An unparseable time stores an invalid QTime.
    row.Time = t.isValid() ? QTime(t.hour(), t.minute(), e.timeTagSeconds % 60) : QTime();
    row.Date = e.date;
    row.Call = e.call;
    row.BaseCall = BaseCall(e.call);
    row.Band = e.band;
    row.Sent_RST = e.sentRst;
    row.Sent_QSO_number = e.sentNumber.toInt();
    row.Received_RST = e.receivedRst;
    row.Received_QSO_number = e.receivedNumber.toInt();
    row.Mode = e.mode;
    row.QSO_azimuth = e.headingTag;
    // Contests other than type 1 keep whatever exchange the row already had.
    if (type == 1) row.Received_Exchange = isFm(e.mode) ? e.exchange : QString();
    row.Received_WWL = e.locator;
    if (!e.dupeLabel.isEmpty()) {
        // A dupe keeps the distance it had.
        row.Duplicate_QSO = "D";
        row.QSO_points = 0;
    } else {
        row.Duplicate_QSO.clear();
        qint64 v = 1;
        if (type == 1) v = (a || b) ? 0 : ModeFactor(e.mode);
        // Points need a nonzero received number. For example, a factor of 1 and 250 km store 250.
        row.QSO_points = e.receivedNumber.toInt() != 0 ? points(v, e.distanceTag) : 0;
        row.QSO_distance = e.distanceTag;
    }
    row.Operator = e.op;
    row.setValue(Col::Last_updated, Platform::clock().localNow());
    row.cutToWidths();
}
} // namespace

bool PostEdited(ContestFile& contest, const EntryValues& e, int editedSentNumber) {
    if (!contest.isOpen()) return false;
    LogCursor& view = contest.logTable;
    // The row is found by serial number on the log view cursor, then written through its rowId.
    if (!view.locate("Sent_QSO_number", editedSentNumber)) return false;
    return PostEditedRow(contest, e, editedSentNumber, view.current().rowId) == EditResult::Stored;
}

EditResult PostEditedRow(ContestFile& contest, const EntryValues& e, int editedSentNumber,
                         qint64 rowId) {
    if (!contest.isOpen()) return EditResult::Failed;
    LogCursor& view = contest.logTable;
    // Another station may have deleted the row since it was loaded. The row is looked for on
    // every band: the operator may have changed the band while correcting it.
    view.refresh();
    std::optional<QsoRecord> found;
    // The row is taken from searchTable, whose rows are searched across bands.
    const RowList& all = contest.searchTable.rows();
    for (size_t i = 0; i < all.size(); ++i)
        if (all.rowId(i) == rowId) found = all[i];
    if (!found) {
        Platform::prompter().showMessage(RowGoneText);
        return EditResult::Gone;
    }
    bool a = false, b = false;
    if (ContestTypeOf(contest) == 1) {
        // The rule results are computed once and given to both applyEdit calls, so the mirror and
        // log rows get the same points.
        a = CheckTenMinuteRule(contest, e.mode, e.time, editedSentNumber);
        b = CheckThreeOnChannel(contest, e.mode, e.exchange, e.time, editedSentNumber);
    }
    QsoRecord row = *found;
    // This is the band before the edit, since applyEdit may replace it. The mirror row is matched
    // on this old band.
    const QString band = row.Band;
    applyEdit(row, contest, e, a, b);
    if (contest.mirrorOpen()) {
        LogCursor& m = contest.mirror();
        bool mirrored = false;
        try {
            // The mirror holds every band: its row must be this band's QSO of that number,
            // or another band's copy would be overwritten.
            if (m.recordCount() > 0 && m.current().Sent_QSO_number == editedSentNumber &&
                m.current().Band == band) {
                QsoRecord mine = m.current();
                applyEdit(mine, contest, e, a, b);
                // If updateExisting returns false, the code falls through to an append.
                if (m.updateExisting(mine)) mirrored = true;
            }
            if (!mirrored) {
                // The mirror gets the whole row, so that its copy is complete.
                QsoRecord fresh = row;
                // rowId 0 marks the copy as a row not yet stored.
                fresh.rowId = 0;
                m.appendRecord(fresh);
            }
        } catch (const TableError& err) {
            // A mirror failure is shown but does not stop the log write.
            Platform::prompter().showMessage(err.message);
        }
    }
    try {
        // false here means the row vanished between the refresh and the write.
        if (!view.updateExisting(row)) {
            Platform::prompter().showMessage(RowGoneText);
            return EditResult::Gone;
        }
    } catch (const TableError& err) {
        Platform::prompter().showMessage(err.message);
        return EditResult::Failed;
    }
    // Tell does nothing without a listener, so no HasListener test is needed here.
    QsoEvents::Tell(QsoEvents::Change::Replaced, contest, row);
    view.last();
    return EditResult::Stored;
}

int NextSentNumber(int count, int highest) {
    // For example, 5 rows numbered up to 7 give 8, and 5 rows whose highest kept number is 3 give
    // 6.
    return std::max(count, highest) + 1;
}

int NextSentNumber(const LogCursor& view) {
    // An inactive or empty view starts the band at 1.
    if (!view.active()) return 1;
    const RowList& rows = view.rows();
    if (rows.size() == 0) return 1;
    qint64 highest = 0;
    if (view.indexName() == "ByBand") {
        // In band order the band's highest number is its last row: a clock tick reads one.
        highest = rows.number(rows.size() - 1, Col::Sent_QSO_number);
    } else {
        for (size_t i = 0; i < rows.size(); ++i)
            highest = std::max(highest, rows.number(i, Col::Sent_QSO_number));
    }
    // Clamping to INT32_MAX - 1 keeps the + 1 in range, and a negative highest counts as 0.
    return NextSentNumber(int(rows.size()), int(std::clamp<qint64>(highest, 0, INT32_MAX - 1)));
}

void PositionMirror(ContestFile& contest, const QString& band, int sentNumber) {
    if (!contest.mirrorOpen()) return;
    // It holds every band, so the number alone could name another band's QSO.
    LogCursor& m = contest.mirror();
    const RowList& rows = m.rows();
    // Rows are scanned in the mirror's order, and the first match on both number and band wins.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows.number(i, Col::Sent_QSO_number) == sentNumber &&
            rows.string(i, Col::Band) == band) {
            // setRecNo counts from 1, while the row index counts from 0.
            m.setRecNo(int(i) + 1);
            return;
        }
}

bool StoreNote(ContestFile& contest, qint64 rowId, const QString& note) {
    if (!contest.isOpen()) return false;
    LogCursor& view = contest.logTable;
    // The view is re-read first, so a row deleted at another station is reported as gone.
    view.refresh();
    const RowList& rows = view.rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows.rowId(i) == rowId) {
            QsoRecord row = rows[i];
            // left cuts the note to NoteLength characters and keeps a shorter note whole.
            row.Remarks = note.left(NoteLength);
            try {
                if (view.updateExisting(row)) {
                    QsoEvents::Tell(QsoEvents::Change::Replaced, contest, row);
                    return true;
                }
            } catch (const TableError& err) {
                Platform::prompter().showMessage(err.message);
                return false;
            }
            // updateExisting returning false means the row went meanwhile, so control falls
            // through to the gone message.
            break;
        }
    Platform::prompter().showMessage(RowGoneText);
    return false;
}

bool DeleteQso(ContestFile& contest, qint64 rowId) {
    if (!contest.isOpen()) return false;
    // The listeners are told what was deleted: the row is read before it goes.
    std::optional<QsoRecord> gone;
    // The row is read from searchTable only when a listener will be told.
    if (QsoEvents::HasListener()) {
        const RowList& all = contest.searchTable.rows();
        for (size_t i = 0; i < all.size() && !gone; ++i)
            if (all.rowId(i) == rowId) gone = all[i];
    }
    try {
        // Only the log: the mirror keeps its copy of every QSO ever posted.
        if (contest.logTable.removeRow(rowId)) {
            // Without a listener, gone stays empty and Tell is skipped.
            if (gone) QsoEvents::Tell(QsoEvents::Change::Deleted, contest, *gone);
            return true;
        }
    } catch (const TableError& err) {
        Platform::prompter().showMessage(err.message);
        return false;
    }
    // removeRow returning false means no such row exists any more.
    Platform::prompter().showMessage(RowGoneText);
    return false;
}

EntryValues EntryOfRecord(const ContestFile& contest, const QsoRecord& r) {
    EntryValues e;
    e.date = r.Date;
    e.time = r.Time.toString("hh:mm");
    // The seconds are kept apart so that applyEdit can restore them, because the entry line shows
    // only hh:mm.
    e.timeTagSeconds = r.Time.second();
    e.band = r.Band;
    e.bandList = contest.header.contestBandNames();
    e.sentNumber = QString::number(r.Sent_QSO_number);
    e.call = r.Call;
    e.mode = r.Mode;
    e.sentRst = r.Sent_RST;
    e.receivedRst = r.Received_RST;
    e.receivedNumber = QString::number(r.Received_QSO_number);
    e.exchange = r.Received_Exchange;
    e.locator = r.Received_WWL;
    // The stored tags remain when the locator is not six characters. Otherwise they are recomputed
    // from the home locator PWWL.
    e.distanceTag = r.QSO_distance;
    e.headingTag = r.QSO_azimuth;
    if (const auto tags = TagsOfLocator(contest.header.PWWL, r.Received_WWL)) {
        e.distanceTag = tags->distance;
        e.headingTag = tags->heading;
    }
    // Any non-empty dupe mark loads as "Dupe", which posting reads as a dupe again.
    e.dupeLabel = r.Duplicate_QSO.isEmpty() ? QString() : QString("Dupe");
    // The operator is the one active now, not the stored one, so an edit rewrites Operator.
    e.op = contest.activeOperator;
    return e;
}
} // namespace QsoPosting
