// What every command says and returns when its arguments, its files or the disk fail it.
#include "common/TestSupport.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
constexpr const char* Cty = "/usr/share/hamradio-files/cty.dat";

// Fixture for the tests below: each test gets its own temporary directory, and every run of the
// tool through tool() uses the folder "home" inside it as its home.
struct ToolFailureTest : ::testing::Test {
    QTemporaryDir dir;
    // home is built from dir, so it must stay declared after dir: members are initialised in
    // declaration order, and swapping them would call filePath on a QTemporaryDir not yet
    // constructed.
    QString home = dir.filePath("home");
    ToolResult tool(const QStringList& args) { return runTool(args, home); }
    // A contest with two QSOs on 144 MHz, ready for an export.
    void makeContest(const QString& vhf) {
        // A failed ASSERT inside this void helper ends only the helper, not the calling test, so
        // callers keep going on a half-made contest.
        ASSERT_EQ(
            tool({"new", vhf, "--call", "Q9ABC", "--locator", "JN75DS", "--bands",
                  "144 MHz;432 MHz", "--date-start", "02.05.2026", "--date-end", "03.05.2026"})
                .exitCode,
            0);
        // Both QSOs share band, mode, received number, locator, date and time and differ only in
        // the call, so the contest holds exactly two QSOs on 144 MHz.
        for (const char* call : {"Q1A", "Q1B"})
            ASSERT_EQ(
                tool({"add", vhf, "--band", "144 MHz", "--mode", "SSB", "--call", call, "--rcvd-nr",
                      "3", "--locator", "JN76TO", "--date", "2026-05-02", "--time", "10:00"})
                    .exitCode,
                0);
    }
    // Builds a full, otherwise valid command line for a command that takes a contest path, so that
    // only the contest itself can make the run fail. Commands not matched here, such as info, list
    // and header, get just the command and the path. Outputs go to x.edi and x.out in dir, which
    // the first test later checks were never written.
    QStringList contestArgs(const QString& command, const QString& vhf) {
        const QString band = "144 MHz";
        if (command == "add")
            return {"add",    vhf,          "--band",    band,   "--mode",    "SSB",
                    "--call", "Q1C",        "--rcvd-nr", "1",    "--locator", "JN76TO",
                    "--date", "2026-05-02", "--time",    "10:05"};
        if (command == "partial") return {"partial", vhf, "--band", band, "Q1A"};
        if (command == "score") return {"score", vhf, "--band", band};
        if (command == "edi-export")
            return {"edi-export", vhf, "--band", band, "-o", dir.filePath("x.edi")};
        if (command == "edi-import") return {"edi-import", vhf, fixture("edi/LZ1DAF_144.edi")};
        if (command == "adif-export" || command == "report" || command == "notes")
            return {command, vhf, "--band", band, "-o", dir.filePath("x.out")};
        // The ADIF input is rewritten on each call with one record after the "x<EOH>" header, so
        // every adif-import run reads the same single QSO.
        if (command == "adif-import") {
            writeAll(dir.filePath("in.adi"), "x<EOH>\r\n<CALL:4>S5AA<QSO_DATE:8>20260502"
                                             "<TIME_ON:4>1500<BAND:2>2M<EOR>\r\n");
            return {"adif-import", vhf, dir.filePath("in.adi")};
        }
        if (command == "stats") return {"stats", vhf, "--band", band};
        return {command, vhf};
    }
};
} // namespace

TEST_F(ToolFailureTest, ExitCodesFollowTheContract) {
    // 2: bad arguments and files that cannot be read, one line on stderr, nothing on stdout.
    // 1: a contest that cannot be opened, the program's one message on stdout.
    const QString good = dir.filePath("good.vhf");
    makeContest(good);
    const QString old = dir.filePath("old.vhf");
    makeContest(old);
    // Lowering TableVersion to 1.00 in an otherwise good contest is what makes the tool answer
    // with the table-version message below.
    IniFile(old).writeString("Program", "TableVersion", "1.00");
    const QString noIdx = dir.filePath("noidx.vhf");
    makeContest(noIdx);
    // The index is removed by the contest's base name, noidx.idx beside noidx.vhf, leaving a
    // contest that has its main file but no index.
    QFile::remove(dir.filePath("noidx.idx"));
    const QString folder = dir.filePath("folder.vhf");
    // A directory that carries a contest's name, used as a path that exists but cannot be read as
    // a file.
    QDir().mkpath(folder);
    const QString missing = dir.filePath("missing.vhf");

    struct Kind {
        QString path;
        int code;
        QString message; // stdout for 1
    };
    // Each command meets four contests: missing and folder must give exit 2, while old and noIdx
    // must give exit 1 with the exact stdout message.
    const std::vector<Kind> kinds{
        {missing, 2, {}},
        {folder, 2, {}},
        {old, 1, "Sorry wrong table version. Please upgrade table!"},
        {noIdx, 1, "Error opening file!"},
    };
    const QStringList commands{"info",   "list",       "header",     "add",         "partial",
                               "score",  "edi-export", "edi-import", "adif-export", "adif-import",
                               "report", "notes",      "stats"};
    // 13 commands times 4 kinds gives 52 runs; each failure is labelled with the command and the
    // contest's file name.
    for (const QString& command : commands)
        for (const Kind& k : kinds) {
            const ToolResult r = tool(contestArgs(command, k.path));
            const std::string what = (command + " " + QFileInfo(k.path).fileName()).toStdString();
            EXPECT_EQ(r.exitCode, k.code)
                << what << ": " << r.out.toStdString() << r.err.toStdString();
            if (k.code == 2) {
                // Exactly one newline on stderr, which means a single message line and nothing
                // written to stdout.
                EXPECT_EQ(r.err.count('\n'), 1) << what << ": " << r.err.toStdString();
                EXPECT_TRUE(r.out.isEmpty()) << what << ": " << r.out.toStdString();
            } else {
                // For exit 1 the whole of stdout must be that one message, with stderr empty.
                EXPECT_EQ(r.lines(), QStringList({k.message})) << what;
                EXPECT_TRUE(r.err.isEmpty()) << what << ": " << r.err.toStdString();
            }
        }

    // Other files read by commands, and arguments.
    const QString lib = dir.filePath("lib.vhf");
    writeAll(lib, "x\r\n");
    // Every entry must give exit 2 with one stderr line. The entries are input files that are
    // missing or are folders, a band the contest lacks, the date 2.5.2026 in place of
    // makeContest's 2026-05-02 form, new on a folder, qrb with only one locator, and an unknown
    // command.
    const std::vector<QStringList> usage{
        {"edi-import", good, dir.filePath("none.edi")},
        {"edi-import", good, folder},
        {"adif-import", good, dir.filePath("none.adi")},
        {"adif-import", good, folder},
        {"library-import", dir.filePath("none.vhf")},
        {"library-import", folder},
        {"country-table", dir.filePath("none.dat"), dir.filePath("out.dat")},
        {"country-table", folder, dir.filePath("out.dat")},
        {"country", "Q1A", "--table", dir.filePath("none.dat")},
        {"call", "Q1A", "--table", folder},
        {"partial", good, "--band", "9 GHz", "Q1A"},
        {"add", good, "--band", "144 MHz", "--mode", "SSB", "--call", "Q1C", "--rcvd-nr", "1",
         "--locator", "JN76TO", "--date", "2.5.2026", "--time", "10:05"},
        {"new", folder, "--call", "Q9A", "--locator", "JN75DS", "--bands", "144 MHz"},
        {"qrb", "JN75DS"},
        {"frobnicate"},
    };
    for (const QStringList& args : usage) {
        const ToolResult r = tool(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1)
            << args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    // Nothing of that was written.
    EXPECT_FALSE(QFile::exists(dir.filePath("out.dat")));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.edi")));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.out")));
    // The folder stays empty, so new, the imports and the table commands aimed at it created
    // nothing inside it.
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Each case prepares a fresh folder, runs the tool with a write fault applied to that folder, and
// expects exit 1, the system's reason text, and the files that were there before left unchanged.
TEST_F(ToolFailureTest, FailingWritesLeaveTheFilesAndGiveTheSystemsReason) {
    struct Case {
        QString what;
        WriteFault fault;
        // Prepares the folder; gives the command's arguments.
        std::function<QStringList(const QString& folder)> setUp;
        QString reason;     // in the output
        // When empty, only the reason is looked for; otherwise the output must contain
        // "<folder>/<names>: <reason>".
        QString names = {}; // the file the message names, below the folder
        // Files that could be written are (the other pictures); the earlier ones stay.
        bool writesOthers = false;
    };
    const QString cty = Cty;
    const auto newArgs = [](const QString& vhf) {
        return QStringList{"new",       vhf,      "--call",  "Q9ZZ",
                           "--locator", "JN76TO", "--bands", "432 MHz"};
    };
    std::vector<Case> cases{
        {"new over a contest in a read-only folder", WriteFault::ReadOnlyFolder,
         [&](const QString& f) {
             makeContest(f + "/c.vhf");
             return newArgs(f + "/c.vhf");
         },
         "Read-only file system"},
        {"new over a contest on a full disk", WriteFault::FullDisk,
         [&](const QString& f) {
             makeContest(f + "/c.vhf");
             return newArgs(f + "/c.vhf");
         },
         "No space left on device"},
        {"new contest on a full disk", WriteFault::FullDisk,
         [&](const QString& f) { return newArgs(f + "/n.vhf"); }, "No space left on device"},
        {"new over a contest whose table is a folder", WriteFault::None,
         [&](const QString& f) {
             // A two-line contest file with a directory at c.dat beside it, so the fault is a
             // folder where a file is expected and no WriteFault is needed.
             writeAll(f + "/c.vhf", "[Program]\r\nVersion=Ostrelog V1.0\r\n");
             QDir().mkpath(f + "/c.dat");
             return newArgs(f + "/c.vhf");
         },
         "Is a directory"},
        {"edi-import on a full disk", WriteFault::FullDisk,
         [&](const QString& f) {
             makeContest(f + "/c.vhf");
             return QStringList{"edi-import", f + "/c.vhf", fixture("edi/LZ1DAF_144.edi")};
         },
         "No space left on device"},
        {"edi-import in a read-only folder", WriteFault::ReadOnlyFolder,
         [&](const QString& f) {
             makeContest(f + "/c.vhf");
             return QStringList{"edi-import", f + "/c.vhf", fixture("edi/LZ1DAF_144.edi")};
         },
         "Read-only file system"},
        {"add on a full disk", WriteFault::FullDisk,
         [&](const QString& f) {
             makeContest(f + "/c.vhf");
             return contestArgs("add", f + "/c.vhf");
         },
         "No space left on device"},
        {"edi-export over an old file on a full disk", WriteFault::FullDisk,
         [&](const QString& f) {
             // The contest lies in dir, outside the faulted folder, so only the export target is
             // exposed to the full disk.
             makeContest(dir.filePath("e.vhf"));
             writeAll(f + "/x.edi", "old export\r\n");
             return QStringList{"edi-export", dir.filePath("e.vhf"), "--band", "144 MHz",
                                "-o",         f + "/x.edi"};
         },
         "No space left on device"},
        {"edi-export to a folder's name", WriteFault::None,
         [&](const QString& f) {
             makeContest(dir.filePath("e.vhf"));
             QDir().mkpath(f + "/x.edi");
             return QStringList{"edi-export", dir.filePath("e.vhf"), "--band", "144 MHz",
                                "-o",         f + "/x.edi"};
         },
         "Is a directory"},
        {"country-table on a full disk", WriteFault::FullDisk,
         [&](const QString& f) {
             return QStringList{"country-table", cty, f + "/Country.dat"};
         },
         "No space left on device"},
        {"country-table over a file beyond the size limit", WriteFault::FileSizeLimit,
         [&](const QString& f) {
             // An existing Country.dat with one header line that must still be there after the
             // oversized write fails.
             writeAll(f + "/Country.dat", "Prefix\tBasePrefix\tIARU_Approved\tCountry\r\n");
             return QStringList{"country-table", cty, f + "/Country.dat"};
         },
         "File too large"},
        {"country-table to a folder's name", WriteFault::None,
         [&](const QString& f) {
             QDir().mkpath(f + "/Country.dat");
             return QStringList{"country-table", cty, f + "/Country.dat"};
         },
         "Is a directory"},
    };
    // Every command that writes a file of its own under every fault: the earlier file stays.
    const struct {
        QString command, file;
    } writers[] = {
        {"edi-export", "x.edi"}, {"adif-export", "x.adi"}, {"report", "x.rep"}, {"notes", "x.txt"}};
    const struct {
        WriteFault fault;
        QString reason;
    } faults[] = {{WriteFault::FullDisk, "No space left on device"},
                  {WriteFault::ReadOnlyFolder, "Read-only file system"},
                  {WriteFault::FileSizeLimit, "File too large"},
                  {WriteFault::None, "Is a directory"}};
    const QString exported = dir.filePath("w.vhf");
    makeContest(exported);
    for (const auto& w : writers)
        for (const auto& f : faults)
            cases.push_back({w.command + " over an earlier file, " + faultName(f.fault), f.fault,
                             [&, w, f](const QString& folder) {
                                 if (f.fault == WriteFault::None)
                                     QDir().mkpath(folder + "/" + w.file);
                                 else
                                     writeAll(folder + "/" + w.file, "earlier file\r\n");
                                 return QStringList{w.command, exported, "--band",
                                                    "144 MHz", "-o",     folder + "/" + w.file};
                             },
                             f.reason, w.file});
    // The pictures: each through its own temporary file; a folder in one picture's place
    // leaves the others to be written.
    for (const auto& f : faults)
        cases.push_back(
            {QString("stats --pictures over earlier pictures, ") + faultName(f.fault), f.fault,
             [&, f](const QString& folder) {
                 if (f.fault == WriteFault::None) {
                     QDir().mkpath(folder + "/QSOsPerH.gif");
                 } else {
                     writeAll(folder + "/QSOsPerH.gif", "GIF89a earlier");
                     writeAll(folder + "/WorkedUL.gif", "GIF89a earlier");
                 }
                 return QStringList{"stats", exported, "--band", "144 MHz", "--pictures", folder};
             },
             f.reason, "QSOsPerH.gif", f.fault == WriteFault::None});
    // The log table itself: adif-import names the table file.
    for (const auto& f : faults) {
        if (f.fault == WriteFault::None) continue;
        cases.push_back(
            {QString("adif-import, ") + faultName(f.fault), f.fault,
             [&](const QString& folder) {
                 makeContest(folder + "/c.vhf");
                 writeAll(dir.filePath("in.adi"),
                          "x<EOH>\r\n<CALL:4>S5AA<QSO_DATE:8>20260502<TIME_ON:4>"
                          "1500<BAND:2>2M<EOR>\r\n");
                 return QStringList{"adif-import", folder + "/c.vhf", dir.filePath("in.adi")};
             },
             f.reason, "c.dat"});
    }
    QStringList skipped;
    for (const Case& c : cases) {
        // country-table cases need the country file at Cty; without it they are skipped and
        // listed, not failed.
        if (c.what.startsWith("country-table") && !QFile::exists(cty)) {
            skipped << QString(c.what) + ": no " + cty;
            continue;
        }
        // A separate temporary directory per case keeps one case's files and faults out of the
        // next.
        QTemporaryDir work;
        const QString folder = work.filePath("f");
        QDir().mkpath(folder);
        const QStringList args = c.setUp(folder);
        // Snapshot taken after setUp and before the run, so files made by setUp count as the
        // earlier state.
        const auto before = folderFiles(folder);
        const ToolResult r = runToolWithFault(c.fault, folder, args, home);
        // A run that ends with exit code 77 is recorded as skipped, with its stderr, instead of
        // being checked.
        if (r.exitCode == 77) {
            skipped << c.what + ": " + r.err;
            continue;
        }
        const std::string what = c.what.toStdString();
        EXPECT_EQ(r.exitCode, 1) << what << ": " << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE((r.out + r.err).contains(c.reason))
            << what << ": " << r.out.toStdString() << r.err.toStdString();
        if (!c.names.isEmpty()) {
            EXPECT_TRUE((r.out + r.err).contains(folder + "/" + c.names + ": " + c.reason))
                << what << ": " << r.out.toStdString() << r.err.toStdString();
        }
        // The reason must be a real system message, never the generic "Unknown error".
        EXPECT_FALSE((r.out + r.err).contains("Unknown error")) << what;
        if (c.writesOthers) {
            const auto after = folderFiles(folder);
            // after.at throws if a file that existed before is gone, which also ends the test as a
            // failure.
            for (const auto& [name, bytes] : before)
                EXPECT_EQ(after.at(name), bytes) << what << ": " << name.toStdString();
        } else {
            EXPECT_EQ(folderFiles(folder), before) << what;
        }
        // Subfolders stand where they stood.
        for (const QString& sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_TRUE(QFileInfo(folder + "/" + sub).isDir()) << what;
    }
    // All cases run first; the skipped ones are then reported together in one skip message.
    if (!skipped.isEmpty()) GTEST_SKIP() << skipped.join("; ").toStdString();
}

// Commands that only read, and new writing a contest elsewhere, must succeed without creating the
// home folder; library-import is the one that creates it, with vhfmstr.dat inside.
TEST_F(ToolFailureTest, HomeFolderIsMadeOnlyWhenSomethingIsWrittenThere) {
    const QString vhf = dir.filePath("c.vhf");
    makeContest(vhf);
    // Removed after makeContest so that any home folder seen later was made by one of the runs
    // below.
    QDir(home).removeRecursively();
    const std::vector<QStringList> readers{
        {"qrb", "JN75DS", "JN76TO"},
        {"basecall", "Q1A/P"},
        {"info", vhf},
        {"list", vhf},
        {"score", vhf, "--band", "144 MHz"},
        {"country", "S51A"},
        {"new", dir.filePath("d.vhf"), "--call", "Q9A", "--locator", "JN75DS", "--bands",
         "144 MHz"},
    };
    for (const QStringList& args : readers) {
        EXPECT_EQ(tool(args).exitCode, 0) << args.join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(home)) << args.join(' ').toStdString();
    }
    const QString lib = dir.filePath("lib.vhf");
    writeAll(lib, "CALL          UL1           UL2           BAND_QRV (2,70,23,13,9,6,3,uW)\r\n"
                  "----\r\nQ51ABC        JN76TO                      1100000\r\n");
    EXPECT_EQ(tool({"library-import", lib}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(home + "/vhfmstr.dat"));
}
