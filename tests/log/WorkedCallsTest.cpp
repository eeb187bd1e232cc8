// The already-worked answer of the spot intake, read from the all-bands cursor.
#include "log/WorkedCalls.h"
#include "common/TestSupport.h"
#include "log/ContestFile.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QsoRecord qso(const QString& band, int number, const QString& call) {
    return QsoRecord::fromValues({QDate(2026, 5, 2), QTime(14, number), band, "0", number, call});
}
} // namespace

TEST(WorkedCalls, CallOnTheSpotsBandOrAnyBandWithoutMovingTheLogView) {
    QTemporaryDir dir;
    RecordingPrompter prompter;
    Platform::setPrompter(&prompter);
    const QString path = dir.filePath("c.vhf");
    ContestFile contest;
    ASSERT_TRUE(contest.create(path));
    ASSERT_TRUE(contest.open(path));
    contest.logTable.appendRecords(
        {qso("144 MHz", 1, "DL1ABC"), qso("1,3 GHz", 1, "OK1KIR"), qso("144 MHz", 2, "G4DDK/P")});
    ContestFile::setBandRange(contest.logTable, "144 MHz");
    ContestFile::setBandRange(contest.tekmovanjeTable, "144 MHz");
    contest.logTable.first();
    WorkedCalls worked(contest.searchTable);

    struct Case {
        const char* call;
        const char* band;
        bool want;
    } cases[] = {
        {"DL1ABC", "144 MHz", true},  {"DL1ABC", "432 MHz", false}, {"OK1KIR", "1,3 GHz", true},
        {"OK1KIR", "144 MHz", false}, {"OK1KIR", "", true},         {"G4DDK/P", "144 MHz", true},
        {"G4DDK", "144 MHz", false},  {"dl1abc", "144 MHz", false}, {"S51ZZ", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(worked.worked(c.call, c.band), c.want) << c.call << " on " << c.band;
    // The log window's view and the rules cursor stay where they were.
    EXPECT_EQ(contest.logTable.recNo(), 1);
    EXPECT_EQ(contest.logTable.recordCount(), 2);
    EXPECT_EQ(contest.tekmovanjeTable.recordCount(), 2);

    // A QSO posted here, and one posted by another program once the table is read again.
    contest.logTable.appendRecord(qso("432 MHz", 1, "S51ZZ"));
    EXPECT_TRUE(worked.worked("S51ZZ", "432 MHz"));
    EXPECT_TRUE(worked.worked("S51ZZ", ""));
    ASSERT_EQ(QProcess::execute(OSTRELOG_WRITER_PATH, {path, "144 MHz", "Q2W", "2"}), 0);
    EXPECT_FALSE(worked.worked("Q2W2", "144 MHz"));
    contest.searchTable.refresh();
    EXPECT_TRUE(worked.worked("Q2W2", "144 MHz"));

    // Another contest: nothing of the first one counts; with none open nothing is worked.
    ContestFile other;
    ASSERT_TRUE(other.create(dir.filePath("d.vhf")));
    contest.close();
    EXPECT_FALSE(worked.worked("DL1ABC", ""));
    ASSERT_TRUE(contest.open(dir.filePath("d.vhf")));
    worked.forget();
    EXPECT_FALSE(worked.worked("DL1ABC", "144 MHz"));
    Platform::setPrompter(nullptr);
}
