#include "app/gui/OstrelogUnit.h"
#include "common/HomeFixture.h"
#include "log/ContestFile.h"
#include "log/LogTable.h"
#include "log/gui/LogUnit.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct MirrorStartTest : HomeFixture {};

QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}
} // namespace

// The contest reopened at the start takes its mirror from the backup folder of the options,
// not from the default folder: postings go on being mirrored after a restart.
TEST_F(MirrorStartTest, ReopenedContestMirrorsIntoTheConfiguredBackupFolder) {
    QTemporaryDir backup;
    TableEngine::create(backup.filePath("VHFBaza.dat"));
    // A mirror in the default folder too, which must not be the one taken.
    ASSERT_TRUE(QDir().mkpath(home.filePath("Backup")));
    TableEngine::create(home.filePath("Backup/VHFBaza.dat"));

    const QString path = home.filePath("c.vhf");
    {
        ContestFile c;
        ASSERT_TRUE(c.create(path));
        ASSERT_TRUE(c.open(path));
        c.header.PCall = "Q9ABC";
        c.header.PWWL = "JN75DS";
        c.header.bands[2].Band = true;
        c.writeDescriptor();
    }
    IniFile settings(iniPath());
    settings.writeString("Backup", "BackupDirectory", backup.path());
    settings.writeString("Main", "LastOpened", path);

    T_Ostrelog w;
    w.firstShow();
    ASSERT_TRUE(w.contest().isOpen());
    ASSERT_TRUE(w.contest().mirrorOpen());
    EXPECT_EQ(canonical(w.contest().mirror().datPath()), canonical(backup.filePath("VHFBaza.dat")));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('|').toStdString();
}
