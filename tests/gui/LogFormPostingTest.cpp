// Enter in the log window: the silent refusals, the questions, the contest rules of type 1,
// what is stored and the score line, typed into the real window with a hand-set clock.
#include "LogFormFixture.h"

#include "common/TestSupport.h"
#include "core/Callsign.h"
#include "core/Locator.h"
#include "core/Rounding.h"
#include "log/Contest.h"

#include <QMap>

namespace {
// Questions are compared as exact strings with what the prompter recorded, so these three texts
// must match the window's wording character for character.
const QString NoNumberQuestion =
    "You have not entered received QSO number! Do you still wish to post QSO?";
const QString TenMinuteQuestion = "10 minute rule violation!! Do you still wish to post QSO?";
// This question ends in "enter QSO" where the other two say "post QSO"; the comparison is exact,
// so that difference matters.
const QString ChannelQuestion =
    "3 QSO's on same FM channel in less than 10 minutes!! Do you still wish to enter QSO?";
// The tests compare the speaker's whole recorded list with this one-element list, so any extra
// tone makes the comparison false.
const std::vector<RecordingSpeaker::Tone> WarningTone = {{1000, 40}};

// The helpers drive the window through keystrokes with type() and enter() from LogFormTest, so
// focus moves as it does for the operator.
struct LogFormPostingTest : LogFormTest {
    // The clock at hh:mm on the contest day; the window's tick writes it into Time_.
    void at(const QString& hhmm) {
        // The window copies the clock into its fields only on a tick, so the tick is needed before
        // the time can be checked. The fixed date is the one the stored-record checks expect.
        clock.setUtc(QDateTime(QDate(2026, 5, 2), QTime::fromString(hhmm, "hh:mm"), Qt::UTC));
        form->clockTick();
        ASSERT_EQ(form->Time_->text(), hhmm);
    }
    void selectMode(const QString& mode) {
        // If the mode is missing from the list, findText returns -1 and the selection is cleared;
        // the assertion then fails on the mode field.
        form->ModeCombo->setCurrentIndex(form->ModeCombo->findText(mode));
        ASSERT_EQ(form->Mode->text(), mode);
    }
    // Call and number, each closed with Enter; then the channel with Enter when one is given.
    void typeUpToLocator(const QString& call, const QString& number, const QString& channel = {}) {
        // Each Enter moves focus to the next field. The channel is typed only when given, because
        // the window shows that field only in FM for contest type 1.
        type(form->Call, call);
        enter(form->Call);
        type(form->Received_QSO_number, number);
        enter(form->Received_QSO_number);
        if (!channel.isEmpty()) {
            type(form->Received_Exchange, channel);
            enter(form->Received_Exchange);
        }
    }
    // The locator after the prefix the field already holds, then Enter.
    void typeLocatorAndEnter(const QString& locator) {
        // The locator field already holds the prefix after a reset ("JN" in these tests), so
        // typing the full locator would double it. For example, "JN76TO" is typed as "76TO". A
        // locator without the prefix is typed whole.
        const QString prefix = form->options.locatorPrefix;
        type(form->Received_WWL, locator.startsWith(prefix) ? locator.mid(prefix.size()) : locator);
        enter(form->Received_WWL);
    }
    void typeQso(const QString& call, const QString& number, const QString& locator,
                 const QString& channel = {}) {
        typeUpToLocator(call, number, channel);
        typeLocatorAndEnter(locator);
    }
    // QSOs stored on the window's band.
    int stored() const { return contest.logTable.recordCount(); }
    // last() moves the log table's shared cursor to the final record of the band, and current()
    // reads the record there.
    QsoRecord lastStored() {
        contest.logTable.last();
        return contest.logTable.current();
    }
    // Call, received number, channel, locator.
    QStringList entryLine() const {
        // The order matches the expected lists the tests build, for example {"", "", "", "JN"}
        // after a posting.
        return {form->Call->text(), form->Received_QSO_number->text(),
                form->Received_Exchange->text(), form->Received_WWL->text()};
    }
    static QString scoreLine(const QString& call, const QString& wwl, int km, qint64 score,
                             int average) {
        // The two-argument arg() fills %1 and %2 together, then %3 to %5 are filled one at a time.
        // With an empty call and locator and zeros, the result is "ODX:      0 km Points: 0 0
        // km/QSO", the text checked after a zero-point QSO.
        return QString("ODX:  %1  %2  %3 km Points: %4 %5 km/QSO")
            .arg(call, wwl)
            .arg(km)
            .arg(score)
            .arg(average);
    }
};
} // namespace

// Refused without a question; Enter at the end of the line says what is missing.
TEST_F(LogFormPostingTest, IncompleteEntriesAreRefusedWithoutAQuestion) {
    open();
    struct Case {
        const char* what;
        QString call, number, locator; // no number: Enter in the call field only
        QStringList line;
        QString status;
    };
    // Each case is either a bare call closed in the call field or a full line that fails one
    // check. None of them may store a record, ask a question or change the serial number.
    const Case cases[] = {
        {"three digits are no frequency", "123", {}, {}, {"123", "", "", "JN"}, ""},
        {"call shorter than three",
         "Q1",
         "5",
         "JN76TO",
         {"Q1", "5", "", "JN76TO"},
         "Not logged: the call needs at least 3 characters"},
        {"locator shorter than six",
         "Q1A",
         "5",
         "JN76T",
         {"Q1A", "5", "", "JN76T"},
         "Not logged: the locator 'JN76T' is incomplete (6 characters)"},
    };
    // The score line is saved here so that each refusal can be shown to leave it untouched.
    const QString scoreBefore = form->LabelODX->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Alt+W empties the line before each case. It goes to whatever field has focus, because
        // after a refusal focus can be anywhere.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
        if (c.number.isEmpty()) {
            type(form->Call, c.call);
            enter(form->Call);
            // For "123", Enter only moves on to the number field, so neither posting nor a status
            // message happens.
            EXPECT_TRUE(form->Received_QSO_number->hasFocus());
        } else {
            typeQso(c.call, c.number, c.locator);
        }
        EXPECT_EQ(entryLine(), c.line);
        EXPECT_EQ(stored(), 0);
        EXPECT_TRUE(prompter.questions.isEmpty());
        EXPECT_TRUE(prompter.messages.isEmpty());
        EXPECT_EQ(form->statusText(), c.status);
        // A refused entry uses up no serial number.
        EXPECT_EQ(form->Sent_QSO_number->text(), "1");
        EXPECT_EQ(form->LabelODX->text(), scoreBefore);
    }
}

TEST_F(LogFormPostingTest, TypeZeroQsoIsStoredWithItsDistanceAndTheLineStartsAgain) {
    open(0);
    // The active operator is written into the stored record.
    contest.activeOperator = "Q9OP";
    // All distances here are measured from JN75DS. In contest type 0 the points equal the
    // distance, as the checks on QSO_points and QSO_distance show.
    const int km = Distance("JN75DS", "JN76TO");
    typeQso("Q1A", "5", "JN76TO");

    ASSERT_EQ(stored(), 1);
    const QsoRecord r = lastStored();
    EXPECT_EQ(r.Date, QDate(2026, 5, 2));
    // No at() is called in this test, so 14:07 is the time the fixture's clock has after open().
    EXPECT_EQ(r.Time, QTime(14, 7));
    EXPECT_EQ(r.Band, "432 MHz");
    EXPECT_EQ(r.Freq, "432200");
    EXPECT_EQ(r.Sent_QSO_number, 1);
    EXPECT_EQ(r.Call, "Q1A");
    EXPECT_EQ(r.BaseCall, BaseCall("Q1A"));
    EXPECT_EQ(r.Mode, "SSB");
    EXPECT_EQ(r.Sent_RST, "59");
    EXPECT_EQ(r.Received_RST, "59");
    EXPECT_EQ(r.Received_QSO_number, 5);
    EXPECT_EQ(r.Received_Exchange, "");
    EXPECT_EQ(r.Received_WWL, "JN76TO");
    EXPECT_EQ(r.QSO_points, km);
    EXPECT_EQ(r.QSO_distance, km);
    EXPECT_EQ(r.QSO_azimuth, Azimuth("JN75DS", "JN76TO"));
    EXPECT_EQ(r.New_WWL, "");
    EXPECT_EQ(r.Duplicate_QSO, "");
    EXPECT_EQ(r.Remarks, "");
    EXPECT_EQ(r.Operator, "Q9OP");
    // Last_updated is in local time, while the clock is set in UTC. The times are compared as text
    // to whole seconds, so finer differences do not count.
    EXPECT_EQ(r.Last_updated.toString("yyyy-MM-dd hh:mm:ss"),
              clock.localNow().toString("yyyy-MM-dd hh:mm:ss"));

    // The next entry line, the next serial number and the score line at once.
    EXPECT_EQ(entryLine(), QStringList({"", "", "", "JN"}));
    EXPECT_EQ(form->Duplicate_QSO->text(), "");
    EXPECT_EQ(form->Sent_QSO_number->text(), "2");
    EXPECT_TRUE(form->Call->hasFocus());
    // With a single QSO, the ODX distance, the score and the average per QSO are all the same km
    // value.
    EXPECT_EQ(form->LabelODX->text(), scoreLine("Q1A", "JN76TO", km, km, km));

    // On disk when Enter has returned: another program reads it.
    const ToolResult list = runTool({"list", contest.descriptorPath()});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QStringList lines = list.lines();
    // The tool's output is one header line of tab-separated column names and one data line.
    ASSERT_EQ(lines.size(), 2);
    const QStringList names = lines[0].split('\t'), cells = lines[1].split('\t');
    // The map pairs names with cells by position, so a count mismatch would shift every value. The
    // assertion stops the test before that can happen.
    ASSERT_EQ(names.size(), cells.size());
    QMap<QString, QString> row;
    for (int i = 0; i < names.size(); ++i)
        row[names[i]] = cells[i];
    EXPECT_EQ(row["Call"], "Q1A");
    // The stored time carries seconds, although the entry field shows only hh:mm.
    EXPECT_EQ(row["Time"], "14:07:00");
    EXPECT_EQ(row["QSO_points"], QString::number(km));
}

TEST_F(LogFormPostingTest, ReceivedNumberZeroIsAskedAndStoredWithoutPoints) {
    open(0);
    type(form->Call, "Q1A");
    enter(form->Call);
    // Nothing is typed, so the number field reads "0" when Enter leaves it.
    enter(form->Received_QSO_number); // left empty: it reads "0"
    typeLocatorAndEnter("JN76TO");
    // No answer is queued, so the prompter answers No, as the empty log on the next check shows.
    EXPECT_EQ(prompter.questions, QStringList({NoNumberQuestion}));
    // No: nothing stored, the line kept for correction.
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(entryLine(), QStringList({"Q1A", "0", "", "JN76TO"}));

    // The answer must be queued before Enter. The window asks again, which is why two questions
    // are recorded.
    prompter.answers.push_back(true);
    enter(QApplication::focusWidget()); // the call field, after Enter in the locator
    EXPECT_EQ(prompter.questions.size(), 2);
    ASSERT_EQ(stored(), 1);
    EXPECT_EQ(lastStored().Received_QSO_number, 0);
    // A received number of zero removes the points, but the distance is still stored.
    EXPECT_EQ(lastStored().QSO_points, 0);
    EXPECT_EQ(lastStored().QSO_distance, Distance("JN75DS", "JN76TO"));
    EXPECT_EQ(entryLine(), QStringList({"", "", "", "JN"}));
    EXPECT_EQ(form->LabelODX->text(), "ODX:      0 km Points: 0 0 km/QSO");

    // A QSO that scored nothing makes no dupe of the next one with that call.
    type(form->Call, "Q1A");
    // The earlier Q1A scored nothing, so typing that call again is not flagged.
    EXPECT_EQ(form->Duplicate_QSO->text(), "");
}

TEST_F(LogFormPostingTest, DupeIsStoredMarkedWithoutPointsAndKeepsItsDistance) {
    open(0);
    const int km = Distance("JN75DS", "JN76TO");
    typeQso("Q1A", "5", "JN76TO");
    // The dupe is flagged while the call is typed, before Enter is pressed.
    type(form->Call, "Q1A");
    EXPECT_EQ(form->Duplicate_QSO->text(), "Dupe");
    enter(form->Call);
    type(form->Received_QSO_number, "9");
    enter(form->Received_QSO_number);
    typeLocatorAndEnter("JN76TO");
    // A dupe is stored without a question, unlike a missing number or a broken rule.
    EXPECT_TRUE(prompter.questions.isEmpty());
    ASSERT_EQ(stored(), 2);
    const QsoRecord dupe = lastStored();
    // The dupe still takes the next serial number, and the counter moves on to 3.
    EXPECT_EQ(dupe.Sent_QSO_number, 2);
    EXPECT_EQ(dupe.Duplicate_QSO, "D");
    EXPECT_EQ(dupe.QSO_points, 0);
    EXPECT_EQ(dupe.QSO_distance, km);
    EXPECT_EQ(form->Sent_QSO_number->text(), "3");
    // The dupe adds no points and is not counted as the ODX, so the score line still reads as
    // after the first QSO.
    EXPECT_EQ(form->LabelODX->text(), scoreLine("Q1A", "JN76TO", km, km, km));
}

TEST_F(LogFormPostingTest, TenMinuteRuleBetweenFmAndOtherModes) {
    struct Case {
        QStringList ssb;
        QString fm;
        bool violation;
    };
    const Case cases[] = {
        {{"10:00", "10:05"}, "10:08", true},  // the SSB run spans five minutes only
        {{"10:00", "10:12"}, "10:14", false}, // the run began twelve minutes before
        {{"10:00"}, "10:15", false},          // fifteen minutes after the last QSO
    };
    const int km = Distance("JN75DS", "JN76TO");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fm.toStdString());
        // Each case starts a fresh log. An ASSERT inside open() ends only open(), so the test
        // returns here on a fatal failure.
        open(1);
        if (HasFatalFailure()) return;
        form->Band->setCurrentIndex(0); // 144 MHz
        // The prompter outlives open(), so questions recorded in the previous case are cleared
        // first.
        prompter.questions.clear();
        int n = 0;
        for (const QString& t : c.ssb) {
            at(t);
            // Numbering the calls Q1S1, Q1S2 keeps the second SSB QSO from being a dupe.
            typeQso("Q1S" + QString::number(++n), "5", "JN76TO");
        }
        ASSERT_EQ(stored(), c.ssb.size());

        at(c.fm);
        // The tones are cleared so that only the tone from the mode change is compared.
        speaker.tones.clear();
        selectMode("FM");
        // The mode change already warns.
        EXPECT_EQ(form->statusText(),
                  c.violation ? "Possible 10 minute rulle violation!!!" : QString());
        EXPECT_EQ(speaker.tones == WarningTone, c.violation);

        // Channel 23 passes the simplex check on 144 MHz, so only the ten-minute rule can stop
        // this QSO.
        typeQso("Q1FM", "5", "JN76TO", "23");
        if (c.violation) {
            EXPECT_EQ(prompter.questions, QStringList({TenMinuteQuestion}));
            EXPECT_EQ(stored(), c.ssb.size());
            EXPECT_EQ(entryLine(), QStringList({"Q1FM", "5", "23", "JN76TO"}));
            // Yes: stored, but it scores nothing.
            prompter.answers.push_back(true);
            // Enter is pressed again with Yes queued, which posts the line that was kept.
            enter(QApplication::focusWidget());
            ASSERT_EQ(stored(), c.ssb.size() + 1);
            EXPECT_EQ(lastStored().QSO_points, 0);
        } else {
            EXPECT_TRUE(prompter.questions.isEmpty());
            ASSERT_EQ(stored(), c.ssb.size() + 1);
            EXPECT_EQ(lastStored().QSO_points, km); // FM: one point per km
        }
        EXPECT_EQ(lastStored().Call, "Q1FM");
        EXPECT_EQ(lastStored().Received_Exchange, "23");
        EXPECT_EQ(entryLine(), QStringList({"", "", "", "JN"}));
    }
}

TEST_F(LogFormPostingTest, ThirdQsoOnOneFmChannelWithinTenMinutes) {
    struct Case {
        QString channel;
        bool violation;
    };
    const int km = Distance("JN75DS", "JN76TO");
    // Two QSOs are logged on channel 23. A third on 23 breaks the rule; the same third QSO on 24
    // is the first on its channel and passes.
    for (const Case& c : {Case{"23", true}, Case{"24", false}}) {
        SCOPED_TRACE(c.channel.toStdString());
        open(1);
        if (HasFatalFailure()) return;
        form->Band->setCurrentIndex(0);
        selectMode("FM");
        prompter.questions.clear();
        // The QSOs are at 10:00, 10:08 and 10:15, so the third is 15 minutes after the first and 7
        // minutes after the second.
        at("10:00");
        typeQso("Q1A", "5", "JN76TO", "23");
        at("10:08");
        typeQso("Q1B", "5", "JN76TO", "23");
        ASSERT_EQ(stored(), 2);

        at("10:15");
        speaker.tones.clear();
        typeUpToLocator("Q1C", "5", c.channel);
        // Leaving the channel field warns first.
        EXPECT_EQ(form->statusText(),
                  c.violation ? "3 QSO's on same FM channel in less than 10 minutes!!!" : "");
        EXPECT_EQ(speaker.tones == WarningTone, c.violation);
        // After this warning, focus goes on to the locator, unlike a refused simplex channel,
        // which keeps focus in the channel field.
        EXPECT_TRUE(form->Received_WWL->hasFocus());
        typeLocatorAndEnter("JN76TO");
        if (c.violation) {
            EXPECT_EQ(prompter.questions, QStringList({ChannelQuestion}));
            EXPECT_EQ(stored(), 2);
            EXPECT_EQ(entryLine(), QStringList({"Q1C", "5", "23", "JN76TO"}));
            prompter.answers.push_back(true);
            enter(QApplication::focusWidget());
            ASSERT_EQ(stored(), 3);
            EXPECT_EQ(lastStored().QSO_points, 0);
        } else {
            EXPECT_TRUE(prompter.questions.isEmpty());
            ASSERT_EQ(stored(), 3);
            EXPECT_EQ(lastStored().QSO_points, km);
        }
    }
}

TEST_F(LogFormPostingTest, SimplexChannelIsRewrittenOrRefusedOnLeavingTheField) {
    struct Case {
        const char* band;
        QString typed, field, status;
    };
    const Case cases[] = {
        // 145500 kHz is channel 40, which the rules exclude.
        {"144 MHz", "500", "40", "Wrong simplex channel (contest rules don't allow using V40)!!!"},
        {"144 MHz", "100", "100", "Wrong simplex channel (16-47)!!!"},
        {"144 MHz", "300", "24", ""}, // 145300 kHz
        {"144 MHz", "23", "23", ""},
        {"432 MHz", "280", "280",
         "Wrong simplex channel (contest rules don't allow using U280)!!!"},
        {"432 MHz", "500", "280", // 433500 kHz
         "Wrong simplex channel (contest rules don't allow using U280)!!!"},
        {"432 MHz", "23", "23", "Wrong simplex channel (272-286)!!!"},
    };
    open(1);
    selectMode("FM");
    for (const Case& c : cases) {
        SCOPED_TRACE((QString(c.band) + " " + c.typed).toStdString());
        // The band is switched for each case because the channel ranges depend on the band.
        form->Band->setCurrentIndex(form->Band->findText(c.band));
        // Alt+W clears the line left by the previous case, including a refused channel that still
        // holds focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
        speaker.tones.clear();
        // No locator is typed, so only leaving the channel field is tested. The checks look at the
        // field's rewritten text, the status message and where focus went.
        typeUpToLocator("Q1A", "5", c.typed);
        EXPECT_EQ(form->Received_Exchange->text(), c.field);
        EXPECT_EQ(form->statusText(), c.status);
        if (c.status.isEmpty()) {
            EXPECT_TRUE(speaker.tones.empty());
            EXPECT_TRUE(form->Received_WWL->hasFocus());
        } else {
            EXPECT_TRUE(speaker.tones == WarningTone);
            EXPECT_TRUE(form->Received_Exchange->hasFocus());
        }
    }
    // Entry always stopped before the locator, so nothing was posted in any case.
    EXPECT_EQ(stored(), 0);
}

TEST_F(LogFormPostingTest, FmWithoutChannelIsNotPosted) {
    open(1);
    form->Band->setCurrentIndex(0);
    selectMode("FM");
    // No channel is given, so in FM for type 1 the line stays as typed and is neither posted nor
    // questioned.
    typeQso("Q1A", "5", "JN76TO");
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(entryLine(), QStringList({"Q1A", "5", "", "JN76TO"}));
    EXPECT_EQ(form->Sent_QSO_number->text(), "1");
}

TEST_F(LogFormPostingTest, FirstQsoOfAMultiplierIsMarkedAndCounted) {
    open(1);
    const int km = Distance("JN75DS", "JN76TO");
    typeUpToLocator("Q1A", "5");
    // The prefix "JN" is already in the field, so the status shows "New mult!" while the locator
    // is being typed, before Enter.
    type(form->Received_WWL, "76TO");
    EXPECT_EQ(form->statusText(), "New mult!");
    enter(form->Received_WWL);
    ASSERT_EQ(stored(), 1);
    EXPECT_EQ(lastStored().New_WWL, "N");
    EXPECT_EQ(lastStored().QSO_points, 2 * km); // SSB: two points per km
    EXPECT_EQ(form->statusText(), "");

    // Counted now: the second QSO with it is no new multiplier.
    at("14:08");
    // The second station has a different call, so it is not a dupe; only the multiplier count is
    // under test.
    typeUpToLocator("Q1B", "5");
    type(form->Received_WWL, "76TO");
    EXPECT_EQ(form->statusText(), "");
    enter(form->Received_WWL);
    ASSERT_EQ(stored(), 2);
    EXPECT_EQ(lastStored().New_WWL, "");
    // Points sum times one multiplier; the earlier of two equal distances is the ODX.
    EXPECT_EQ(form->LabelODX->text(), scoreLine("Q1A", "JN76TO", km, 4 * km, km));
}

TEST_F(LogFormPostingTest, KeyTakenMeanwhileShowsTheEngineErrorAndKeepsTheLine) {
    open(0);
    // Another station sharing the contest stores the very QSO this window is about to store:
    // same date, time, band, serial number and call.
    ContestFile other;
    // This second handle on the same contest stands for the other station. Its record is not seen
    // by the window until the window re-reads.
    ASSERT_TRUE(other.open(contest.descriptorPath()));
    QsoRecord r;
    r.Date = QDate(2026, 5, 2);
    r.Time = QTime(14, 7);
    r.Band = "432 MHz";
    r.Freq = "432200";
    r.Sent_QSO_number = 1;
    r.Call = "Q1A";
    r.BaseCall = BaseCall("Q1A");
    r.Mode = "SSB";
    r.Sent_RST = r.Received_RST = "59";
    // The received number 3 differs from the window's 5, so a later 5 can only come from the
    // window's own record.
    r.Received_QSO_number = 3;
    r.Received_WWL = "JN76TO";
    other.logTable.appendRecord(r);
    // The window still shows serial 1, so its posting collides with the record just added.
    ASSERT_EQ(form->Sent_QSO_number->text(), "1");

    typeQso("Q1A", "5", "JN76TO");
    ASSERT_EQ(prompter.messages.size(), 1);
    // The storage engine's error text contains "UNIQUE", and the window passes it to the operator
    // as a message.
    EXPECT_TRUE(prompter.messages[0].contains("UNIQUE")) << prompter.messages[0].toStdString();
    EXPECT_EQ(stored(), 1); // the other station's only
    EXPECT_EQ(entryLine(), QStringList({"Q1A", "5", "", "JN76TO"}));

    // The clock brings the next serial number; Enter again stores it.
    form->clockTick();
    // Serial 2 no longer collides, so Enter posts without any further message.
    EXPECT_EQ(form->Sent_QSO_number->text(), "2");
    enter(QApplication::focusWidget());
    EXPECT_EQ(prompter.messages.size(), 1);
    ASSERT_EQ(stored(), 2);
    EXPECT_EQ(lastStored().Sent_QSO_number, 2);
    EXPECT_EQ(lastStored().Received_QSO_number, 5);
    EXPECT_EQ(entryLine(), QStringList({"", "", "", "JN"}));
    // The second handle is closed before the fixture tears down the contest.
    other.close();
}

TEST_F(LogFormPostingTest, FarCwQsoKeepsItsPointsInFull) {
    open(1);
    selectMode("CW");
    const int nearKm = Distance("JN75DS", "JN76TO");
    const int farKm = Distance("JN75DS", "RE78IR");
    // Three times any distance above 10922 is more than 32767, the largest 16-bit signed value,
    // which the next checks rely on.
    ASSERT_GT(farKm, 10922);
    typeQso("Q1A", "5", "JN76TO"); // the multiplier
    at("14:08");
    typeQso("Q1FAR", "5", "RE78IR");
    ASSERT_EQ(stored(), 2);
    EXPECT_EQ(lastStored().QSO_points, 3 * farKm);
    EXPECT_GT(lastStored().QSO_points, 32767);
    // The sum is built in qint64, the type scoreLine takes for the score.
    const qint64 score = 3 * qint64(nearKm) + 3 * qint64(farKm);
    EXPECT_EQ(form->summary().score, score);
    EXPECT_EQ(form->LabelODX->text(), scoreLine("Q1FAR", "RE78IR", farKm, score,
                                                int(RoundHalfEven((nearKm + farKm) / 2.0))));
}
