/*
 * Tests posting and editing QSOs: validation and its questions, stored values and points per
 * contest type, the ten-minute mode rule, three QSOs on one FM channel, simplex channel checks,
 * what an edit keeps, engine errors, mirror copies and the command-line add. The fixture installs
 * a recording prompter, speaker and clock. open(type) creates a contest on 144 MHz, and entry()
 * builds a complete entry whose sent number follows the log's row count. The reporter collects
 * status texts. Table-driven cases use a fresh ContestFile in their own directory, so no case sees
 * another's rows.
 */
#include "log/QsoPosting.h"
#include "common/TestSupport.h"
#include "core/Bands.h"
#include "log/Contest.h"
#include "log/ContestFile.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "platform/Speaker.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace QsoPosting;

namespace {
struct QsoPostingTest : ::testing::Test {
    QTemporaryDir dir;
    RecordingPrompter prompter;
    RecordingSpeaker speaker;
    ManualClock clock;
    ContestFile contest;
    QStringList status;
    // Each status text the rules report is appended to status, so tests can read the latest with
    // status.last().
    RuleReporter report{[this](const QString& s) { status << s; }};

    void SetUp() override {
        Platform::setPrompter(&prompter);
        Platform::setSpeaker(&speaker);
        Platform::setClock(&clock);
    }
    void TearDown() override {
        Platform::setPrompter(nullptr);
        Platform::setSpeaker(nullptr);
        Platform::setClock(nullptr);
    }
    void open(int type) {
        const QString vhf = dir.filePath("c.vhf");
        ASSERT_TRUE(contest.create(vhf));
        ASSERT_TRUE(contest.open(vhf));
        contest.header.PWWL = "JN75DS";
        contest.header.ContestType = type;
        contest.header.bands[2].Band = contest.header.bands[3].Band = true;
        selectBand("144 MHz");
    }
    void selectBand(const QString& band) {
        ContestFile::setBandRange(contest.logTable, band);
        ContestFile::setBandRange(contest.tekmovanjeTable, band);
    }
    EntryValues entry(const QString& call, const QString& time, const QString& mode = "SSB",
                      const QString& exchange = {}) {
        EntryValues e;
        e.date = QDate(2026, 5, 2);
        e.time = time;
        e.band = "144 MHz";
        e.bandList = {"144 MHz", "432 MHz"};
        e.frequencyKHz = 144300;
        // After two stored rows this gives "3", so repeated post() calls never reuse a number.
        e.sentNumber = QString::number(contest.logTable.recordCount() + 1);
        e.call = call;
        e.mode = mode;
        e.sentRst = e.receivedRst = "59";
        e.receivedNumber = "5";
        e.exchange = exchange;
        e.locator = "JN76TO";
        e.distanceTag = 250;
        e.headingTag = 47;
        e.op = "Q9OP";
        return e;
    }
    // Stores a QSO as Enter would, without questions.
    void post(const EntryValues& e) { ASSERT_TRUE(PostNew(contest, e, {})); }
    // Stores a QSO at a time that may carry seconds (as an edited QSO keeps them).
    void postAt(ContestFile& c, const QString& call, const QString& time, const QString& mode,
                const QString& exchange) {
        EntryValues e = entry(call, time.left(5), mode, exchange);
        // entry() counts the fixture's own contest, so the number is taken again from the file
        // actually posted to.
        e.sentNumber = QString::number(c.logTable.recordCount() + 1);
        ASSERT_TRUE(PostNew(c, e, {}));
        QsoRecord r = c.logTable.current();
        r.Time = QTime::fromString(time, time.size() == 5 ? "hh:mm" : "hh:mm:ss");
        c.logTable.updateRecords({r});
        c.logTable.last();
    }
    QsoRecord last() {
        contest.logTable.last();
        return contest.logTable.current();
    }
};
} // namespace

// Question marks in a call or locator are accepted; short calls, short locators and a missing
// number are refused without any question.
TEST_F(QsoPostingTest, ValidationRefusesIncompleteEntriesSilently) {
    open(0);
    struct Case {
        const char* what;
        std::function<void(EntryValues&)> change;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"complete", [](EntryValues&) {}, true},
        {"short call", [](EntryValues& e) { e.call = "12"; }, false},
        {"no number", [](EntryValues& e) { e.receivedNumber.clear(); }, false},
        {"short locator", [](EntryValues& e) { e.locator = "JN76T"; }, false},
        {"locator with ?", [](EntryValues& e) { e.locator = "JN76??"; }, true},
        {"call with ?", [](EntryValues& e) { e.call = "Q1?A"; }, true},
    };
    for (const Case& c : cases) {
        EntryValues e = entry("Q1A", "10:00");
        c.change(e);
        EXPECT_EQ(ValidateEntry(contest, e), c.accepted) << c.what;
    }
    EXPECT_TRUE(prompter.questions.isEmpty());
}

TEST_F(QsoPostingTest, ReceivedNumberZeroAsksAndStoresWithoutPoints) {
    open(0);
    EntryValues e = entry("Q1A", "10:00");
    e.receivedNumber = "0";
    // With no answer queued, validation fails; once a yes is queued, it passes, and the question
    // text is checked.
    EXPECT_FALSE(ValidateEntry(contest, e));
    prompter.answers.push_back(true);
    EXPECT_TRUE(ValidateEntry(contest, e));
    EXPECT_EQ(prompter.questions.last(),
              "You have not entered received QSO number! Do you still wish to post QSO?");
    post(e);
    // Points drop to 0 while the distance is still stored.
    EXPECT_EQ(last().QSO_points, 0);
    EXPECT_EQ(last().QSO_distance, 250);
}

// Type 0 scores the distance (139) unless the call or locator holds '?' or the QSO is a dupe. Type
// 1 multiplies it by mode: C/S 250 gives 750, FM 250 gives 250, CW 11000 gives 33000. Only type 1
// FM keeps the exchange.
TEST_F(QsoPostingTest, NewQsoValuesAndPointsByContestType) {
    struct Case {
        int type;
        QString mode, call, locator, dupe;
        int distance;
        int points;
    };
    const std::vector<Case> cases{
        {0, "SSB", "Q1A", "JN76TO", "", 139, 139},
        {0, "CW", "Q1A", "JN76TO", "", 139, 139},
        {0, "SSB", "Q1?A", "JN76TO", "", 139, 0},
        {0, "SSB", "Q1A", "JN76??", "", 0, 0},
        {0, "SSB", "Q1A", "JN76TO", "Dupe", 139, 0},
        {1, "C/S", "Q1A", "JN76TO", "", 250, 750},
        {1, "FM", "Q1A", "JN76TO", "", 250, 250},
        {1, "CW", "Q1A", "KG00AA", "", 11000, 33000}, // beyond 16 bits, stored in full
        {1, "CW", "Q1A", "JN76TO", "Dupe", 250, 0},
    };
    for (const Case& c : cases) {
        QTemporaryDir d;
        ContestFile fresh;
        // Each case gets its own file, so the same call and number never meet an earlier case's
        // row.
        ASSERT_TRUE(fresh.create(d.filePath("x.vhf")) && fresh.open(d.filePath("x.vhf")));
        fresh.header.ContestType = c.type;
        ContestFile::setBandRange(fresh.logTable, "144 MHz");
        ContestFile::setBandRange(fresh.tekmovanjeTable, "144 MHz");
        EntryValues e = entry(c.call, "10:00", c.mode, "23");
        e.locator = c.locator;
        e.distanceTag = c.distance;
        e.dupeLabel = c.dupe;
        ASSERT_TRUE(PostNew(fresh, e, {}));
        const QsoRecord& r = fresh.logTable.current();
        EXPECT_EQ(r.QSO_points, c.points) << c.type << " " << c.mode.toStdString();
        EXPECT_EQ(r.Duplicate_QSO, c.dupe.isEmpty() ? "" : "D");
        EXPECT_EQ(r.Received_Exchange, c.type == 1 && c.mode == "FM" ? "23" : "");
        EXPECT_EQ(r.Freq, "144300");
        EXPECT_EQ(r.Time, QTime(10, 0));
        EXPECT_EQ(r.Operator, "Q9OP");
        EXPECT_EQ(r.BaseCall, c.call);
        // The manual clock's default time of 14:00 UTC on the QSO date, not the QSO's own 10:00.
        EXPECT_EQ(r.Last_updated, QDateTime(QDate(2026, 5, 2), QTime(14, 0), Qt::UTC));
    }
}

TEST_F(QsoPostingTest, LastUpdatedIsTheLocalWallClockAsWritten) {
    // Fourteen hours east of UTC the local date is already the next day.
    ManualClock east(QDateTime(QDate(2026, 5, 2), QTime(14, 0), Qt::UTC), 14 * 3600);
    Platform::setClock(&east);
    open(0);
    post(entry("Q1A", "10:00"));
    EXPECT_EQ(last().Last_updated.toString("yyyy-MM-dd hh:mm:ss"), "2026-05-03 04:00:00");
    EXPECT_EQ(last().Date, QDate(2026, 5, 2)); // the QSO's own date and time are UTC
    // Read back from the file by another program: the same wall-clock text.
    contest.close();
    const ToolResult list = runTool({"list", dir.filePath("c.vhf")});
    ASSERT_EQ(list.exitCode, 0);
    // The QSO is on the second line, and its last tab-separated field is the update time.
    ASSERT_EQ(list.lines().size(), 2);
    EXPECT_EQ(list.lines()[1].split('\t').last(), "2026-05-03 04:00:00");
    ContestFile again;
    ASSERT_TRUE(again.open(dir.filePath("c.vhf")));
    EXPECT_EQ(again.searchTable.rows().front().Last_updated.toString("yyyy-MM-dd hh:mm:ss"),
              "2026-05-03 04:00:00");
}

TEST_F(QsoPostingTest, TypeOneFmWithoutChannelIsRefused) {
    open(1);
    // A type 1 FM QSO with no exchange, which holds the channel, is refused; with channel 23 it
    // passes.
    EXPECT_FALSE(ValidateEntry(contest, entry("Q1A", "10:00", "FM")));
    EXPECT_TRUE(ValidateEntry(contest, entry("Q1A", "10:00", "FM", "23")));
}

// A change between FM and the other modes is free if the new QSO comes at least 600 s after the
// previous one, or if the run of the previous mode already spans 600 s. Example: SSB at 10:00 and
// 10:05, then FM at 10:08, gives gaps of 180 s and a 300 s run, which is a violation.
TEST_F(QsoPostingTest, TenMinuteRule) {
    struct Case {
        std::vector<std::pair<QString, QString>> before; // time ("hh:mm" or "hh:mm:ss"), mode
        QString time, mode;
        bool violation;
    };
    const std::vector<Case> cases{
        {{{"10:00", "SSB"}, {"10:05", "SSB"}}, "10:08", "FM", true},
        {{{"10:00", "SSB"}, {"10:12", "SSB"}}, "10:14", "FM", false},
        {{{"10:00", "SSB"}}, "10:15", "FM", false},
        {{{"10:00", "SSB"}}, "10:05", "FM", true},  // the band's first QSO, five minutes
        {{{"10:00", "SSB"}}, "10:05", "CW", false}, // SSB to CW is free
        {{{"10:00", "FM"}, {"10:02", "SSB"}, {"10:04", "SSB"}}, "10:06", "FM", true},
        // Exactly 600 seconds after the previous QSO is free; 599 is not.
        {{{"10:00", "SSB"}}, "10:10", "FM", false},
        {{{"10:00:01", "SSB"}}, "10:10", "FM", true},
        {{{"10:00", "FM"}}, "10:10", "SSB", false},
        {{{"10:00:01", "FM"}}, "10:10", "SSB", true},
        // The walk back: a run that spans exactly 600 seconds is long enough, 599 is not;
        // both ways between FM and the other modes.
        {{{"10:00", "SSB"}, {"10:10", "SSB"}}, "10:15", "FM", false},
        {{{"10:00:01", "SSB"}, {"10:10", "SSB"}}, "10:15", "FM", true},
        {{{"10:00", "FM"}, {"10:10", "FM"}}, "10:15", "CW", false},
        {{{"10:00:01", "FM"}, {"10:10", "FM"}}, "10:15", "CW", true},
        {{{"09:00", "FM"}, {"10:00", "SSB"}, {"10:10", "SSB"}}, "10:15", "FM", false},
        {{{"09:00", "FM"}, {"10:00:01", "SSB"}, {"10:10", "SSB"}}, "10:15", "FM", true},
    };
    for (const Case& c : cases) {
        QTemporaryDir d;
        ContestFile fresh;
        ASSERT_TRUE(fresh.create(d.filePath("x.vhf")) && fresh.open(d.filePath("x.vhf")));
        fresh.header.ContestType = 1;
        ContestFile::setBandRange(fresh.logTable, "144 MHz");
        ContestFile::setBandRange(fresh.tekmovanjeTable, "144 MHz");
        int nr = 0;
        for (const auto& [t, m] : c.before)
            postAt(fresh, "Q1A" + QString::number(++nr), t, m, "23");
        status.clear();
        speaker.tones.clear();
        const std::string what =
            (c.mode + " at " + c.time + " after " + c.before.back().first).toStdString();
        // 0 is passed for a new QSO; the editing test passes the edited QSO's number in this
        // place.
        EXPECT_EQ(CheckTenMinuteRule(fresh, c.mode, c.time, 0, &report), c.violation) << what;
        if (c.violation) {
            EXPECT_EQ(status.last(), "Possible 10 minute rulle violation!!!");
            // A violation reports the status text and plays exactly one 1000/40 tone; no violation
            // plays none.
            EXPECT_EQ(speaker.tones, (std::vector<RecordingSpeaker::Tone>{{1000, 40}}));
        } else {
            EXPECT_TRUE(speaker.tones.empty());
        }
    }
}

// A third QSO on the same channel is a violation only while both gaps are under 600 s. Example:
// 10:00, 10:05 and 10:15 give 300 s and 600 s, which is free.
TEST_F(QsoPostingTest, ThreeOnOneChannelAtTheTenMinuteBoundaries) {
    struct Case {
        QString first, second, time;
        bool violation;
    };
    const std::vector<Case> cases{
        {"10:00", "10:05", "10:14", true},
        {"10:00", "10:05", "10:15", false},   // the new QSO 600 s after the previous
        {"10:00", "10:05:01", "10:15", true}, // 599 s
        {"10:00", "10:10", "10:12", false},   // the previous 600 s after the one before
        {"10:00:01", "10:10", "10:12", true}, // 599 s
    };
    for (const Case& c : cases) {
        QTemporaryDir d;
        ContestFile fresh;
        ASSERT_TRUE(fresh.create(d.filePath("x.vhf")) && fresh.open(d.filePath("x.vhf")));
        fresh.header.ContestType = 1;
        ContestFile::setBandRange(fresh.logTable, "144 MHz");
        ContestFile::setBandRange(fresh.tekmovanjeTable, "144 MHz");
        postAt(fresh, "Q1A", c.first, "FM", "23");
        postAt(fresh, "Q1B", c.second, "FM", "23");
        EXPECT_EQ(CheckThreeOnChannel(fresh, "FM", "23", c.time), c.violation)
            << (c.first + " " + c.second + " " + c.time).toStdString();
        // Channel 24 holds no earlier QSOs, so it never counts.
        EXPECT_FALSE(CheckThreeOnChannel(fresh, "FM", "24", c.time));
    }
}

TEST_F(QsoPostingTest, RulesWhileEditingLookAtTheQsoBeforeTheEditedOne) {
    open(1);
    post(entry("Q1A", "10:00", "SSB"));
    post(entry("Q1B", "10:30", "FM", "23"));
    post(entry("Q1C", "10:31", "FM", "23"));
    post(entry("Q1D", "11:00", "FM", "23"));
    // QSO 2 moved to 10:05: its predecessor is QSO 1 (SSB at 10:00), not QSO 2 itself.
    EXPECT_TRUE(CheckTenMinuteRule(contest, "FM", "10:05", 2));
    EXPECT_FALSE(CheckTenMinuteRule(contest, "FM", "10:15", 2));
    // QSO 4 moved to 10:35: QSOs 3 and 2 before it are on channel 23 within ten minutes.
    EXPECT_TRUE(CheckThreeOnChannel(contest, "FM", "23", "10:35", 4));
    // Editing QSO 3 leaves only QSO 2 before it on channel 23, which is one QSO short of three.
    EXPECT_FALSE(CheckThreeOnChannel(contest, "FM", "23", "10:35", 3));
    // Validation asks, and an edit posted anyway scores nothing.
    EntryValues e = entry("Q1B", "10:05", "FM", "23");
    e.sentNumber = "2";
    EXPECT_FALSE(ValidateEntry(contest, e, 2));
    EXPECT_EQ(prompter.questions.last(),
              "10 minute rule violation!! Do you still wish to post QSO?");
    // With no answer queued, validation failed, but PostEdited stores the row anyway, with 0
    // points.
    ASSERT_TRUE(PostEdited(contest, e, 2));
    contest.logTable.locate("Sent_QSO_number", 2);
    EXPECT_EQ(contest.logTable.current().QSO_points, 0);
    EXPECT_EQ(contest.logTable.current().Time, QTime(10, 5));
    e.time = "10:15";
    ASSERT_TRUE(PostEdited(contest, e, 2));
    contest.logTable.locate("Sent_QSO_number", 2);
    // Moved to 10:15, the edit no longer violates and scores the distance times the FM factor.
    EXPECT_EQ(contest.logTable.current().QSO_points, 250 * ModeFactor("FM"));
}

TEST_F(QsoPostingTest, ThreeQsosOnOneChannelAndTheQuestion) {
    open(1);
    post(entry("Q1A", "10:00", "FM", "23"));
    post(entry("Q1B", "10:08", "FM", "23"));
    // Gaps of 480 s and 420 s are both under ten minutes, so a third FM QSO on channel 23 at 10:15
    // violates.
    EXPECT_TRUE(CheckThreeOnChannel(contest, "FM", "23", "10:15", 0, &report));
    EXPECT_EQ(status.last(), "3 QSO's on same FM channel in less than 10 minutes!!!");
    EXPECT_FALSE(CheckThreeOnChannel(contest, "FM", "24", "10:15", 0, &report));
    // A check without a violation reports an empty status text.
    EXPECT_EQ(status.last(), "");
    // Only FM QSOs count toward the channel rule.
    EXPECT_FALSE(CheckThreeOnChannel(contest, "SSB", "23", "10:15"));
    EXPECT_FALSE(ValidateEntry(contest, entry("Q1C", "10:15", "FM", "23")));
    EXPECT_EQ(
        prompter.questions.last(),
        "3 QSO's on same FM channel in less than 10 minutes!! Do you still wish to enter QSO?");
    // Posted anyway: the QSO scores nothing.
    post(entry("Q1C", "10:15", "FM", "23"));
    EXPECT_EQ(last().QSO_points, 0);
}

// The value is what the typed text becomes as a channel on that band. The error names either a
// channel the rules forbid or the allowed span; a number the conversion does not cover, such as
// 590, stays as typed.
TEST_F(QsoPostingTest, SimplexChannelRules) {
    struct Case {
        QString band, typed, value, error;
    };
    const std::vector<Case> cases{
        {"144 MHz", "23", "23", ""},
        {"144 MHz", "40", "40", "contest rules don't allow using V40"},
        {"144 MHz", "500", "40", "contest rules don't allow using V40"},
        {"144 MHz", "100", "100", "16-47"},
        {"144 MHz", "587", "47", ""},
        {"144 MHz", "590", "590", "16-47"}, // outside the offset span
        {"144 MHz", "275", "22", ""},
        {"50 MHz", "510", "51", "contest rules don't allow using F51"},
        {"50 MHz", "450", "45", ""},
        {"432 MHz", "280", "280", "contest rules don't allow using U280"},
        {"432 MHz", "400", "272", ""},
        {"432 MHz", "300", "300", "272-286"},
        {"1,3 GHz", "5", "5", ""},
    };
    for (const Case& c : cases) {
        const SimplexResult r = CheckSimplexChannel(c.band, c.typed);
        EXPECT_EQ(r.value, c.value) << c.band.toStdString() << " " << c.typed.toStdString();
        EXPECT_EQ(r.errorText, c.error) << c.band.toStdString() << " " << c.typed.toStdString();
    }
    open(1);
    EntryValues e = entry("Q1A", "10:00", "FM", "500");
    // Leaving the field rewrites the exchange to the converted channel, reports the error and
    // plays one tone.
    EXPECT_FALSE(LeaveExchangeField(contest, e, 0, report));
    EXPECT_EQ(e.exchange, "40");
    EXPECT_EQ(status.last(), "Wrong simplex channel (contest rules don't allow using V40)!!!");
    EXPECT_EQ(speaker.tones.size(), 1u);
}

TEST_F(QsoPostingTest, EditingKeepsSecondsFrequencyAndADupesDistance) {
    open(0);
    EntryValues e = entry("Q1A", "10:00");
    e.frequencyKHz = 144123.5;
    post(e);
    EntryValues edit = entry("Q1A", "10:03");
    edit.sentNumber = "1";
    edit.timeTagSeconds = 42;
    edit.dupeLabel = "Dupe";
    edit.distanceTag = 999;
    edit.frequencyKHz = 145000;
    ASSERT_TRUE(PostEdited(contest, edit, 1));
    const QsoRecord& r = last();
    // The edit's minutes are combined with its 42 tagged seconds.
    EXPECT_EQ(r.Time, QTime(10, 3, 42));
    // The stored frequency is kept; the edit's 145000 is not written.
    EXPECT_EQ(r.Freq, "144123.5");
    EXPECT_EQ(r.QSO_distance, 250); // a dupe keeps its distance
    EXPECT_EQ(r.QSO_points, 0);
    EXPECT_EQ(r.Duplicate_QSO, "D");
    edit.dupeLabel.clear();
    ASSERT_TRUE(PostEdited(contest, edit, 1));
    // Without the dupe label, the edit's distance tag is stored and, for type 0, becomes its
    // points.
    EXPECT_EQ(last().QSO_distance, 999);
    EXPECT_EQ(last().QSO_points, 999);
    EXPECT_EQ(contest.logTable.recordCount(), 1);
}

TEST_F(QsoPostingTest, RepeatedKeyShowsTheEngineErrorAndStoresNothing) {
    open(0);
    post(entry("Q1A", "10:00"));
    EntryValues again = entry("Q1A", "10:00");
    again.sentNumber = "1";
    EXPECT_FALSE(PostNew(contest, again, {}));
    ASSERT_EQ(prompter.messages.size(), 1);
    // The duplicate sent number on the same band is shown once, with the engine's message text.
    EXPECT_TRUE(prompter.messages[0].contains("UNIQUE"));
    EXPECT_EQ(contest.logTable.recordCount(), 1);
    EntryValues otherBand = entry("Q1B", "10:00");
    otherBand.band = "70 MHz"; // not a contest band: nothing stored
    EXPECT_FALSE(PostNew(contest, otherBand, {}));
}

TEST_F(QsoPostingTest, MirrorReceivesNewAndEditedQsos) {
    open(0);
    QTemporaryDir backup;
    TableEngine::create(backup.filePath("VHFBaza.dat"));
    contest.openMirror(backup.path());
    ASSERT_TRUE(contest.mirrorOpen());
    post(entry("Q1A", "10:00"));
    // The new QSO itself, with the same 25 values as the log's row.
    contest.mirror().refresh();
    ASSERT_EQ(contest.mirror().recordCount(), 1);
    contest.mirror().last();
    EXPECT_EQ(contest.mirror().current().values(), last().values());
    post(entry("Q1B", "10:01"));
    ASSERT_EQ(contest.mirror().recordCount(), 2);
    contest.mirror().last();
    EXPECT_EQ(contest.mirror().current().values(), last().values());
    EXPECT_EQ(contest.mirror().current().Call, "Q1B");
    EntryValues edit = entry("Q1Z", "10:01");
    edit.sentNumber = "2";
    ASSERT_TRUE(PostEdited(contest, edit, 2));
    // The edit updates the mirror row it sits on instead of adding one.
    ASSERT_EQ(contest.mirror().recordCount(), 2);
    EXPECT_EQ(contest.mirror().current().Call, "Q1Z");
}

TEST_F(QsoPostingTest, MirrorStartsARowForAnEditOfAQsoItDoesNotHold) {
    open(0);
    post(entry("Q1A", "10:00"));
    QTemporaryDir backup;
    TableEngine::create(backup.filePath("VHFBaza.dat"));
    contest.openMirror(backup.path());
    ASSERT_TRUE(contest.mirrorOpen());
    EntryValues edit = entry("Q1Z", "10:00");
    edit.sentNumber = "1";
    ASSERT_TRUE(PostEdited(contest, edit, 1));
    // The mirror was opened after the posting, so the edit itself creates the only row.
    ASSERT_EQ(contest.mirror().recordCount(), 1);
    EXPECT_EQ(contest.mirror().current().Call, "Q1Z");
}

TEST(ToolAdd, EntersPostsAndAnswersQuestions) {
    QTemporaryDir dir;
    const QString vhf = dir.filePath("c.vhf");
    // A type 1 contest on 144 and 432 MHz, created through the command-line tool.
    ASSERT_EQ(runTool({"new", vhf, "--call", "Q9ABC", "--locator", "JN75DS", "--bands",
                       "144 MHz;432 MHz", "--type", "1"})
                  .exitCode,
              0);
    const QStringList base{"add",    vhf,          "--band",    "144 MHz",
                           "--date", "2026-05-02", "--locator", "JN76TO"};
    auto add = [&](QStringList extra) { return runTool(base + extra); };
    EXPECT_EQ(add({"--mode", "SSB", "--call", "Q1A", "--rcvd-nr", "1", "--time", "10:00"}).exitCode,
              0);
    EXPECT_EQ(add({"--mode", "SSB", "--call", "Q1B", "--rcvd-nr", "1", "--time", "10:05"}).exitCode,
              0);
    ToolResult no = add(
        {"--mode", "FM", "--exchange", "23", "--call", "Q1C", "--rcvd-nr", "1", "--time", "10:08"});
    // FM at 10:08 after an SSB run from 10:00 to 10:05 breaks the ten-minute rule, so the tool
    // prints the question and exits with 1.
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_EQ(no.lines(),
              QStringList({"10 minute rule violation!! Do you still wish to post QSO?"}));
    ToolResult yes = add({"--mode", "FM", "--exchange", "23", "--call", "Q1C", "--rcvd-nr", "1",
                          "--time", "10:08", "--yes"});
    EXPECT_EQ(yes.exitCode, 0);
    ToolResult refused =
        add({"--mode", "SSB", "--call", "12", "--rcvd-nr", "1", "--time", "10:09"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.lines(), QStringList({"refused"}));
    // An unknown mode exits with 2, unlike a refused entry, which exits with 1.
    EXPECT_EQ(add({"--mode", "XX", "--call", "Q1D", "--rcvd-nr", "1", "--time", "10:09"}).exitCode,
              2);
    const QStringList rows = runTool({"list", vhf}).lines();
    // The three stored QSOs follow the first line; Q1B and the refused entries are absent or not
    // extra.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[3].contains("\tQ1C\t"));
    EXPECT_TRUE(rows[1].split('\t')[17] == "N"); // the first QSO in JN76 is a new multiplier
}
