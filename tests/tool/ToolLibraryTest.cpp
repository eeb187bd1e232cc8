/*
 * Drives library-import and partial through the tool: a SearchFixture contest with logged QSOs and
 * a library text file imported into vhfmstr.dat in the home folder. partial then prints key=value
 * lines on dupes, matching calls, locators and bands. The tests also check refused input and a
 * damaged library table that is reported by a search and replaced by the next import.
 */
#include "common/TestSupport.h"
#include "library/CallLibrary.h"
#include "library/SearchFixture.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(ToolLibraryTest, ImportThenPartialSearch) {
    SearchFixture f;
    f.qso("Q51ABC", "144 MHz", 1, 100, "JN76TO", 11);
    f.qso("Q51ABC", "432 MHz", 1, 100, "JN76TO", 21);
    f.qso("Q59ZZ", "144 MHz", 2, 100, "JN65AA", 12);
    // The contest is closed before any tool run opens test.vhf.
    f.contest.close();
    const QString home = f.dir.filePath("home");
    const QString lib = f.dir.filePath("lib.vhf");
    writeAll(lib, libraryText({libraryLine("Q51ABC", "JN76TO", "JN76TP", "1100000"),
                               libraryLine("Q51ABD", "JN75XX", "", "0010000"),
                               libraryLine("Q52XY", "", "", "1000000"), ""}));

    ToolResult r = runTool({"library-import", lib}, home);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Three library lines give a count of 3; the trailing empty string passed to libraryText adds
    // no entry.
    EXPECT_EQ(r.lines(), QStringList({"3"}));

    // Q51ABC/P matches Q51ABC, already worked as QSO 1 on 144 MHz. Its locators are the two given
    // in its library line.
    r = runTool({"partial", f.dir.filePath("test.vhf"), "--band", "144 MHz", "Q51ABC/P"}, home);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(),
              QStringList({"dupe=1", "dupe_call=Q51ABC", "dupe_sent=1", "dupe_rcvd=11",
                           "list=Q51ABC=1", "locators=JN76TO,JN76TP",
                           "library_bands=001100000000000", "worked_bands=001100000000000"}));

    // The QSO being edited (its own number) is no dupe; other matches are listed.
    r = runTool({"partial", f.dir.filePath("test.vhf"), "--band", "2m", "--number", "1", "q51"},
                home);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines().mid(0, 5), QStringList({"dupe=0", "dupe_call=", "dupe_sent=0",
                                                "dupe_rcvd=0", "list=Q51ABC=1,Q51ABD=3"}));
}

TEST(ToolLibraryTest, BadInputIsRefused) {
    QTemporaryDir dir;
    const QString lib = dir.filePath("bad.vhf");
    writeAll(lib, "not a library\r\n");
    ToolResult r = runTool({"library-import", lib}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    // The expected text is matched exactly as the tool prints it.
    EXPECT_TRUE(r.err.contains("is not an vaild edi file")) << r.err.toStdString();
    EXPECT_EQ(runTool({"library-import", dir.filePath("none.vhf")}, dir.path()).exitCode, 2);
    // partial without --band, or with a band the contest lacks, is a usage error with exit 2.
    EXPECT_EQ(runTool({"partial", lib, "Q51ABC"}, dir.path()).exitCode, 2);
    EXPECT_EQ(runTool({"partial", lib, "--band", "9 GHz", "Q51ABC"}, dir.path()).exitCode, 2);
}

TEST(ToolLibraryTest, ADamagedLibraryIsToldAndReplacedByAnImport) {
    SearchFixture f;
    f.qso("Q51ABC", "144 MHz", 1, 100, "JN76TO", 11);
    f.contest.close();
    const QString home = f.dir.filePath("home");
    QDir().mkpath(home);
    const QString table = home + "/vhfmstr.dat";
    const QString contest = f.dir.filePath("test.vhf");
    struct Damage {
        const char* what;
        QByteArray bytes;
    };
    // Two kinds of damage: a file of 'x' bytes, and the 16-byte SQLite header followed by filler
    // bytes, both 8192 bytes long.
    const std::vector<Damage> damages{
        {"not a database", QByteArray(8192, 'x')},
        {"header of a database, pages of nothing",
         QByteArray("SQLite format 3\0", 16) + QByteArray(8176, char(0xA5))},
    };
    const QString lib = f.dir.filePath("lib.vhf");
    writeAll(lib, libraryText({libraryLine("Q51ABC", "JN76TO", "", "1100000"), ""}));
    for (const Damage& d : damages) {
        writeAll(table, d.bytes);
        ToolResult r = runTool({"partial", contest, "--band", "144 MHz", "Q51ABC"}, home);
        EXPECT_EQ(r.exitCode, 1) << d.what;
        EXPECT_TRUE(r.err.contains("is damaged")) << d.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("library-import")) << d.what << ": " << r.err.toStdString();
        // A search reports the damage, points to library-import, and leaves the table's bytes
        // untouched.
        EXPECT_EQ(readAll(table), d.bytes) << d.what << ": a search changes nothing";

        r = runTool({"library-import", lib}, home);
        ASSERT_EQ(r.exitCode, 0) << d.what << ": " << r.err.toStdString();
        // The import keeps the damaged table as vhfmstr.dat.damaged and builds a new table, which
        // the next search reads.
        EXPECT_EQ(readAll(table + ".damaged"), d.bytes) << d.what;
        r = runTool({"partial", contest, "--band", "144 MHz", "Q51ABC"}, home);
        ASSERT_EQ(r.exitCode, 0) << d.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.lines().contains("locators=JN76TO")) << d.what << ": " << r.out.toStdString();
    }
}
