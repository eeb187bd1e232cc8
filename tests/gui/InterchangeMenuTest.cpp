/*
 * Drives the main window's import and export commands by name against a fresh contest file in a
 * temporary home folder, with the platform's prompter, file chooser and clock replaced by
 * recording, scripted and manual ones. Each test queues the path the file chooser will hand back,
 * triggers an action, then reads the written file, the status label, the prompter's messages or
 * the modal check form. SetUp installs the platform services before the window exists, because
 * firstShow reads the home folder and opens the contest named in Ostrelog.ini. TearDown destroys
 * the window before it unhooks those services.
 */
#include "app/gui/OstrelogUnit.h"
#include "common/TestSupport.h"
#include "core/Locator.h"
#include "interchange/gui/EdiCheckUnit.h"
#include "library/SearchFixture.h"
#include "library/gui/PartialSearchUnit.h"
#include "log/gui/LogUnit.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The written files end lines with CRLF, so a file ending in one splits into an extra empty
// element; dropping it makes "a\r\nb\r\n" give two lines, not three.
QStringList fileLines(const QString& path) {
    QStringList l = QString::fromLatin1(readAll(path)).split("\r\n");
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

struct InterchangeMenuTest : ::testing::Test {
    QTemporaryDir home;
    RecordingPrompter prompter;
    ScriptedFileChooser files;
    // The fixed clock stands on the contest's first day, 02.05.2026, so nothing depends on the
    // machine's time.
    ManualClock clock{QDateTime(QDate(2026, 5, 2), QTime(14, 7), Qt::UTC)};
    QString path;
    std::unique_ptr<T_Ostrelog> w;

    // Writes a contest with only 144 MHz enabled and records it as LastOpened, so firstShow opens
    // it by itself; the two assertions confirm the window is on that band before any test starts.
    void SetUp() override {
        Platform::setHomeFolder(home.path());
        Platform::setPrompter(&prompter);
        Platform::setFiles(&files);
        Platform::setClock(&clock);
        path = home.filePath("c.vhf");
        ContestFile c;
        ASSERT_TRUE(c.create(path));
        ASSERT_TRUE(c.open(path));
        ContestHeader& h = c.header;
        h.TName = "Test";
        h.TDateStart = "02.05.2026";
        h.TDateEnd = "03.05.2026";
        h.PCall = "Q9ABC";
        h.PWWL = "JN75DS";
        h.bands[2].Band = true; // 144 MHz
        c.activeBand = 0;
        c.writeDescriptor();
        c.close();
        IniFile(home.filePath("Ostrelog.ini")).writeString("Main", "LastOpened", path);
        w = std::make_unique<T_Ostrelog>();
        w->firstShow();
        ASSERT_TRUE(w->contest().isOpen());
        ASSERT_EQ(w->logForm()->currentBand(), "144 MHz");
    }
    // The window goes first so that nothing it does while closing meets a cleared prompter,
    // chooser or clock.
    void TearDown() override {
        w.reset();
        Platform::setPrompter(nullptr);
        Platform::setFiles(nullptr);
        Platform::setClock(nullptr);
    }
    // Appends straight to the contest's table at 14:nr with sent number nr and points equal to the
    // distance from JN75DS, then calls bandChange so the log form reloads the band; addQso(1, ...)
    // gives time 14:01.
    void addQso(int nr, const QString& call, const QString& wwl, const QString& remark = {}) {
        QsoRecord r;
        r.Date = QDate(2026, 5, 2);
        r.Time = QTime(14, nr);
        r.Band = "144 MHz";
        r.Freq = "144300";
        r.Sent_QSO_number = nr;
        r.Call = call;
        r.Mode = "SSB";
        r.Sent_RST = "59";
        r.Received_RST = "59";
        r.Received_WWL = wwl;
        r.QSO_distance = Distance("JN75DS", wwl);
        r.QSO_points = r.QSO_distance;
        r.Remarks = remark;
        w->contest().tekmovanjeTable.appendRecord(r);
        w->logForm()->bandChange();
    }
    // One queued chooser answer for each trigger; std::nullopt plays the part of Cancel.
    void run(const char* action, const std::optional<QString>& file) {
        files.paths.push_back(file);
        w->action(action)->trigger();
    }
    int bandCount() { return w->contest().logTable.recordCount(); }
    // The status line's message (the window itself is not on screen here).
    QLabel* statusLabel() { return w->logForm()->findChild<QLabel*>("StatusMessage"); }
    // A hidden label reads as an empty status, so a message left over from earlier does not count.
    QString status() { return statusLabel()->isHidden() ? QString() : statusLabel()->text(); }
};

} // namespace

// Only visible actions are listed, and the comparison also fixes their order.
TEST_F(InterchangeMenuTest, MenuHoldsTheCommands) {
    QStringList captions;
    for (QAction* a : w->menu("ImportExport")->actions())
        if (a->isVisible()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Import from EDI", "Export to EDI", "Contest report", "Notes",
                                     "Import from ADIF", "Export to ADIF", "Check EDI file..."}));
}

TEST_F(InterchangeMenuTest, SaveCommandsProposeTheirFileAndWriteIt) {
    addQso(1, "S51XY", "JN86AH", "big signal");
    const struct {
        const char* action;
        const char* filter;
        const char* ext;
        const char* firstLine;
        QString written, count;
    } cases[] = {
        {"ExportADIF", "Amateur Data Interchange Format(ADIF)|*.adi", "adi", "Ostrelog ",
         "ADIF of 144 MHz written to ", " (1 QSO)"},
        {"ContestReport", "VHF contest report|*.rep", "rep",
         "Contest report: Q9ABC from JN75DS at 144 MHz", "Contest report of 144 MHz written to ",
         ""},
        {"Notes", "Notes text file|*.txt", "txt", "Notes for: Q9ABC from JN75DS at 144 MHz",
         "Notes of 144 MHz written to ", ""},
    };
    // For each save command, Cancel comes first and only the proposed dialog is checked; then the
    // bare name "out" must come back with the command's extension.
    for (const auto& c : cases) {
        // Cancel writes nothing.
        run(c.action, std::nullopt);
        // files.requests keeps every dialog shown, so back() is the one that this run raised.
        ASSERT_FALSE(files.requests.empty());
        const FileDialogRequest& asked = files.requests.back();
        EXPECT_EQ(asked.filter, c.filter) << c.action;
        EXPECT_TRUE(asked.overwritePrompt) << c.action;
        // The band is in the proposed name, so another band's file keeps its own.
        EXPECT_EQ(asked.fileName, home.filePath(QString("c_144MHz.") + c.ext)) << c.action;
        EXPECT_FALSE(QFileInfo::exists(asked.fileName)) << c.action;
        // The name without extension gets it.
        run(c.action, home.filePath("out"));
        const QString written = home.filePath(QString("out.") + c.ext);
        ASSERT_TRUE(QFileInfo::exists(written)) << c.action;
        EXPECT_TRUE(fileLines(written).value(0).startsWith(c.firstLine)) << c.action;
        // The status line says what went where, in the colour of a done thing.
        EXPECT_EQ(status(), c.written + written + c.count) << c.action;
        EXPECT_NE(statusLabel()->palette().color(QPalette::WindowText), QColor(Qt::red))
            << c.action;
    }
    // The Notes file carries the QSO's time, call and remark from addQso(1, ...).
    EXPECT_TRUE(fileLines(home.filePath("out.txt")).contains("14:01:00 - S51XY : big signal"));
    // None of the three successful saves may raise a message box.
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

TEST_F(InterchangeMenuTest, AFailedWriteIsToldWithTheFileAndItsReason) {
    addQso(1, "S51XY", "JN86AH", "big signal");
    const struct {
        const char* action;
        const char* file;
    } cases[] = {
        {"ExportADIF", "blocked.adi"}, {"ContestReport", "blocked.rep"}, {"Notes", "blocked.txt"}};
    for (const auto& c : cases) {
        prompter.messages.clear();
        // A folder stands where the file would go: the system refuses, nothing is replaced.
        const QString blocked = home.filePath(c.file);
        // Making blocked/inside turns the target name into a non-empty folder, so opening it as a
        // file fails and the system's reason appears in the message.
        ASSERT_TRUE(QDir().mkpath(blocked + "/inside"));
        run(c.action, blocked);
        EXPECT_EQ(prompter.messages, QStringList{"Cannot write " + blocked + ": Is a directory"})
            << c.action;
        // The folder and its content are still there after the failed write.
        EXPECT_TRUE(QFileInfo(blocked + "/inside").isDir()) << c.action;
        // A failed write must leave no temporary "*.tmp~" file behind in the home folder.
        EXPECT_EQ(QDir(home.path()).entryList({"*.tmp~"}, QDir::Files), QStringList()) << c.action;
    }
}

TEST_F(InterchangeMenuTest, AdifImportShowsTheQsosOrTheFault) {
    addQso(1, "S51XY", "JN86AH");
    const QString good = home.filePath("in.adi");
    writeAll(good, "x<EOH>\r\n<CALL:4>S5AA<QSO_DATE:8>20260502<TIME_ON:4>1500<BAND:2>2M<EOR>\r\n"
                   "<call:4>9a1a<qso_date:8>20260502<time_on:4>1501<band:2>2m<eor>\r\n");
    const QString bad = home.filePath("bad.adi");
    writeAll(bad, "x<EOH>\r\n<CALL:4>S5AB<QSO_DATE:8>20260502<TIME_ON:4>1500<BAND:2>2M<EOR>\r\n"
                  "<CALL:4>S5AC<QSO_DATE:8>20260502<TIME_ON:4>1501<BAND:4>160M<EOR>\r\n");
    run("ImportADIF", bad);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0],
              "Error: ADIF file bad.adi, line 3: BAND '160M' is not a band of the log");
    // Even the valid first record of the bad file is not added: the band keeps only its one QSO.
    EXPECT_EQ(bandCount(), 1);
    run("ImportADIF", home.filePath("missing.adi"));
    // A missing file adds no message of its own.
    EXPECT_EQ(prompter.messages.size(), 1);
    run("ImportADIF", good);
    EXPECT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(files.requests.back().filter, "Amateur Data Interchange Format(ADIF)|*.adi");
    // The good file's lowercase tags are read as well, so two QSOs join the existing one, and the
    // next sent number becomes 4.
    EXPECT_EQ(bandCount(), 3);
    EXPECT_EQ(w->logForm()->Sent_QSO_number->text(), "4");
}

TEST_F(InterchangeMenuTest, CheckEdiFileListsFindingsToCopy) {
    const QString file = home.filePath("other.edi");
    writeAll(file, "[REG1TEST;1]\r\nTName=X\r\nRadr1=Street\r\nPBand=144 MHz\r\n[Remarks]\r\n"
                   "[QSORecords;0]\r\n[END;x]\r\n");
    QString shown;
    // With a zero delay the lambda runs inside the modal form's own event loop, once the form is
    // the active modal widget; it must click Close, or run would not return.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<T_EdiCheckForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // Write is hidden when an existing file is only checked.
        EXPECT_FALSE(form->Write->isVisible());
        shown = form->text();
        form->Copy->click();
        form->Close->click();
    });
    run("CheckEDI", file);
    EXPECT_TRUE(shown.contains("3\terror\tmisspelt key 'Radr1=' (should be 'RAdr1=')"))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QRegularExpression("\nerrors=\\d+ warnings=\\d+$")));
    // The clipboard holds the shown text with one newline added at its end.
    EXPECT_EQ(QApplication::clipboard()->text(), shown + "\n");
}

// A library import counts the stations it read and is told as a thing done, not a warning.
TEST_F(InterchangeMenuTest, LibraryImportIsToldInTheNormalColour) {
    const QString lib = home.filePath("lib.vhf");
    // Two library lines are written, so the status must count two stations.
    writeAll(lib, libraryText({libraryLine("Q9NEW", "JN76AA", "JN76AB", "1100000"),
                               libraryLine("Q9OLD", "JN76AC", "", "1000000")}));
    files.paths.push_back(lib);
    w->partialSearch()->importAction()->trigger();
    EXPECT_EQ(status(), "Imported 2 stations to Library!");
    EXPECT_NE(statusLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(InterchangeMenuTest, EdiExportShowsErrorsBeforeWriting) {
    addQso(1, "S51XY", "JN86AH");
    addQso(2, "9A1A", "JN75XS");
    const QString out = home.filePath("c.edi");
    // The proposed name carries the band, as for the other save commands.
    run("ExportEDI", std::nullopt);
    EXPECT_EQ(files.requests.back().fileName, home.filePath("c_144MHz.edi"));
    // A clean log is written without a question, and the status line says where.
    run("ExportEDI", out);
    EXPECT_TRUE(QFileInfo::exists(out));
    EXPECT_EQ(status(), "EDI of 144 MHz written to " + out + " (2 QSOs)");
    QFile::remove(out);

    // A home locator that a robot refuses: the list first; Cancel writes nothing, then Write.
    w->contest().header.PWWL = "JN75";
    // Once with Close and once with Write: the file must exist only after Write.
    for (const bool write : {false, true}) {
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<T_EdiCheckForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            EXPECT_TRUE(form->Write->isVisible());
            shown = form->text();
            (write ? form->Write : form->Close)->click();
        });
        run("ExportEDI", out);
        EXPECT_TRUE(shown.contains("5\terror\tPWWLo= 'JN75' is not a locator"))
            << shown.toStdString();
        EXPECT_EQ(QFileInfo::exists(out), write);
    }
}
