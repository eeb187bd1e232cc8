/*
 * Tests the ADIF export and import of a contest log. It covers field and frequency formatting, the
 * lines exportBand writes for each QSO, how AdifReader parses files from this and other programs,
 * and how recordsToQsos chooses a band or refuses a record. It also checks that importFile numbers
 * and stores QSOs, or stores none when any record is refused. AdifContest fills a test contest,
 * and total() counts the stored rows so a refused import can be shown to add nothing. One test
 * runs the export through an npm ADIF parser under node.
 */
#include "interchange/Adif.h"
#include "EdiTestSupport.h"
#include "common/TestSupport.h"
#include "interchange/AdifReader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Latin-1 maps each byte to one character. The final CRLF leaves an empty last entry, which is
// dropped, so "a\r\nb\r\n" gives "a" and "b".
QStringList adifLines(const QByteArray& bytes) {
    QStringList lines = QString::fromLatin1(bytes).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// total() opens a fresh cursor with no band range, so it counts QSOs of every band. A refused
// import is shown by total() staying at what the test stored.
class AdifContest : public EdiContest {
  protected:
    // Three QSOs on 2 m, one on 70 cm.
    void addLog() {
        QsoRecord a = qso(1, "S51XY", "JN86AH", "CW");
        a.Freq = "144300.25";
        a.Received_RST = "579";
        a.Sent_RST = "599";
        QsoRecord b = qso(2, "OE3ABC/P", "", "SSB");
        b.Freq = "144000";
        QsoRecord c = qso(3, "9A1A", "JN75XS", "S/C");
        c.Freq = "";
        c.Received_QSO_number = 1234;
        QsoRecord d = qso(1, "DL1XX", "JO62QM");
        d.Band = "432 MHz";
        d.Freq = "432200";
        for (const QsoRecord& r : {a, b, c, d})
            add(r);
    }
    QString write(const QString& name, const QByteArray& text) {
        const QString p = dir.filePath(name);
        writeAll(p, text);
        return p;
    }
    int total() {
        LogCursor all;
        all.setTable(contest.folder(), contest.tableName());
        all.open();
        return all.recordCount();
    }
};

} // namespace

// Slovenian uses a comma as the decimal mark, so setting it as the default shows that the output
// keeps a point. kHz are divided by 1000 with trailing zeros dropped and spaces trimmed: 50 gives
// 0.05, 144300.000 gives 144.3. A comma is read as a point. Blank, negative, non-numeric or
// two-point values give an empty string.
TEST(AdifFields, FrequencyInMegahertzWithPointWhateverTheLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Slovenian));
    const struct {
        const char* kHz;
        const char* mhz;
    } cases[] = {
        {"144300", "144.3"},
        {"144000", "144"},
        {"0", "0"},
        {"144300.25", "144.30025"},
        {"144300,25", "144.30025"},
        {"50", "0.05"},
        {"10368200", "10368.2"},
        {"248000000", "248000"},
        {"144300.000", "144.3"},
        {" 432200 ", "432.2"},
        {"", ""},
        {"abc", ""},
        {"-144300", ""},
        {"144.300.1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Adif::frequencyMHz(c.kHz).toStdString(), c.mhz) << c.kHz;
    // A field is the tag as given, its value's length, and the value; an empty value gives length
    // 0 and nothing after the '>'.
    EXPECT_EQ(Adif::field("GRIDSQUARE", ""), "<GRIDSQUARE:0>");
    EXPECT_EQ(Adif::field("Call", "S51XY"), "<Call:5>S51XY");
    // EXPECT_EQ does not return on failure, so the old locale is restored even when a check above
    // fails.
    QLocale::setDefault(before);
}

// Three header lines plus four lines for each of the three 2 m QSOs, 15 in all. The four lines
// hold call, date, time, frequency and mode; then reports and serial numbers; then locator,
// distance and contest name; then <eor>.
TEST_F(AdifContest, ExportWritesFourLinesPerQsoOfTheBand) {
    addLog();
    const QString file = dir.filePath("out.adi");
    const auto r = Adif::exportBand(contest, "144 MHz", file);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.qsoCount, 3);
    const QByteArray bytes = readAll(file);
    EXPECT_TRUE(bytes.contains("\r\n<eor>\r\n"));
    const QStringList l = adifLines(bytes);
    ASSERT_EQ(l.size(), 3 + 3 * 4);
    // The header opens with free text and not a tag, since a leading '<' is read as a file without
    // a header.
    EXPECT_FALSE(l[0].startsWith('<'));
    EXPECT_TRUE(l[0].startsWith("Ostrelog ")) << l[0].toStdString();
    EXPECT_EQ(l[1], "<adif_ver:4>1.00");
    EXPECT_EQ(l[2], "<eoh>");
    EXPECT_EQ(l[3], "<Call:5>S51XY<QSO_DATE:8>20260502<TIME_ON:4>1401<FREQ:9>144.30025"
                    "<MODE:2>CW");
    EXPECT_EQ(l[4], "<RST_SENT:3>599<STX:1>1<RST_RCVD:3>579<SRX:2>11");
    // The distance comes from the same Distance call, from JN76TO to the QSO's locator, and the
    // QRB length is the length of that number, so the line does not depend on its exact value.
    EXPECT_EQ(l[5], "<GRIDSQUARE:6>JN86AH<QRB:" +
                        QString::number(QString::number(Distance("JN76TO", "JN86AH")).size()) +
                        ">" + QString::number(Distance("JN76TO", "JN86AH")) +
                        "<CONTEST_ID:12>Test Contest");
    EXPECT_EQ(l[6], "<eor>");
    // No locator: an empty field of length 0; a whole MHz without a decimal mark.
    EXPECT_EQ(l[7], "<Call:8>OE3ABC/P<QSO_DATE:8>20260502<TIME_ON:4>1402<FREQ:3>144<MODE:3>SSB");
    EXPECT_TRUE(l[9].startsWith("<GRIDSQUARE:0><QRB:"));
    // No frequency stored (an EDI import): an empty FREQ and the band instead of a file half
    // written.
    EXPECT_EQ(l[11],
              "<Call:4>9A1A<QSO_DATE:8>20260502<TIME_ON:4>1403<FREQ:0><MODE:3>S/C<BAND:2>2m");
    // The received number 1234 gives SRX a length of 4.
    EXPECT_EQ(l[12], "<RST_SENT:2>59<STX:1>3<RST_RCVD:2>57<SRX:4>1234");
}

// A band with no QSOs still gets the three header lines and no record.
TEST_F(AdifContest, EmptyBandWritesTheHeaderOnly) {
    addLog();
    const QString file = dir.filePath("empty.adi");
    ASSERT_TRUE(Adif::exportBand(contest, "10 GHz", file).ok);
    EXPECT_EQ(adifLines(readAll(file)).size(), 3);
}

// Tags match in any letter case and stored calls and modes are upper-cased: "s52aa" and "cw" come
// back as S52AA and CW. Enabling bands 3 and 4 lets the 70 cm and 23 cm records land. Three of the
// four records are stored, since the third has no call.
TEST_F(AdifContest, ImportTakesSevenTagsAcrossLinesInAnyCase) {
    contest.header.bands[3].Band = true; // 432 MHz
    contest.header.bands[4].Band = true; // 1,3 GHz
    add(qso(1, "S51AA", "JN76AA"));
    add(qso(2, "S51AB", "JN76AB"));
    // A record over three lines closed by a lower-case <eor>; a lower-case tag and value;
    // tags ending in MODE before MODE; a record without a call whose values carry over.
    const QString file = write("in.adi", "Written by hand\r\n"
                                         "<ADIF_VER:5>3.1.4 <PROGRAMID:4>TEST\r\n"
                                         "<EOH>\r\n"
                                         "<call:5>s52aa <qso_date:8>20260502\r\n"
                                         "<time_on:6>143012 <band:2>2m\r\n"
                                         "<mode:2>cw <rst_sent:3>599 <rst_rcvd:3>579\r\n"
                                         "<eor>\r\n"
                                         "<PROP_MODE:2>TR<SUBMODE:3>USB<MODE:3>SSB<CALL:6>9A2BCD"
                                         "<QSO_DATE:8>20260503<TIME_ON:4>0905<BAND:4>70CM<EOR>\n"
                                         "<BAND:4>23CM<MODE:2>FM<EOR>\n"
                                         "<CALL:5>DL1AA<QSO_DATE:8>20260503<TIME_ON:4>1000"
                                         "<FREQ:8>1296.200<EOR>\n");
    const auto r = Adif::importFile(contest, file);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.qsoCount, 3);
    EXPECT_EQ(Adif::importStatusText(r.qsoCount), "Imported 3 QSO's");

    const auto two = band("144 MHz");
    ASSERT_EQ(two.size(), 3u);
    // The two QSOs stored beforehand come first; the imported 2 m record follows them.
    const QsoRecord& a = two[2];
    EXPECT_EQ(a.Call, "S52AA");
    EXPECT_EQ(a.BaseCall, "S52AA");
    EXPECT_EQ(a.Date, QDate(2026, 5, 2));
    // TIME_ON 143012 keeps only hours and minutes: 14:30.
    EXPECT_EQ(a.Time, QTime(14, 30));
    EXPECT_EQ(a.Mode, "CW");
    EXPECT_EQ(a.Sent_RST, "599");
    EXPECT_EQ(a.Received_RST, "579");
    // The serial number goes on from the band's count.
    EXPECT_EQ(a.Sent_QSO_number, 3);
    // The import reads only its tags: no locator, distance or received number.
    EXPECT_TRUE(a.Received_WWL.isEmpty());
    EXPECT_EQ(a.QSO_distance, 0);

    const auto seventy = band("432 MHz");
    ASSERT_EQ(seventy.size(), 1u);
    EXPECT_EQ(seventy[0].Call, "9A2BCD");
    EXPECT_EQ(seventy[0].Mode, "SSB");
    EXPECT_EQ(seventy[0].Sent_QSO_number, 1);
    // The record without a call is skipped; its BAND and MODE carry over into the next.
    const auto micro = band("1,3 GHz");
    ASSERT_EQ(micro.size(), 1u);
    EXPECT_EQ(micro[0].Call, "DL1AA");
    EXPECT_EQ(micro[0].Mode, "FM");
}

// A BAND that names a band wins over FREQ, so 2M with 432.200 stays 144 MHz. A BAND the log cannot
// place, such as 160M, falls back to FREQ. Metre, centimetre and millimetre names are accepted, as
// are the log's own names such as "144 MHz".
TEST_F(AdifContest, BandComesFromFrequencyWhenMissingOrUnknown) {
    const struct {
        const char* tags;
        const char* band;
    } cases[] = {
        {"<FREQ:7>144.300", "144 MHz"},
        {"<BAND:2>2M<FREQ:7>432.200", "144 MHz"},
        {"<BAND:4>160M<FREQ:8>1296.200", "1,3 GHz"},
        {"<BAND:3>6mm", "47 GHz"},
        {"<BAND:6>1.25cm", "24 GHz"},
        {"<BAND:7>144 MHz", "144 MHz"},
        {"<BAND:4>23cm", "1,3 GHz"},
    };
    for (const auto& c : cases) {
        QByteArray text = "<EOH><CALL:4>S5AA<QSO_DATE:8>20260502<TIME_ON:4>1200";
        text += c.tags;
        text += "<EOR>";
        // Parsing and conversion are called on their own here, not through importFile; the lambda
        // answers 0 for any string it is given.
        const auto read = AdifReader::Read(text, "x.adi");
        ASSERT_TRUE(read.ok) << c.tags;
        Adif::ImportResult error;
        const auto qsos = Adif::recordsToQsos(
            read.records, "x.adi", [](const QString&) { return 0; }, &error);
        ASSERT_TRUE(qsos) << c.tags << " " << error.message.toStdString();
        EXPECT_EQ((*qsos)[0].Band.toStdString(), c.band) << c.tags;
    }
}

TEST_F(AdifContest, FaultyRecordsAddNothingAndNameTheirLine) {
    add(qso(1, "S51AA", "JN76AA"));
    const QByteArray good = "<CALL:4>S5AA<QSO_DATE:8>20260502<TIME_ON:4>1200<BAND:2>2M<EOR>\r\n";
    const struct {
        const char* record;
        const char* error;
    } cases[] = {
        {"<CALL:4>S5AB<QSO_DATE:8>20260502<TIME_ON:4>1200\r\n<BAND:5>1.25M<EOR>",
         "line 5: BAND '1.25M' is not a band of the log"},
        {"<CALL:4>S5AB<QSO_DATE:8>20260502<TIME_ON:4>1200<FREQ:5>7.050<EOR>",
         "line 5: FREQ '7.050' is not on a band of the log"},
        {"<CALL:4>S5AB<QSO_DATE:8>20260502<TIME_ON:4>1200<EOR>",
         "line 5: the QSO has neither BAND nor FREQ"},
        {"<CALL:4>S5AB<QSO_DATE:8>20261302<TIME_ON:4>1200<BAND:2>2M<EOR>",
         "line 5: '20261302' is not a valid QSO_DATE"},
        {"<CALL:4>S5AB<QSO_DATE:8>20260502<TIME_ON:4>12:0<BAND:2>2M<EOR>",
         "line 5: '12:0' is not a valid TIME_ON"},
    };
    for (const auto& c : cases) {
        const QString file = write("bad.adi", "head\r\n<EOH>\r\n" + good + good + c.record);
        const auto r = Adif::importFile(contest, file);
        EXPECT_FALSE(r.ok) << c.record;
        EXPECT_EQ(r.line, 5) << c.record;
        EXPECT_EQ(r.message.toStdString(), std::string("Error: ADIF file bad.adi, ") + c.error);
        EXPECT_EQ(total(), 1) << c.record;
    }
}

TEST_F(AdifContest, BadFilesGiveAClearMessageAndAddNothing) {
    add(qso(1, "S51AA", "JN76AA"));
    QByteArray garbage;
    // Each byte is (i * 7919 + 13) mod 256, with '<' replaced by 0, so no tag can start and the
    // reader never finds <EOH>.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919 + 13) % 256 == '<' ? 0 : (i * 7919 + 13) % 256);
    // 50 MB: a header and one record whose value claims to run to the end and past it.
    QByteArray big =
        "big\r\n<EOH>\r\n<CALL:4>S5AA<QSO_DATE:8>20260502<TIME_ON:4>1200<BAND:2>2M<EOR>\r\n";
    // The COMMENT claims 60000000 characters while only 52428800 bytes, 50 MB, follow it, so its
    // value runs past the end.
    big += "<COMMENT:60000000>";
    big += QByteArray(50 * 1024 * 1024, 'x');
    const struct {
        const char* name;
        QByteArray text;
        const char* message;
    } cases[] = {
        {"no EOH", "text\r\n<CALL:4>S5AA<EOR>\r\n", "line 3: no <EOH> closes the header"},
        {"length not a number", "<EOH>\r\n<CALL:4x>S5AA<EOR>",
         "line 2: '4x' is not a valid length of the tag <CALL>"},
        {"length past the end", "<EOH>\r\n<CALL:4>S5AA<QSO_DATE:80>2026<EOR>\r\n",
         "line 2: the value of the tag <QSO_DATE> (80 characters) runs past the end of the file"},
        {"unclosed tag", "<EOH>\r\n<CALL:4", "line 2: the tag <CALL: is not closed by '>'"},
        {"lines ended by CR alone", "x\r<EOH>\r\r<CALL:y>", "line 4: 'y' is not a valid length"},
        {"binary garbage", garbage, "no <EOH> closes the header"},
        {"50 MB", big, "line 4: the value of the tag <COMMENT> (60000000 characters) runs past"},
    };
    for (const auto& c : cases) {
        const QString file = write("bad.adi", c.text);
        const auto r = Adif::importFile(contest, file);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.message.contains(c.message)) << c.name << ": " << r.message.toStdString();
        // Every refusal names the file and a line, including the garbage case, whose expected text
        // leaves the line out.
        EXPECT_TRUE(r.message.startsWith("Error: ADIF file bad.adi, line ")) << c.name;
        EXPECT_EQ(total(), 1) << c.name;
    }
}

// Files as other programs write them, after the examples of the ADIF documentation: a header
// of several fields, data types, a file without a header, values holding "<" and line breaks,
// fields in any order, a last record without <EOR>.
TEST_F(AdifContest, FilesOfOtherProgramsImport) {
    // AdifReader::Read and recordsToQsos are checked on their own here. The cases cover a data
    // type after the length (:N, :d), text after <EOR>, values holding "<" or a line break that
    // are read by their length, and a last record ended by the end of the file.
    const struct {
        const char* name;
        const char* text;
        int qsos;
        const char* firstCall;
        const char* firstBand;
    } cases[] = {
        {"header of several fields",
         "ADIF Export from a general logbook\n"
         "Generated on 2026-05-04 at 10:00Z\n"
         "<adif_ver:5>3.1.4\n<programid:7>MonoLog\n<programversion:5>1.2.3\n"
         "<USERDEF1:8:N>EPC\n<EOH>\n\n"
         "<qso_date:8:d>20260502\n<time_on:6>140100\n<call:6>OK1KHL\n<band:2>2m\n"
         "<mode:3>SSB\n<rst_sent:2>59\n<rst_rcvd:2>59\n<gridsquare:6>JO70FD\n"
         "<freq:10>144.300000\n<eor>\n\n"
         "<qso_date:8:d>20260502\n<time_on:4>1405\n<call:5>OM3KJ\n<band:4>70cm\n"
         "<mode:2>CW\n<eor>\n",
         2, "OK1KHL", "144 MHz"},
        {"no header",
         "<CALL:5>HA5KX <QSO_DATE:8>20260502 <TIME_ON:4>1500 <BAND:2>2M <MODE:2>FM <EOR>\r\n", 1,
         "HA5KX", "144 MHz"},
        {"values with < and line breaks",
         "x<EOH>\r\n<COMMENT:21>nice <signal>\r\n<EOR> ok<CALL:4>I3AA<QSO_DATE:8>20260502"
         "<TIME_ON:4>1600<BAND:2>2M<NOTES:9>two\r\nlines<EOR>",
         1, "I3AA", "144 MHz"},
        // Some loggers start the file with header fields although a "<" means no header.
        {"header starting with <",
         "<ADIF_VER:5>3.1.0\r\n<PROGRAMID:7>MonoLog\r\n<EOH>\r\n<CALL:5>LZ1AA<QSO_DATE:8>20260502"
         "<TIME_ON:6>150000<TIME_OFF:6>150100<BAND:2>2M<MODE:3>SSB<EOR>\r\n",
         1, "LZ1AA", "144 MHz"},
        {"last record without EOR",
         "x<eoh><call:4>YU1A<qso_date:8>20260502<time_on:4>1700<freq:7>432.200", 1, "YU1A",
         "432 MHz"},
    };
    for (const auto& c : cases) {
        const auto read = AdifReader::Read(c.text, "other.adi");
        ASSERT_TRUE(read.ok) << c.name << ": " << read.message.toStdString();
        ASSERT_EQ(int(read.records.size()), c.qsos) << c.name;
        Adif::ImportResult error;
        const auto qsos = Adif::recordsToQsos(
            read.records, "other.adi", [](const QString&) { return 0; }, &error);
        ASSERT_TRUE(qsos) << c.name << ": " << error.message.toStdString();
        EXPECT_EQ((*qsos)[0].Call.toStdString(), c.firstCall) << c.name;
        EXPECT_EQ((*qsos)[0].Band.toStdString(), c.firstBand) << c.name;
    }
}

// A 2 m export imported into a fresh contest with band 2 enabled gives back call, date, time, mode
// and sent report. Calls are compared upper-cased, as the import stores them.
TEST_F(AdifContest, ExportThenImportKeepsTheSevenTagsOnly) {
    addLog();
    const QString file = dir.filePath("round.adi");
    ASSERT_TRUE(Adif::exportBand(contest, "144 MHz", file).ok);
    ContestFile other;
    const QString path = dir.filePath("other.vhf");
    ASSERT_TRUE(other.create(path));
    ASSERT_TRUE(other.open(path));
    other.header.bands[2].Band = true;
    const auto r = Adif::importFile(other, file);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    LogCursor c;
    c.setTable(other.folder(), other.tableName());
    c.open();
    ContestFile::setBandRange(c, "144 MHz");
    const auto back = c.rows();
    const auto sent = band("144 MHz");
    ASSERT_EQ(back.size(), sent.size());
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].Call, sent[i].Call.toUpper());
        EXPECT_EQ(back[i].Date, sent[i].Date);
        EXPECT_EQ(back[i].Time, sent[i].Time);
        EXPECT_EQ(back[i].Mode, sent[i].Mode);
        EXPECT_EQ(back[i].Sent_RST, sent[i].Sent_RST);
        // Locator, received number, frequency and distance are not read back.
        EXPECT_TRUE(back[i].Received_WWL.isEmpty());
        EXPECT_EQ(back[i].Received_QSO_number, 0);
        EXPECT_TRUE(back[i].Freq.isEmpty());
        EXPECT_EQ(back[i].QSO_distance, 0);
    }
}

TEST(AdifReader, FixtureFilesRead) {
    const struct {
        const char* file;
        QStringList calls;
        // The file line on which each fixture's first record starts.
        int line; // of the first record
    } cases[] = {{"adif/ours.adi", {"S51XY"}, 4}, {"adif/other.adi", {"OK1KHL", "I3AA"}, 3}};
    for (const auto& c : cases) {
        const auto r = AdifReader::Read(readAll(fixture(c.file)), c.file);
        ASSERT_TRUE(r.ok) << c.file << ": " << r.message.toStdString();
        QStringList calls;
        for (const auto& rec : r.records)
            calls << rec.value(AdifReader::Call);
        EXPECT_EQ(calls, c.calls) << c.file;
        EXPECT_EQ(r.records[0].line, c.line) << c.file;
    }
}

// A real ADIF reader (the npm package adif-parser-ts) reads what we write.
TEST_F(AdifContest, ExportIsReadByAnotherAdifReader) {
    // node and npm are looked up on the PATH.
    const QString node = QStandardPaths::findExecutable("node");
    const QString npm = QStandardPaths::findExecutable("npm");
    if (node.isEmpty() || npm.isEmpty())
        GTEST_SKIP() << "node or npm missing: run scripts/install-deps";
    const QString prefix = QStringLiteral(OSTRELOG_NPM_PREFIX);
    const QString module = prefix + "/node_modules/adif-parser-ts";
    // adif-parser-ts is installed into the prefix only when its package.json is missing, with up
    // to 240 seconds allowed; the test is skipped if it is still missing afterwards.
    if (!QFileInfo::exists(module + "/package.json")) {
        QDir().mkpath(prefix);
        QProcess install;
        install.start(npm,
                      {"install", "--prefix", prefix, "--no-audit", "--no-fund", "adif-parser-ts"});
        install.waitForFinished(240000);
        if (!QFileInfo::exists(module + "/package.json"))
            GTEST_SKIP() << "npm could not install adif-parser-ts: "
                         << install.readAllStandardError().right(300).toStdString();
    }
    addLog();
    // A fourth 2 m QSO joins the three from addLog, with frequency 144290.
    QsoRecord e = qso(4, "S59DEM", "JN65UM");
    e.Freq = "144290";
    add(e);
    const QString file = dir.filePath("npm.adi");
    ASSERT_TRUE(Adif::exportBand(contest, "144 MHz", file).ok);
    QProcess p;
    p.setWorkingDirectory(prefix);
    // The script reads the file as Latin-1, parses it and writes the parsed header and records as
    // JSON to stdout; the file path arrives as process.argv[1].
    p.start(node, {"-e",
                   "const {AdifParser}=require('adif-parser-ts');"
                   "const fs=require('fs');"
                   "process.stdout.write(JSON.stringify(AdifParser.parseAdi("
                   "fs.readFileSync(process.argv[1],'latin1'))))",
                   file});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(doc["header"].toObject()["adif_ver"].toString(), "1.00");
    const QJsonArray records = doc["records"].toArray();
    const auto qsos = band("144 MHz");
    ASSERT_EQ(records.size(), qsizetype(qsos.size()));
    // Each exported column must come back from the other reader as this program wrote it, record
    // by record in band order.
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QJsonObject rec = records[i].toObject();
        const QsoRecord& q = qsos[size_t(i)];
        EXPECT_EQ(rec["call"].toString(), q.Call);
        EXPECT_EQ(rec["qso_date"].toString(), q.Date.toString("yyyyMMdd"));
        EXPECT_EQ(rec["time_on"].toString(), q.Time.toString("hhmm"));
        EXPECT_EQ(rec["freq"].toString(), Adif::frequencyMHz(q.Freq));
        EXPECT_EQ(rec["mode"].toString(), q.Mode);
        EXPECT_EQ(rec["rst_sent"].toString(), q.Sent_RST);
        EXPECT_EQ(rec["rst_rcvd"].toString(), q.Received_RST);
        EXPECT_EQ(rec["stx"].toString(), QString::number(q.Sent_QSO_number));
        EXPECT_EQ(rec["srx"].toString(), QString::number(q.Received_QSO_number));
        EXPECT_EQ(rec["gridsquare"].toString(), q.Received_WWL);
        EXPECT_EQ(rec["qrb"].toString(), QString::number(q.QSO_distance));
        EXPECT_EQ(rec["contest_id"].toString(), "Test Contest");
    }
    // The first record's fractional frequency keeps all five decimals through the other reader.
    EXPECT_EQ(records[0].toObject()["freq"].toString(), "144.30025");
}

// Each band's numbers go on from its highest stored one, one by one through the file, and a
// portable call keeps its base call for the dupe check.
TEST_F(AdifContest, ImportNumbersGoOnFromTheBandsHighestAndKeepBaseCalls) {
    // With 1 and 3 stored, the imports get 4 and 5: the highest stored number plus one, not the
    // count plus one, which would be 3.
    add(qso(1, "S51AA", "JN76AA"));
    add(qso(3, "S51AC", "JN76AC")); // 2 was deleted
    const QString file = write("two.adi", "<EOH>\r\n"
                                          "<CALL:8>OE3ABC/P<QSO_DATE:8>20260502<TIME_ON:4>1500"
                                          "<BAND:2>2M<EOR>\r\n"
                                          "<CALL:6>9A2BCD<QSO_DATE:8>20260502<TIME_ON:4>1501"
                                          "<BAND:2>2M<EOR>\r\n");
    const auto r = Adif::importFile(contest, file);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const auto rows = band("144 MHz");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].Call, "OE3ABC/P");
    // The /P suffix is left out of the base call.
    EXPECT_EQ(rows[2].BaseCall, "OE3ABC");
    EXPECT_EQ(rows[2].Sent_QSO_number, 4);
    EXPECT_EQ(rows[3].Call, "9A2BCD");
    EXPECT_EQ(rows[3].BaseCall, "9A2BCD");
    EXPECT_EQ(rows[3].Sent_QSO_number, 5);
}

// Records the log could not show or hold refuse the whole file, naming the line.
TEST_F(AdifContest, RecordsOutsideTheContestOrTooLongRefuseTheFile) {
    add(qso(1, "S51AA", "JN76AA"));
    const QByteArray good = "<CALL:4>S5AA<QSO_DATE:8>20260502<TIME_ON:4>1200<BAND:2>2M<EOR>\r\n";
    const QByteArray date = "<QSO_DATE:8>20260502<TIME_ON:4>1200";
    const QByteArray huge(10 * 1024 * 1024, 'W');
    const struct {
        const char* name;
        QByteArray record;
        const char* error;
    } cases[] = {
        {"band of another contest", "<CALL:4>S5AB" + date + "\r\n<BAND:4>23CM<EOR>",
         "line 5: 1,3 GHz is not a band of this contest"},
        {"frequency of another contest", "<CALL:4>S5AB" + date + "<FREQ:7>432.200<EOR>",
         "line 4: 432 MHz is not a band of this contest"},
        {"call longer than its column", "<CALL:15>S5ABCDEFGHIJKLM" + date + "<BAND:2>2M<EOR>",
         "line 4: CALL 'S5ABCDEFGHIJKLM' is longer than the 14 characters the log holds"},
        {"mode longer than its column",
         "<CALL:4>S5AB" + date + "<BAND:2>2M\r\n<MODE:7>OLIVIA8<EOR>",
         "line 5: MODE 'OLIVIA8' is longer than the 6 characters the log holds"},
        {"ten megabytes of call", date + "<BAND:2>2M<CALL:10485760>" + huge + "<EOR>",
         "line 4: the value of the tag <CALL> (10485760 characters) is longer than the log holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write("bad.adi", "head\r\n<EOH>\r\n" + good + c.record);
        const auto r = Adif::importFile(contest, file);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message.toStdString(), std::string("Error: ADIF file bad.adi, ") + c.error);
        // The good record before the faulty one is not stored either.
        EXPECT_EQ(total(), 1);
    }
}

// A file that holds no QSO record says so and changes nothing.
TEST_F(AdifContest, FileWithoutAQsoRecordIsRefused) {
    // None of the three files yields a record with a call, so each gets the same refusal and the
    // log keeps its one QSO.
    add(qso(1, "S51AA", "JN76AA"));
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"a megabyte of <", QByteArray(1024 * 1024, '<')},
        {"header only", "Written by hand\r\n<ADIF_VER:5>3.1.4<EOH>\r\n"},
        {"records without a call", "<EOH><QSO_DATE:8>20260502<BAND:2>2M<EOR>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Adif::importFile(contest, write("none.adi", c.text));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "Error: ADIF file none.adi holds no QSO record: nothing imported");
        EXPECT_EQ(total(), 1);
    }
}
