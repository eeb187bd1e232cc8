/*
 * Tests that editing, annotating and deleting QSOs keep the log table and its mirror consistent,
 * including when another program changes or kills its work on the same file. The fixture creates a
 * contest file in one temporary directory and a mirror database in a second one. It marks two
 * header bands, limits both tables to 144 MHz and posts QSOs numbered 1..n through PostNew. Each
 * test then edits, notes or deletes rows and compares the log and mirror contents. SetUp installs
 * the recording prompter and manual clock, and TearDown removes them.
 */
#include "common/TestSupport.h"
#include "log/ContestFile.h"
#include "log/QsoPosting.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace QsoPosting;

namespace {
struct QsoEditingTest : ::testing::Test {
    QTemporaryDir dir;
    QTemporaryDir backup;
    RecordingPrompter prompter;
    ManualClock clock;
    ContestFile contest;
    // Declared after dir, so the temporary directory already exists when its file path is taken.
    QString vhf = dir.filePath("c.vhf");

    void SetUp() override {
        Platform::setPrompter(&prompter);
        Platform::setClock(&clock);
    }
    void TearDown() override {
        // The contest is closed while the recorders are still installed; the global pointers are
        // then cleared because these objects die with the fixture.
        contest.close();
        Platform::setPrompter(nullptr);
        Platform::setClock(nullptr);
    }
    // Only opens an existing file, so the killed-edit test can reopen the file a writer left
    // behind. The header values are set in memory on every open.
    void open() {
        ASSERT_TRUE(contest.open(vhf));
        contest.header.PWWL = "JN75DS";
        contest.header.bands[2].Band = contest.header.bands[3].Band = true;
        ContestFile::setBandRange(contest.logTable, "144 MHz");
        ContestFile::setBandRange(contest.tekmovanjeTable, "144 MHz");
    }
    // A contest with a mirror and QSOs 1..n on 144 MHz.
    void make(int n) {
        ASSERT_TRUE(contest.create(vhf));
        open();
        // A fresh mirror database file must exist in the backup directory before openMirror is
        // pointed at that directory.
        TableEngine::create(backup.filePath("VHFBaza.dat"));
        contest.openMirror(backup.path());
        ASSERT_TRUE(contest.mirrorOpen());
        for (int i = 1; i <= n; ++i) {
            EntryValues e;
            e.date = QDate(2026, 5, 2);
            // Minutes follow the QSO number, padded to two digits: i = 3 gives "10:03".
            e.time = QString("10:%1").arg(i, 2, 10, QChar('0'));
            e.band = "144 MHz";
            e.bandList = {"144 MHz", "432 MHz"};
            e.sentNumber = QString::number(i);
            e.call = "Q" + QString::number(i) + "A";
            e.mode = "SSB";
            e.sentRst = e.receivedRst = "59";
            e.receivedNumber = "5";
            e.locator = "JN76TO";
            e.distanceTag = 250;
            ASSERT_TRUE(PostNew(contest, e, {}));
        }
    }
    // EXPECT rather than ASSERT because this helper returns a value; if the number is not found,
    // the row the table already sits on is returned.
    QsoRecord row(int sent) {
        EXPECT_TRUE(contest.logTable.locate("Sent_QSO_number", sent));
        return contest.logTable.current();
    }
};
} // namespace

// The row is loaded and then deleted by another program. Each change keyed by the stale rowId must
// fail with RowGoneText and leave the log and the mirror untouched.
TEST_F(QsoEditingTest, ChangesToAQsoDeletedAtAnotherStationAreRefused) {
    make(2);
    const QsoRecord loaded = row(2);
    // A snapshot of every mirror row, compared value by value after each refused change.
    const std::vector<QsoRecord> mirrorBefore = contest.mirror().rows();
    // The other station is another program on the same contest.
    ASSERT_EQ(runTool({"delete", vhf, "--band", "144 MHz", "--nr", "2"}).exitCode, 0);

    struct Case {
        const char* name;
        std::function<bool()> change;
    };
    EntryValues edit = EntryOfRecord(contest, loaded);
    edit.call = "Q7XYZ";
    const std::vector<Case> cases{
        {"edit",
         [&] { return PostEditedRow(contest, edit, 2, loaded.rowId) == EditResult::Stored; }},
        {"note", [&] { return StoreNote(contest, loaded.rowId, "late"); }},
        {"delete", [&] { return DeleteQso(contest, loaded.rowId); }},
    };
    for (const Case& c : cases) {
        prompter.messages.clear();
        EXPECT_FALSE(c.change()) << c.name;
        EXPECT_EQ(prompter.messages, QStringList{RowGoneText}) << c.name;
        // After the refusal the log table shows the other program's deletion, leaving only QSO 1.
        ASSERT_EQ(contest.logTable.recordCount(), 1) << c.name;
        EXPECT_EQ(contest.logTable.rows()[0].Call, "Q1A") << c.name;
        EXPECT_EQ(contest.logTable.rows()[0].Remarks, "") << c.name;
        ASSERT_EQ(contest.mirror().rows().size(), mirrorBefore.size()) << c.name;
        for (size_t i = 0; i < mirrorBefore.size(); ++i)
            EXPECT_EQ(contest.mirror().rows()[i].values(), mirrorBefore[i].values()) << c.name;
    }
}

// A 40-character note is cut to 30. Deleting QSO 2 removes it from the log only: the mirror keeps
// all three copies.
TEST_F(QsoEditingTest, DeleteLeavesTheMirrorCopyAndNoteKeepsThirtyCharacters) {
    make(3);
    ASSERT_TRUE(StoreNote(contest, row(1).rowId, QString(40, 'n')));
    EXPECT_EQ(row(1).Remarks, QString(30, 'n'));
    ASSERT_TRUE(DeleteQso(contest, row(2).rowId));
    EXPECT_EQ(contest.logTable.recordCount(), 2);
    EXPECT_FALSE(contest.logTable.locate("Sent_QSO_number", 2));
    ASSERT_EQ(contest.mirror().recordCount(), 3);
    EXPECT_TRUE(contest.mirror().locate("Call", "Q2A"));
}

TEST_F(QsoEditingTest, EditWritesTheWholeRowToTheMirrorWhenItHasNoCopy) {
    make(2);
    const QsoRecord loaded = row(1); // the mirror sits on QSO 2, its last posting
    EntryValues e = EntryOfRecord(contest, loaded);
    e.call = "Q1Z";
    ASSERT_EQ(PostEditedRow(contest, e, 1, loaded.rowId), EditResult::Stored);
    // Two postings plus one new row for the edit, because the mirror was not positioned on QSO 1.
    ASSERT_EQ(contest.mirror().recordCount(), 3);
    ASSERT_TRUE(contest.mirror().locate("Call", "Q1Z"));
    const QsoRecord copy = contest.mirror().current();
    const QsoRecord stored = row(1);
    EXPECT_EQ(copy.Freq, stored.Freq);
    EXPECT_EQ(copy.Band, "144 MHz");
    EXPECT_EQ(copy.Time, stored.Time);
}

// A program killed at any moment of an edit leaves the old row or the new one, whole.
TEST_F(QsoEditingTest, KilledEditLeavesTheOldOrTheNewRow) {
    make(1);
    // Closed so a separate writer process drives the file; each trial reopens it with open().
    contest.close();
    struct Version {
        QString call, wwl, rst;
        int number, km;
    };
    // The only two complete versions the stored row may take after a kill.
    const Version a{"Q1A", "JN76TO", "59", 5, 150}, b{"Q2BBB", "JO60AA", "57", 123, 700};
    for (int trial = 0; trial < 6; ++trial) {
        QProcess writer;
        writer.start(OSTRELOG_WRITER_PATH, {vhf, "144 MHz", "Q", "0", "--edit"});
        ASSERT_TRUE(writer.waitForStarted());
        // A different number of finished edits each time; the kill then lands inside one.
        int done = 0;
        // The thresholds grow by five per trial (2, 7, 12, 17, 22, 27 finished edits), so each
        // kill falls at a different point.
        while (done < 2 + trial * 5) {
            ASSERT_TRUE(writer.waitForReadyRead(20000));
            // A single read may carry several "edited" lines, so all of them are counted.
            done += int(writer.readAll().count("edited"));
        }
        writer.kill();
        writer.waitForFinished();
        prompter.messages.clear();
        open();
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('|').toStdString();
        ASSERT_EQ(contest.logTable.recordCount(), 1);
        const QsoRecord r = contest.logTable.current();
        // The version is chosen by call, and every other field must then match that same version,
        // so a row mixing old and new values fails.
        const Version& v = r.Call == a.call ? a : b;
        EXPECT_EQ(r.Call, v.call) << trial;
        EXPECT_EQ(r.BaseCall, v.call) << trial;
        EXPECT_EQ(r.Received_WWL, v.wwl) << trial;
        EXPECT_EQ(r.Sent_RST, v.rst) << trial;
        EXPECT_EQ(r.Received_QSO_number, v.number) << trial;
        EXPECT_EQ(r.QSO_distance, v.km) << trial;
        EXPECT_EQ(r.Sent_QSO_number, 1) << trial;
        contest.close();
    }
}

// The mirror holds every band: an edit of one band's QSO never overwrites another band's copy
// with the same number.
TEST_F(QsoEditingTest, EditReachesTheMirrorCopyOfItsOwnBandOnly) {
    make(1); // 144 MHz QSO 1
    // Only the log table moves to 432 MHz, so the new QSO, which also gets sent number 1, is
    // stored on that band.
    ContestFile::setBandRange(contest.logTable, "432 MHz");
    EntryValues e = EntryOfRecord(contest, QsoRecord());
    e.date = QDate(2026, 5, 2);
    e.time = "11:00";
    e.band = "432 MHz";
    e.bandList = {"144 MHz", "432 MHz"};
    e.sentNumber = "1";
    e.call = "Q4U";
    e.mode = "SSB";
    e.receivedNumber = "5";
    e.locator = "JN76TO";
    ASSERT_TRUE(PostNew(contest, e, {}));
    // The mirror now sits on a QSO 1; make it the other band's.
    ASSERT_TRUE(contest.mirror().locate("Call", "Q1A"));
    const QsoRecord loaded = contest.logTable.current();
    e = EntryOfRecord(contest, loaded);
    e.call = "Q4FIX";
    ASSERT_EQ(PostEditedRow(contest, e, 1, loaded.rowId), EditResult::Stored);
    QStringList copies;
    for (const QsoRecord& r : contest.mirror().rows())
        copies << r.Band + " " + r.Call;
    copies.sort();
    // The 144 MHz copy is unchanged, and the edit added its own 432 MHz row next to the original
    // posting's copy.
    EXPECT_EQ(copies, QStringList({"144 MHz Q1A", "432 MHz Q4FIX", "432 MHz Q4U"}));
}
