/*
 * Drives the tool's new, add, edit, note, delete, list and score commands against a contest file
 * in a temporary directory. It checks stored rows, score figures, exit codes, prompts and the
 * backup mirror table. makeContest builds the log, while rows() and score() parse the list and
 * score output, so each check sees what was written to the file. km() gives distances from the
 * contest locator JN75DS, and the expected scores are built from these distances.
 */
#include "common/TestSupport.h"
#include "core/Locator.h"
#include "log/LogTable.h"
#include "platform/IniFile.h"

#include <QDir>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A contest with three QSOs on 144 MHz, typed in with "add".
struct ToolEditTest : ::testing::Test {
    QTemporaryDir dir;
    QString vhf = dir.filePath("c.vhf");
    QString home = dir.filePath("home");
    ToolResult tool(const QStringList& args) { return runTool(args, home); }

    // Each entry is "CALL LOCATOR MODE", split on spaces. QSOs are added at 10:00, 10:20 and
    // 10:40, so at most three keep a valid time. A fourth would be 10:60.
    void makeContest(int type, const QStringList& qsos) {
        ASSERT_EQ(tool({"new", vhf, "--call", "Q9ABC", "--locator", "JN75DS", "--bands",
                        "144 MHz;432 MHz", "--type", QString::number(type)})
                      .exitCode,
                  0);
        int minute = 0;
        for (const QString& q : qsos) {
            const QStringList f = q.split(' ');
            ASSERT_EQ(tool({"add", vhf, "--band", "144 MHz", "--mode", f[2], "--call", f[0],
                            "--rcvd-nr", "5", "--locator", f[1], "--date", "2026-05-02", "--time",
                            QString("10:%1").arg(minute, 2, 10, QChar('0'))})
                          .exitCode,
                      0)
                << q.toStdString();
            minute += 20;
        }
    }
    // The score figures as "name=value".
    QMap<QString, QString> score() {
        QMap<QString, QString> m;
        for (const QString& l : tool({"score", vhf, "--band", "144 MHz"}).lines())
            if (l.contains('=')) m[l.section('=', 0, 0)] = l.section('=', 1);
        return m;
    }
    // The stored rows of the band, each split into its columns.
    std::vector<QStringList> rows() {
        std::vector<QStringList> out;
        const QStringList lines = tool({"list", vhf, "--band", "144 MHz"}).lines();
        // Starts at 1 to skip the header, so rows()[0] is the first stored QSO.
        for (int i = 1; i < lines.size(); ++i)
            out.push_back(lines[i].split('\t'));
        return out;
    }
    static int km(const char* wwl) { return Distance("JN75DS", wwl); }
};
// Column indexes into a list row split on tabs. The remarks sit in column 20 and the two reports
// in columns 8 and 9.
enum Column { Time = 1, Freq = 3, Nr = 4, Call = 5, Mode = 7, Wwl = 12, Points = 13, Km = 14 };
} // namespace

TEST_F(ToolEditTest, EditKeepsTimeNumberAndFrequencyAndPrintsTheStoredRow) {
    makeContest(0, {"Q1A JN76TO SSB", "Q2B JN86AA SSB"});
    const QStringList before = rows()[1];
    const ToolResult r =
        tool({"edit", vhf, "--band", "144 MHz", "--nr", "2", "--locator", "jo60aa"});
    // The edit prints a header and the stored row. The printed row must match what list reads back
    // from the file.
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    ASSERT_EQ(r.lines().size(), 2);
    const QStringList printed = r.lines()[1].split('\t');
    EXPECT_EQ(printed, rows()[1]);
    EXPECT_EQ(printed[Wwl], "JO60AA");
    EXPECT_EQ(printed[Km].toInt(), km("JO60AA"));
    // In a type 0 contest, points equal the distance in km. The lowercase locator is stored in
    // capitals and scored.
    EXPECT_EQ(printed[Points].toInt(), km("JO60AA"));
    for (int c : {int(Time), int(Freq), int(Nr), int(Call), int(Mode)})
        EXPECT_EQ(printed[c], before[c]) << c;
}

// Each edit or delete leaves the score equal to what the changed log gives.
TEST_F(ToolEditTest, ScoreAfterEditsAndDeletes) {
    struct Case {
        const char* name;
        int type;
        QStringList qsos;
        QStringList change;
        QMap<QString, QString> expected;
    };
    // JN76TO, JN86AJ and JN75EP are multiplier locators; JN86AA and JO60AA are not.
    const int a = km("JN76TO"), b = km("JN86AA"), c = km("JO60AA"), m = km("JN86AJ");
    // In the first case, QSO 2 becomes a second Q1A and stops scoring: km_sum is a + c, but all
    // three QSOs stay in the log. In the type 1 case, points are twice the km and the score is
    // multipliers × points, so 2 × 2 × (a + m + a) once QSO 3 repeats JN76TO.
    const std::vector<Case> cases{
        {"edit into a dupe",
         0,
         {"Q1A JN76TO SSB", "Q2B JN86AA SSB", "Q3C JO60AA SSB"},
         {"edit", "--nr", "2", "--call", "Q1A"},
         {{"km_sum", QString::number(a + c)}, {"scoring_qsos", "2"}, {"qsos", "3"}}},
        {"edit that removes a multiplier",
         1,
         {"Q1A JN76TO SSB", "Q2B JN86AJ SSB", "Q3C JN75EP SSB"},
         {"edit", "--nr", "3", "--locator", "JN76TO"},
         {{"multipliers", "2"},
          {"points_sum", QString::number(2 * (a + m + a))},
          {"score", QString::number(2 * 2 * (a + m + a))}}},
        {"delete of the ODX QSO",
         0,
         {"Q1A JN76TO SSB", "Q2B JO60AA SSB", "Q3C JN86AA SSB"},
         {"delete", "--nr", "2"},
         {{"odx_call", a >= b ? "Q1A" : "Q3C"}, // a tie keeps the earlier QSO
          {"odx_km", QString::number(std::max(a, b))},
          {"km_sum", QString::number(a + b)},
          {"qsos", "2"}}},
    };
    // JO60AA must be the farthest, so the delete really removes the ODX.
    ASSERT_GT(c, std::max(a, b)); // JO60AA is the far one
    for (const Case& k : cases) {
        // Each case starts from a fresh contest file.
        QFile::remove(vhf);
        makeContest(k.type, k.qsos);
        QStringList args = k.change;
        // The file name goes right after the command word. The band is appended at the end.
        args.insert(1, vhf);
        args << "--band"
             << "144 MHz";
        ASSERT_EQ(tool(args).exitCode, 0) << k.name;
        const auto s = score();
        for (auto it = k.expected.begin(); it != k.expected.end(); ++it)
            EXPECT_EQ(s.value(it.key()), it.value()) << k.name << " " << it.key().toStdString();
    }
}

TEST_F(ToolEditTest, RefusalsQuestionsAndMissingQsos) {
    makeContest(1, {"Q1A JN76TO SSB", "Q2B JN86AA SSB"});
    const QStringList before = rows()[1];
    struct Case {
        QStringList args;
        int exit;
        QStringList lines;
    };
    const std::vector<Case> cases{
        {{"edit", "--nr", "2", "--call", "Q1"}, 1, {"refused"}},
        {{"edit", "--nr", "2", "--locator", "JN76"}, 1, {"refused"}},
        {{"edit", "--nr", "9", "--call", "Q1Z"}, 1, {"no QSO number 9 on 144 MHz"}},
        {{"delete", "--nr", "9"}, 1, {"no QSO number 9 on 144 MHz"}},
        {{"note", "--nr", "9", "hello"}, 1, {"no QSO number 9 on 144 MHz"}},
        {{"edit", "--nr", "x"}, 2, {}},
        {{"edit", "--nr", "2", "--mode", "XX"}, 2, {}},
    };
    for (const Case& k : cases) {
        QStringList args = k.args;
        args.insert(1, vhf);
        args << "--band"
             << "144 MHz";
        const ToolResult r = tool(args);
        EXPECT_EQ(r.exitCode, k.exit) << args.join(' ').toStdString();
        // For argument errors (exit 2) only the exit code is checked.
        if (k.exit != 2) {
            EXPECT_EQ(r.lines(), k.lines) << args.join(' ').toStdString();
        }
    }
    // No refused or failed command may change the stored rows.
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[1], before);

    // A received number of 0 asks first; without --yes the answer is No.
    const QStringList zero{"edit", vhf, "--band", "144 MHz", "--nr", "2", "--rcvd-nr", "0"};
    const ToolResult no = tool(zero);
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_EQ(
        no.lines(),
        QStringList{"You have not entered received QSO number! Do you still wish to post QSO?"});
    EXPECT_EQ(rows()[1], before);
    const ToolResult yes = tool(zero + QStringList{"--yes"});
    EXPECT_EQ(yes.exitCode, 0);
    // With --yes the edit is stored, and the QSO keeps 0 points.
    EXPECT_EQ(rows()[1][Points], "0");
}

TEST_F(ToolEditTest, NoteKeepsThirtyCharactersAndModeSetsItsReports) {
    makeContest(0, {"Q1A JN76TO SSB"});
    const QString forty = "0123456789abcdefghijABCDEFGHIJ0123456789";
    ASSERT_EQ(tool({"note", vhf, "--band", "144 MHz", "--nr", "1", forty}).exitCode, 0);
    const int remarks = 20;
    // A 40-character note is cut to its first 30.
    EXPECT_EQ(rows()[0][remarks], forty.left(30));
    ASSERT_EQ(tool({"edit", vhf, "--band", "144 MHz", "--nr", "1", "--mode", "cw"}).exitCode, 0);
    const QStringList r = rows()[0];
    EXPECT_EQ(r[Mode], "CW");
    // Switching to CW sets both reports to 599.
    EXPECT_EQ(r[8], "599");
    EXPECT_EQ(r[9], "599");
    EXPECT_EQ(r[remarks], forty.left(30)); // an edit leaves the note alone
}

// A number freed by a delete is never sent again: the next is the band's highest + 1.
TEST_F(ToolEditTest, NumbersGoOnFromTheHighestAfterADelete) {
    // Deleting number 1 and then adding gives 4, the highest 3 + 1. Deleting 3, then the highest
    // is 4, so the next is 5.
    makeContest(0, {"Q1A JN76TO SSB", "Q2B JN86AA SSB", "Q3C JO60AA SSB"});
    auto add = [this](const QString& call, const QString& time) {
        return tool({"add", vhf, "--band", "144 MHz", "--mode", "SSB", "--call", call, "--rcvd-nr",
                     "5", "--locator", "JN76TO", "--date", "2026-05-02", "--time", time});
    };
    ASSERT_EQ(tool({"delete", vhf, "--band", "144 MHz", "--nr", "1"}).exitCode, 0);
    ASSERT_EQ(add("Q4D", "11:00").exitCode, 0);
    ASSERT_EQ(tool({"delete", vhf, "--band", "144 MHz", "--nr", "3"}).exitCode, 0);
    ASSERT_EQ(add("Q5E", "11:01").exitCode, 0);
    QStringList stored;
    for (const QStringList& r : rows())
        stored << r[Call] + "#" + r[Nr];
    EXPECT_EQ(stored, QStringList({"Q2B#2", "Q4D#4", "Q5E#5"}));
    // Each number names one QSO: the edit reaches Q4D.
    const ToolResult e = tool({"edit", vhf, "--band", "144 MHz", "--nr", "4", "--call", "Q4X"});
    ASSERT_EQ(e.exitCode, 0) << e.out.toStdString();
    // Rows are in log order: Q2B, Q4D, Q5E. So rows()[1] is the QSO numbered 4.
    EXPECT_EQ(rows()[1][Call], "Q4X");
    // The other band counts on its own.
    ASSERT_EQ(tool({"add", vhf, "--band", "432 MHz", "--mode", "SSB", "--call", "Q6F", "--rcvd-nr",
                    "5", "--locator", "JN76TO", "--date", "2026-05-02", "--time", "11:02"})
                  .exitCode,
              0);
    const QStringList seventy = tool({"list", vhf, "--band", "432 MHz"}).lines();
    ASSERT_EQ(seventy.size(), 2);
    // The 432 MHz band has no QSOs yet, so its first number is 1, apart from the 144 MHz count.
    EXPECT_EQ(seventy[1].split('\t')[Nr], "1");
}

// The tool's add, edit, note and delete meet the mirror table as the window does: a new QSO
// is copied there, an edit corrects its copy, a note and a delete leave the copy alone.
TEST_F(ToolEditTest, CommandsMeetTheMirrorOfTheOptionsBackupFolder) {
    const QString backup = dir.filePath("backup");
    ASSERT_TRUE(QDir().mkpath(backup));
    ASSERT_TRUE(QDir().mkpath(home));
    // The mirror table and the ini entry pointing at its folder are in place before makeContest,
    // so both added QSOs must reach the mirror.
    TableEngine::create(QDir(backup).filePath("VHFBaza.dat"));
    IniFile(QDir(home).filePath("Ostrelog.ini")).writeString("Backup", "BackupDirectory", backup);
    makeContest(0, {"Q1A JN76TO SSB", "Q2B JN86AA SSB"});
    auto mirror = [&] {
        LogCursor m;
        m.setTable(backup, "VHFBaza.dat");
        m.open();
        QStringList out;
        for (const QsoRecord& r : m.rows())
            out << QString("%1 %2 %3 %4").arg(r.Band).arg(r.Sent_QSO_number).arg(r.Call, r.Remarks);
        out.sort();
        return out;
    };
    EXPECT_EQ(mirror(), QStringList({"144 MHz 1 Q1A ", "144 MHz 2 Q2B "}));
    ASSERT_EQ(tool({"edit", vhf, "--band", "144 MHz", "--nr", "1", "--call", "Q1X"}).exitCode, 0);
    ASSERT_EQ(tool({"note", vhf, "--band", "144 MHz", "--nr", "2", "late"}).exitCode, 0);
    ASSERT_EQ(tool({"delete", vhf, "--band", "144 MHz", "--nr", "2"}).exitCode, 0);
    // The mirror keeps Q2B without the note, and the edited call Q1X. The contest itself keeps
    // only QSO 1.
    EXPECT_EQ(mirror(), QStringList({"144 MHz 1 Q1X ", "144 MHz 2 Q2B "}));
    EXPECT_EQ(rows().size(), 1u);
}
