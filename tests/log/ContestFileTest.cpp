/*
 * Tests the contest files on disk: a descriptor ini file with .idx and .dat table files beside it,
 * kept in a temporary folder. A recording prompter catches the messages meant for the operator. It
 * is installed before the contest is created in SetUp and removed in TearDown. Each test then
 * opens, writes, closes, damages or copies the contest and checks the result. The checks cover the
 * descriptor's sections and key order, the failures that refuse an open, the repair of a damaged
 * table, save-as and backup copies, and the mirror table.
 */
#include "log/ContestFile.h"
#include "common/TestSupport.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The fixture creates the contest at c.vhf in a fresh folder but leaves it closed; each test opens
// it itself.
struct ContestFileTest : ::testing::Test {
    QTemporaryDir dir;
    RecordingPrompter prompter;
    // Members are initialised in declaration order, so dir exists before vhf asks it for a path.
    QString vhf = dir.filePath("c.vhf");
    ContestFile contest;
    void SetUp() override {
        Platform::setPrompter(&prompter);
        ASSERT_TRUE(contest.create(vhf));
    }
    void TearDown() override { Platform::setPrompter(nullptr); }
};
} // namespace

TEST_F(ContestFileTest, NewContestHasProgramKeysAndReplacesOldFiles) {
    // A fresh descriptor holds only the Program section with the program and table versions, each
    // line ending in CRLF.
    EXPECT_EQ(readAll(vhf), "[Program]\r\nVersion=Ostrelog V1.0\r\nTableVersion=1.01\r\n\r\n");
    ASSERT_TRUE(contest.open(vhf));
    contest.logTable.appendRecord(
        QsoRecord::fromValues({QDate(2026, 5, 2), QTime(14, 0), "144 MHz", "0", 1, "Q9A"}));
    contest.close();
    // Creating again over a contest with a QSO leaves an empty table, so create replaces the old
    // table files instead of keeping them.
    ContestFile again;
    ASSERT_TRUE(again.create(vhf));
    ASSERT_TRUE(again.open(vhf));
    EXPECT_EQ(again.searchTable.recordCount(), 0);
}

TEST_F(ContestFileTest, DescriptorWriteOrderAndNothingWhileClosed) {
    // While the contest is closed, writeDescriptor leaves the file exactly as create wrote it.
    contest.writeDescriptor(); // not open: nothing
    EXPECT_EQ(IniFile(vhf).keys("Program"), QStringList({"Version", "TableVersion"}));
    ASSERT_TRUE(contest.open(vhf));
    contest.activeBand = 2;
    contest.activeMode = 1;
    contest.activeOperator = "Q9OP";
    contest.header.PCall = "Q9ABC";
    contest.header.bands[4].Band = true;
    contest.writeDescriptor();
    IniFile ini(vhf);
    // Active band, mode and operator follow the two version keys in this order.
    EXPECT_EQ(ini.keys("Program"), QStringList({"Version", "TableVersion", "ActiveBand",
                                                "ActiveMode", "ActiveOperator"}));
    // All 15 EquipementBand sections are written in number order after General and
    // ResponsibleOperator, whether or not the band is used.
    QStringList expected{"Program", "General", "ResponsibleOperator"};
    for (int n = 1; n <= 15; ++n)
        expected << "EquipementBand" + QString::number(n);
    EXPECT_EQ(ini.sections(), expected);
    EXPECT_EQ(ini.keys("EquipementBand5"),
              QStringList({"Band", "PSect", "SPowe", "RX", "TX", "SAnte", "HeightAboveGround",
                           "HeightAboveSea"}));
    // bands[4] is band 5: the array counts from 0, while section names and contestBandNumbers
    // count from 1.
    EXPECT_EQ(ini.readString("EquipementBand5", "Band"), "1");
    ContestFile reopened;
    ASSERT_TRUE(reopened.open(vhf));
    EXPECT_EQ(reopened.activeBand, 2);
    EXPECT_EQ(reopened.activeOperator, "Q9OP");
    EXPECT_EQ(reopened.header.contestBandNumbers(), QList<int>({5}));
}

// Each case damages a newly created contest in its own folder. The open must then fail, leave the
// contest closed, show only the expected message and leave the .dat bytes untouched.
TEST_F(ContestFileTest, OpenFailuresTellTheOperatorAndLeaveNoContest) {
    struct Case {
        const char* what;
        std::function<void(const QString& vhf)> damage;
        QString message;
    };
    const std::vector<Case> cases{
        {"missing descriptor", [](const QString& v) { QFile::remove(v); }, ""},
        {"missing idx", [](const QString& v) { QFile::remove(ContestPaths::idx(v)); },
         "Error opening file!"},
        {"missing dat", [](const QString& v) { QFile::remove(ContestPaths::dat(v)); },
         "Error opening file!"},
        {"wrong version",
         [](const QString& v) { IniFile(v).writeString("Program", "Version", "Other V2"); },
         "Error opening file!"},
        {"old table",
         [](const QString& v) { IniFile(v).writeString("Program", "TableVersion", "1.00"); },
         "Sorry wrong table version. Please upgrade table!"},
        {"not an ini file", [](const QString& v) { writeAll(v, QByteArray(300, '\x01')); },
         "Error opening file!"},
        {"dat not a database",
         [](const QString& v) { writeAll(ContestPaths::dat(v), QByteArray(8192, 'z')); },
         "Unknown error!!"},
    };
    for (const Case& c : cases) {
        QTemporaryDir d;
        const QString v = d.filePath("x.vhf");
        ASSERT_TRUE(contest.create(v));
        const QByteArray datBefore = readAll(ContestPaths::dat(v));
        c.damage(v);
        // The .dat is read after the damage, so the last check compares with the damaged bytes
        // rather than the created ones.
        const QByteArray datDamaged = readAll(ContestPaths::dat(v));
        prompter.messages.clear();
        EXPECT_FALSE(contest.open(v)) << c.what;
        EXPECT_FALSE(contest.isOpen()) << c.what;
        // An empty expected message means no message at all, as when the descriptor is missing.
        EXPECT_EQ(prompter.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.what;
        EXPECT_EQ(readAll(ContestPaths::dat(v)), datDamaged) << c.what << ": written over";
    }
}

// Cutting the 1500-row .dat in half still lets open succeed; it keeps some rows and reports their
// count once.
TEST_F(ContestFileTest, DamagedTableIsRepairedOnOpen) {
    ASSERT_TRUE(contest.open(vhf));
    std::vector<QsoRecord> rows;
    for (int i = 1; i <= 1500; ++i)
        rows.push_back(QsoRecord::fromValues(
            {QDate(2026, 5, 2), QTime(14, 0), "144 MHz", "0", i, "Q9R" + QString::number(i)}));
    contest.logTable.appendRecords(rows);
    contest.close();
    const QByteArray full = readAll(ContestPaths::dat(vhf));
    writeAll(ContestPaths::dat(vhf), full.left(full.size() / 2));
    ASSERT_TRUE(contest.open(vhf));
    ASSERT_EQ(prompter.messages.size(), 1);
    const int n = contest.searchTable.recordCount();
    EXPECT_GT(n, 0);
    // For example, 700 kept rows give "Table was corrupted, 700 QSO's recovered".
    EXPECT_EQ(prompter.messages[0],
              "Table was corrupted, " + QString::number(n) + " QSO's recovered");
}

TEST_F(ContestFileTest, SaveAsCopiesAndOpensTheCopy) {
    // With no contest open, saveAs refuses and creates no file.
    EXPECT_FALSE(contest.saveAs(dir.filePath("x.s5m"))); // no contest open: nothing
    EXPECT_FALSE(QFile::exists(dir.filePath("x.s5m")));
    ASSERT_TRUE(contest.open(vhf));
    contest.logTable.appendRecord(
        QsoRecord::fromValues({QDate(2026, 5, 2), QTime(14, 0), "144 MHz", "0", 1, "Q9A"}));
    EXPECT_FALSE(contest.saveAs(vhf)); // its own path: nothing
    // The refused save to its own path leaves the contest on its original descriptor, named by its
    // absolute path.
    EXPECT_EQ(contest.descriptorPath(), QFileInfo(vhf).absoluteFilePath());
    QTemporaryDir other;
    const QString copy = other.filePath("copy.s5m");
    ASSERT_TRUE(contest.saveAs(copy));
    // The copy gives the .dat and .idx files the new base name as well; the contest then works
    // from the copy, which still holds its one QSO.
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files),
              QStringList({"copy.dat", "copy.idx", "copy.s5m"}));
    EXPECT_EQ(contest.descriptorPath(), copy);
    EXPECT_EQ(contest.searchTable.recordCount(), 1);
}

TEST_F(ContestFileTest, PeriodicBackupWritesBothCopies) {
    ASSERT_TRUE(contest.open(vhf));
    // backup refuses the contest's own folder and a folder that does not exist.
    EXPECT_FALSE(contest.backup(dir.path())); // the contest's own folder
    EXPECT_FALSE(contest.backup(dir.filePath("missing")));
    QTemporaryDir backup;
    int between = 0;
    // The callback runs exactly once. The backup folder then holds a plain copy and a TMP copy of
    // all three files, and the TMP descriptor opens as a contest.
    ASSERT_TRUE(contest.backup(backup.path(), [&] { ++between; }));
    EXPECT_EQ(between, 1);
    EXPECT_EQ(QDir(backup.path()).entryList(QDir::Files),
              QStringList({"c.dat", "c.idx", "c.vhf", "cTMP.dat", "cTMP.idx", "cTMP.vhf"}));
    ContestFile copy;
    EXPECT_TRUE(copy.open(backup.filePath("cTMP.vhf")));
}

// Every spelling of the contest folder is refused, whether with trailing slashes, "." or "sub/..",
// or reached through a symbolic link. The folder listing must be the same before and after each
// attempt.
TEST_F(ContestFileTest, BackupNeverWritesOverTheLiveContest) {
    ASSERT_TRUE(contest.open(vhf));
    contest.logTable.appendRecord(
        QsoRecord::fromValues({QDate(2026, 5, 2), QTime(14, 0), "144 MHz", "0", 1, "Q9A"}));
    QTemporaryDir other;
    ASSERT_TRUE(QFile::link(dir.path(), other.filePath("link")));
    QDir().mkpath(dir.filePath("sub"));
    const auto before = folderFiles(dir.path());
    // Every way of naming the contest's own folder.
    for (const QString& folder :
         {dir.path(), dir.path() + "/", dir.path() + "//", dir.path() + "/.",
          dir.filePath("sub/.."), dir.filePath("sub/../"), other.filePath("link"),
          other.filePath("link/"), other.filePath("link/sub/..")}) {
        EXPECT_FALSE(contest.backup(folder)) << folder.toStdString();
        EXPECT_EQ(folderFiles(dir.path()), before) << folder.toStdString();
    }
    // The live table takes the next QSO.
    contest.logTable.appendRecord(
        QsoRecord::fromValues({QDate(2026, 5, 2), QTime(14, 1), "144 MHz", "0", 2, "Q9B"}));
    // After the refused backups the live table still takes a new QSO.
    EXPECT_EQ(contest.searchTable.recordCount(), 2);
    // A backup folder reached through a link to elsewhere works.
    QTemporaryDir backup;
    ASSERT_TRUE(QFile::link(backup.path(), other.filePath("backup")));
    // A link that leads to another folder is accepted, so what counts is where a path leads, not
    // whether it is a link.
    EXPECT_TRUE(contest.backup(other.filePath("backup/")));
    EXPECT_TRUE(QFile::exists(backup.filePath("cTMP.dat")));
    // Nor is a mirror table in the contest's folder opened through the link.
    TableEngine::create(dir.filePath("VHFBaza.dat"));
    contest.openMirror(other.filePath("link"));
    EXPECT_FALSE(contest.mirrorOpen());
}

TEST_F(ContestFileTest, AnInterruptedRepairIsFinishedAtTheNextOpen) {
    ASSERT_TRUE(contest.open(vhf));
    std::vector<QsoRecord> rows;
    for (int i = 1; i <= 40; ++i)
        rows.push_back(QsoRecord::fromValues(
            {QDate(2026, 5, 2), QTime(14, 0), "144 MHz", "0", i, "Q9R" + QString::number(i)}));
    contest.logTable.appendRecords(rows);
    contest.close();
    const QString dat = ContestPaths::dat(vhf);
    const QByteArray good = readAll(dat);
    // Cutting the table to a third of its size damages it.
    const QByteArray damaged = good.left(good.size() / 3);

    struct Case {
        const char* what;
        std::function<void()> leave; // the files a crash left behind
        // -1 leaves the row count unchecked; otherwise all 40 rows must come back.
        int rows;
    };
    const std::vector<Case> cases{
        {"cut off while the repaired table was written",
         [&] {
             writeAll(dat, damaged);
             writeAll(dat + ".repair", good.left(1000));
         },
         -1},
        {"cut off with the repaired table whole",
         [&] {
             writeAll(dat, damaged);
             writeAll(dat + ".repaired", good);
         },
         40},
        {"cut off after the damaged table was kept aside",
         [&] {
             writeAll(dat, damaged);
             writeAll(dat + ".damaged", damaged);
             writeAll(dat + ".repaired", good);
         },
         40},
    };
    for (const Case& c : cases) {
        // Side files from the previous case are removed, so each case starts only from what its
        // leave creates.
        for (const QString& f : {dat + ".repair", dat + ".repaired", dat + ".damaged"})
            QFile::remove(f);
        c.leave();
        prompter.messages.clear();
        ContestFile again;
        ASSERT_TRUE(again.open(vhf)) << c.what;
        const int n = again.searchTable.recordCount();
        if (c.rows >= 0) {
            EXPECT_EQ(n, c.rows) << c.what;
        }
        EXPECT_EQ(prompter.messages,
                  QStringList({"Table was corrupted, " + QString::number(n) + " QSO's recovered"}))
            << c.what;
        EXPECT_EQ(readAll(dat + ".damaged"), damaged) << c.what;
        EXPECT_FALSE(QFile::exists(dat + ".repair")) << c.what;
        EXPECT_FALSE(QFile::exists(dat + ".repaired")) << c.what;
        again.close();
        // The good table is written back for the next case.
        writeAll(dat, good);
    }
}

// openMirror opens the VHFBaza.dat of the given folder only when the file exists there and the
// folder is not the contest's own.
TEST_F(ContestFileTest, MirrorIsUsedOnlyWhenItExistsElsewhere) {
    ASSERT_TRUE(contest.open(vhf));
    QTemporaryDir backup;
    contest.openMirror(backup.path());
    EXPECT_FALSE(contest.mirrorOpen());
    TableEngine::create(backup.filePath("VHFBaza.dat"));
    contest.openMirror(backup.path());
    EXPECT_TRUE(contest.mirrorOpen());
    TableEngine::create(dir.filePath("VHFBaza.dat"));
    contest.openMirror(dir.path());
    EXPECT_FALSE(contest.mirrorOpen());
}
