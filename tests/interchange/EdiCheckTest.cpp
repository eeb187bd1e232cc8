/*
 * Tests the EDI log checker against three kinds of input. The program's own export of a small band
 * must produce no finding. Copies of that export with one line altered, removed or swapped must
 * each yield a named finding at a given line and severity. In real logs, every file the importer
 * refuses must have an error at the line the importer blames. The key-spelling suggestions are
 * also checked, and the edi-check tool is run to compare its printed findings, summary and exit
 * codes.
 */
#include "interchange/EdiCheck.h"
#include "EdiTestSupport.h"
#include "common/TestSupport.h"
#include "interchange/EdiExport.h"
#include "interchange/EdiReader.h"

#include <QDirIterator>
#include <iostream>

namespace {

using EdiCheck::Severity;

class EdiCheckContest : public EdiContest {
  protected:
    // Our own export of three QSOs, one of them a marked dupe.
    QStringList exported() {
        // The third QSO repeats the first with zero points and the "D" mark, so the clean check
        // shows that a marked dupe is accepted.
        add(qso(1, "S51XY", "JN86AH", "CW"));
        add(qso(2, "9A1A", "JN75XS"));
        QsoRecord dupe = qso(3, "S51XY", "JN86AH", "CW", 0);
        dupe.Duplicate_QSO = "D";
        add(dupe);
        const QString file = dir.filePath("ours.edi");
        const auto r = EdiExport::exportBand(contest, "144 MHz", file);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        // The header line numbers used below (3 TDate, 4 PCall, 5 PWWLo, 10 PBand, 14 RAdr1, 28
        // CQSOs, 29 CQSOP, 36 CToSc, 37 CODXC) are those of this export.
        return ediLines(readAll(file));
    }
    static QByteArray join(const QStringList& lines) {
        // Lines are rejoined with CRLF plus a final CRLF, matching the layout of an exported file.
        return (lines.join("\r\n") + "\r\n").toLatin1();
    }
    static bool has(const std::vector<EdiCheck::Finding>& findings, int line, Severity s,
                    const QString& text) {
        // A match needs the same line and severity but only a substring of the text, so each case
        // lists just the telling part of its message.
        for (const auto& f : findings)
            if (f.line == line && f.severity == s && f.text.contains(text)) return true;
        return false;
    }
    static std::string list(const std::vector<EdiCheck::Finding>& findings) {
        std::string s;
        for (const auto& f : findings)
            s += EdiCheck::FindingLine(f).toStdString() + "\n";
        return s;
    }
};

} // namespace

TEST_F(EdiCheckContest, OurExportHasNoFinding) {
    const QStringList lines = exported();
    const auto findings = EdiCheck::Check(join(lines), "ours.edi");
    EXPECT_TRUE(findings.empty()) << list(findings);
    EXPECT_EQ(EdiCheck::SummaryLine(findings), "errors=0 warnings=0");
}

TEST_F(EdiCheckContest, EveryFaultInOneList) {
    const QStringList good = exported();
    // q1 ends as the one-based line number of the first QSO. The zero-based index of
    // "[QSORecords;" plus one gives that header's line, and one more gives the next line, so
    // good[q1 - 1] is the first QSO.
    int q1 = 0; // the first QSO line
    while (q1 < good.size() && !good[q1].startsWith("[QSORecords;"))
        ++q1;
    q1 += 2;
    // Lines are one-based here, so changed(14, ...) replaces good[13].
    auto changed = [&](int line, const QString& text) {
        QStringList l = good;
        l[line - 1] = text;
        return l;
    };
    // Replaces one semicolon-separated field of the first QSO. As the expected messages show,
    // index 0 is the date, 1 the time, 3 the mode code, 5 and 7 the sent and received numbers, and
    // 9 the locator.
    auto qsoWith = [&](int field, const QString& value) {
        QStringList f = good[q1 - 1].split(';');
        f[field] = value;
        return changed(q1, f.join(';'));
    };
    QStringList twoFaults = changed(14, "Radr1=Street 2");
    twoFaults[q1 - 1].replace(";JN86AH;", ";JN86A;");
    QStringList removed = good;
    removed.removeAt(9); // PBand=
    QStringList swapped = good;
    swapped.swapItemsAt(1, 2);
    QStringList twice = good;
    // Index q1 + 1 is line q1 + 2, the marked dupe. Dropping its mark leaves S51XY logged twice,
    // and the warning points back to line q1.
    twice[q1 + 1].replace(";D", ";");
    QStringList shortCount = good;
    // Index q1 is line q1 + 1, the second QSO. Two QSO lines remain while the section header still
    // says 3, so the finding sits on that header, line q1 - 1.
    shortCount.removeAt(q1);
    const struct {
        const char* name;
        QStringList lines;
        int line;
        Severity severity;
        QString text;
    } cases[] = {
        {"misspelt key", changed(14, "Radr1=Street 2"), 14, Severity::Error,
         "misspelt key 'Radr1=' (should be 'RAdr1=')"},
        {"misspelt first line", changed(1, "[REGITEST;1]"), 1, Severity::Error,
         "(should be '[REG1TEST;1]')"},
        {"lower-case o", changed(21, "Mope1=S59ABC"), 21, Severity::Error, "(should be 'MOpe1=')"},
        {"misspelt band key, value checked", changed(10, "Pband=7 MHz"), 10, Severity::Error,
         "PBand= '7 MHz' is not a band"},
        {"unknown key", changed(6, "Hello world"), 6, Severity::Error, "unknown header line"},
        {"band missing", removed, 37, Severity::Error, "'PBand=' missing"},
        {"out of order", swapped, 3, Severity::Warning, "'TName=' out of order"},
        {"unknown band", changed(10, "PBand=7 MHz"), 10, Severity::Error, "is not a band"},
        {"empty locator", changed(5, "PWWLo="), 5, Severity::Error, "PWWLo= is empty"},
        {"bad locator", changed(5, "PWWLo=JN76T"), 5, Severity::Error, "is not a locator"},
        {"empty call", changed(4, "PCall="), 4, Severity::Error, "PCall= is empty"},
        {"bad call", changed(4, "PCall=S5 9ABC"), 4, Severity::Error, "is not a callsign"},
        {"bad TDate", changed(3, "TDate=2026-05-02"), 3, Severity::Error, "YYYYMMDD;YYYYMMDD"},
        {"date outside", qsoWith(0, "260501"), q1, Severity::Error, "lies outside TDate="},
        {"bad date", qsoWith(0, "261302"), q1, Severity::Error, "is not a date as YYMMDD"},
        {"bad time", qsoWith(1, "1460"), q1, Severity::Error, "is not a time as HHMM"},
        {"bad mode", qsoWith(3, "x"), q1, Severity::Error, "mode code 'x' is not a number"},
        {"mode outside", qsoWith(3, "12"), q1, Severity::Warning, "is not one of 0 to 9"},
        {"bad number", qsoWith(5, "1a"), q1, Severity::Error, "sent QSO number '1a'"},
        {"bad received number", qsoWith(7, "-"), q1, Severity::Error, "received QSO number"},
        {"bad locator of a QSO", qsoWith(9, "JN86A"), q1, Severity::Error, "is not a locator"},
        {"field count", changed(q1, good[q1 - 1] + ";X"), q1, Severity::Error,
         "16 fields instead of 15"},
        {"record count", shortCount, q1 - 1, Severity::Error,
         "the record count 3 disagrees with the 2 QSO lines"},
        {"logged twice", twice, q1 + 2, Severity::Warning,
         "S51XY logged twice without the duplicate mark (first at line " + QByteArray::number(q1) +
             ")"},
        {"CQSOs", changed(28, "CQSOs=4;1"), 28, Severity::Warning, "disagrees with the count"},
        {"CQSOP", changed(29, "CQSOP=1"), 29, Severity::Warning, "disagrees with the points sum"},
        {"CToSc", changed(36, "CToSc=5"), 36, Severity::Warning, "disagrees with the score"},
        {"CODXC", changed(37, "CODXC=9A1A;JN75XS;5"), 37, Severity::Warning,
         "disagrees with the longest QSO"},
        {"two faults at once (first)", twoFaults, 14, Severity::Error, "misspelt key"},
        {"two faults at once (second)", twoFaults, q1, Severity::Error, "'JN86A' is not a locator"},
    };
    for (const auto& c : cases) {
        const auto findings = EdiCheck::Check(join(c.lines), "f.edi");
        EXPECT_TRUE(has(findings, c.line, c.severity, c.text))
            << c.name << " wants line " << c.line << ":\n"
            << list(findings);
        // Findings must be ordered by line; since only a < b is compared, findings on the same
        // line may sit side by side in any order.
        EXPECT_TRUE(std::is_sorted(findings.begin(), findings.end(),
                                   [](const auto& a, const auto& b) { return a.line < b.line; }));
    }
}

TEST(EdiCheck, KeySuggestions) {
    const struct {
        const char* key;
        const char* suggested;
    } cases[] = {{"Radr1=", "RAdr1="}, {"CsExcs=", "CExcs="},      {"[REGITEST;1]", "[REG1TEST;1]"},
                 {"PWWLO=", "PWWLo="}, {"[remarks]", "[Remarks]"}, {"Hello=", ""},
                 {"TName=", "TName="}};
    // A near miss returns the correct key and a correct key returns itself. A key close to none,
    // such as "Hello=", returns an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(EdiCheck::SuggestedKey(c.key).toStdString(), c.suggested) << c.key;
}

// Real logs: every log our import refuses has an error at the line the import names.
TEST(EdiCheck, RealLogsRefusedByTheImportHaveTheirError) {
    // The folder comes from the OSTRELOG_SHARED_TESTDATA macro; if it is absent, the test is
    // skipped rather than failed.
    const QString root = QStringLiteral(OSTRELOG_SHARED_TESTDATA) + "/edi";
    if (!QFileInfo::exists(root)) GTEST_SKIP() << "no shared test data";
    int refused = 0, files = 0;
    QDirIterator it(root, {"*.edi", "*.EDI"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = QFileInfo(file).fileName();
        const QByteArray bytes = readAll(file);
        const auto findings = EdiCheck::Check(bytes, name);
        ++files;
        // The importer gets an empty header and names the line that stopped it. Findings for logs
        // it accepts are not checked.
        const auto read = EdiReader::Read(bytes, name, ContestHeader());
        if (read.ok) continue;
        ++refused;
        const bool named = std::any_of(findings.begin(), findings.end(), [&](const auto& f) {
            return f.severity == EdiCheck::Severity::Error && f.line == read.line;
        });
        EXPECT_TRUE(named) << name.toStdString() << ": " << read.message.toStdString();
    }
    // The data must contain at least one refused log, or the loop above would check nothing.
    EXPECT_GT(refused, 0);
    std::cout << files << " logs checked, " << refused << " refused by the import\n";
}

TEST_F(EdiCheckContest, ToolPrintsFindingsAndSummary) {
    const QStringList good = exported();
    const QString ours = dir.filePath("ours.edi");
    const QString bad = dir.filePath("bad.edi");
    QStringList l = good;
    l[13] = "Radr1=Street 2";
    l[27] = "CQSOs=9;1";
    writeAll(bad, join(l));
    // The export has three QSO lines, the dupe included, so CQSOs=9 disagrees with 3. Each finding
    // prints as line, severity and text separated by tabs, followed by the summary line; the clean
    // file exits with 0 and the faulty one with 1.
    const struct {
        QString file;
        int exitCode;
        QStringList lines;
    } cases[] = {
        {ours, 0, {"errors=0 warnings=0"}},
        {bad,
         1,
         {"14\terror\tmisspelt key 'Radr1=' (should be 'RAdr1=')",
          "28\twarning\t'CQSOs=9;1' disagrees with the count of the QSO lines: 3",
          "errors=1 warnings=1"}},
    };
    for (const auto& c : cases) {
        const ToolResult r = runTool({"edi-check", c.file});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.lines(), c.lines) << r.out.toStdString();
    }
    // A missing file also exits with 1, and a run without a file argument exits with 2.
    EXPECT_EQ(runTool({"edi-check", dir.filePath("none.edi")}).exitCode, 1);
    EXPECT_EQ(runTool({"edi-check"}).exitCode, 2);
}
