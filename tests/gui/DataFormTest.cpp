/*
 * Drives the contest header dialog T_DataForm through its widgets, keys and close button, and
 * checks what it writes back into a ContestHeader and the user-info ini file. The last two tests
 * run the interactive EDI export and import with a scripted file chooser and a recording prompter.
 * The close button checks the required parts in a fixed order: call, locator, then at least one
 * band. A refused close sends the focus to the first missing part. Only a complete form emits
 * headerApplied and copies its fields into the header.
 */
#include "common/TestSupport.h"
#include "core/Bands.h"
#include "core/gui/LocatorEdit.h"
#include "interchange/gui/BandDataUnit.h"
#include "interchange/gui/DataUnit.h"
#include "interchange/gui/EdiDialogs.h"
#include "log/ContestFile.h"
#include "platform/FileChooser.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The form marks a missing or unreadable field through its label's WindowText colour; a label
// counts as marked only when that colour is exactly Qt::red.
bool isRed(const QWidget* w) {
    return w->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

// Gives each test its own temporary folder; userInfo names an ini file there that nothing has
// written yet, so the form starts with no stored defaults.
class DataFormTest : public ::testing::Test {
  protected:
    void SetUp() override { userInfo = dir.filePath("UserInfo.ini"); }
    QTemporaryDir dir;
    QString userInfo;
};

TEST_F(DataFormTest, ClosesOnlyWithCallLocatorAndBandInThatOrder) {
    ContestHeader header;
    T_DataForm form(header, userInfo);
    QSignalSpy applied(&form, &T_DataForm::headerApplied);
    QSignalSpy home(&form, &T_DataForm::homeLocatorChanged);
    form.show();
    // A new form opens on the first page with both required marks on, because the empty header has
    // no call and no ticked band.
    EXPECT_EQ(form.Pages->currentIndex(), 0);
    EXPECT_TRUE(isRed(form.CallLabel));
    EXPECT_TRUE(isRed(form.Bands));

    // Closing from another page is refused: the form returns to page 0 and focuses the first
    // missing field, the call.
    form.Pages->setCurrentIndex(1);
    QTest::mouseClick(form.CloseButton, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Pages->currentIndex(), 0);
    EXPECT_EQ(form.focusWidget(), form.Call);

    QTest::keyClicks(form.Call, "S59ABC");
    EXPECT_FALSE(isRed(form.CallLabel));
    // Five characters are not a whole locator, so the mark stays on.
    QTest::keyClicks(form.WWL_sent, "jn76t");
    EXPECT_TRUE(isRed(form.WWLLabel));
    form.close(); // the window's close box runs the same checks
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.focusWidget(), static_cast<QWidget*>(form.WWL_sent));

    // The sixth character completes the locator, and the letters come out upper case;
    // homeLocatorChanged carries the finished text.
    QTest::keyClicks(form.WWL_sent, "o");
    EXPECT_EQ(form.WWL_sent->text(), "JN76TO");
    EXPECT_FALSE(isRed(form.WWLLabel));
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(home.last().at(0).toString(), "JN76TO");

    // With call and locator done, the band is the last missing part: the close goes to page 2,
    // focuses the first visible band box, Frequency[2], and still sends no headerApplied.
    QTest::mouseClick(form.CloseButton, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Pages->currentIndex(), 2);
    EXPECT_EQ(form.focusWidget(), form.Frequency[2]);
    EXPECT_TRUE(applied.isEmpty());

    // Tab to "432 MHz" and tick it with the space bar.
    EXPECT_FALSE(form.Equipment->isTabVisible(3));
    // Tab moves from one band box to the next; ticking a band shows its equipment tab, which stays
    // hidden while the box is clear.
    QTest::keyClick(form.Frequency[2], Qt::Key_Tab);
    ASSERT_EQ(form.focusWidget(), form.Frequency[3]);
    QTest::keyClick(form.Frequency[3], Qt::Key_Space);
    EXPECT_TRUE(form.Equipment->isTabVisible(3));
    EXPECT_FALSE(isRed(form.Bands));
    QTest::keyClicks(form.BandPages[3]->TXPower, "750");

    // Now complete, the close accepts the dialog, sends headerApplied once and copies the call,
    // the locator, the ticked band and that band's power into the header.
    QTest::mouseClick(form.CloseButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(applied.size(), 1);
    EXPECT_EQ(header.PCall, "S59ABC");
    EXPECT_EQ(header.PWWL, "JN76TO");
    EXPECT_EQ(header.contestBandNames(), QStringList({"432 MHz"}));
    EXPECT_EQ(header.bands[3].SPowe, "750");
}

TEST_F(DataFormTest, HiddenBandsAreHonouredAndUnknownTypesKept) {
    ContestHeader header;
    header.PCall = "S50X";
    header.PWWL = "JN65UO";
    header.bands[2].Band = true;
    header.bands[4].Band = true; // 1,3 GHz: ticked by a file, its box stays hidden
    header.ContestType = 5;
    T_DataForm form(header, userInfo);
    form.show();
    // Index 4 has no visible box, yet a band ticked in the header keeps its checked state and its
    // equipment tab, and stays in the contest's band list.
    EXPECT_TRUE(form.Frequency[4]->isHidden());
    EXPECT_TRUE(form.Frequency[4]->isChecked());
    EXPECT_TRUE(form.Equipment->isTabVisible(4));
    EXPECT_FALSE(form.Equipment->isTabVisible(0));
    EXPECT_FALSE(form.Frequency[2]->isHidden());
    EXPECT_FALSE(form.Frequency[3]->isHidden());
    // A ContestType beyond the combo's entries shows as no selection; neither arrow keys nor
    // letters pick one, so closing leaves the stored 5 unchanged.
    EXPECT_EQ(form.ContestType->currentIndex(), -1);
    // Typed keys do not change the contest type.
    QTest::keyClick(form.ContestType, Qt::Key_Down);
    QTest::keyClicks(form.ContestType, "Z");
    EXPECT_EQ(form.ContestType->currentIndex(), -1);
    QTest::mouseClick(form.CloseButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(header.ContestType, 5);
    // scoringType is derived from ContestType; for the kept value 5 it gives 1.
    EXPECT_EQ(header.scoringType(), 1);
    EXPECT_EQ(header.contestBandNames(), QStringList({"144 MHz", "1,3 GHz"}));
}

TEST_F(DataFormTest, DefaultButtonsWorkOnUserInfo) {
    {
        // Scoped so this IniFile is destroyed before the form opens the same file.
        IniFile ini(userInfo);
        ini.writeString("General", "TName", "Default Contest");
        ini.writeString("General", "PCall", "S50D");
        ini.writeString("ResponsibleOperator", "RName", "Default Name");
        ini.writeString("EquipementBand3", "SAnte", "Default antenna");
    }
    ContestHeader header;
    header.RCity = "Maribor";
    header.RCoun = "Slovenia";
    header.bands[2].SAnte = "Own antenna";
    // With loadDefaults the form fills the General and responsible operator fields from the ini,
    // but leaves band equipment as the header has it.
    T_DataForm form(header, userInfo, /*loadDefaults=*/true);
    // A new contest takes General and the responsible operator, not band equipment; a file
    // without a city keeps the city.
    EXPECT_EQ(form.ContestName->text(), "Default Contest");
    EXPECT_EQ(form.RName->text(), "Default Name");
    EXPECT_EQ(form.RCity->text(), "Maribor");
    EXPECT_EQ(form.RCountry->text(), "");
    EXPECT_EQ(form.BandPages[2]->Antennas->text(), "Own antenna");

    form.RCountry->setText("Croatia");
    form.RCity->setText("Zagreb");
    // LoadDefaultResponsible reloads only that section: the country, which has no key in the ini,
    // is cleared, while the city keeps its typed value.
    QTest::mouseClick(form.LoadDefaultResponsible, Qt::LeftButton);
    EXPECT_EQ(form.RCountry->text(), "");
    EXPECT_EQ(form.RCity->text(), "Zagreb");

    // Each band page loads its own section; page 2 reads EquipementBand3, one above its index,
    // just as page 3 stores under EquipementBand4 below.
    form.BandPages[2]->LoadDefault->click();
    EXPECT_EQ(form.BandPages[2]->Antennas->text(), "Default antenna");

    // Storing the 432 MHz page writes its equipment keys, never its Band flag.
    form.Frequency[3]->setChecked(true);
    form.BandPages[3]->TX->setText("PA 500");
    form.BandPages[3]->StoreDefault->click();
    form.Call->setText("S51X");
    form.StoreDefaultGeneral->click();
    // A fresh IniFile on the path sees what the buttons wrote; the expected key list also fixes
    // the order in which equipment keys are written.
    IniFile ini(userInfo);
    EXPECT_EQ(ini.keys("EquipementBand4"), QStringList({"PSect", "SPowe", "RX", "TX", "SAnte",
                                                        "HeightAboveGround", "HeightAboveSea"}));
    EXPECT_EQ(ini.readString("EquipementBand4", "TX"), "PA 500");
    EXPECT_EQ(ini.readString("General", "PCall"), "S51X");
    // Only the page whose button was pressed is written; the next band's section stays absent.
    EXPECT_FALSE(ini.sectionExists("EquipementBand5"));
}

TEST_F(DataFormTest, HookRunsTheDialogModally) {
    ContestHeader header;
    header.PCall = "S59ABC";
    header.PWWL = "JN76TO";
    bool shown = false;
    // The zero-delay timer fires once the hook's modal loop is running, so the lambda finds the
    // dialog as the active modal widget and finishes it; without the timer the hook call would
    // never return.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<T_DataForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        shown = form->isModal() && form->windowTitle() == "User information";
        QTest::mouseClick(form->CloseButton, Qt::LeftButton); // no band yet: stays open
        // Call and locator came from the header, so only a band is missing; ticking 144 MHz lets
        // the second click accept.
        form->Frequency[2]->setFocus();
        QTest::keyClick(form->Frequency[2], Qt::Key_Space);
        QTest::mouseClick(form->CloseButton, Qt::LeftButton);
    });
    // With a null parent the hook gives a callable that runs the dialog on the header and returns
    // true when the dialog is accepted.
    EXPECT_TRUE(headerDialogHook(nullptr)(header));
    EXPECT_TRUE(shown);
    EXPECT_EQ(header.contestBandNames(), QStringList({"144 MHz"}));
}

TEST_F(DataFormTest, BandListIsReselectedByPosition) {
    // An in-range position stays, one past the end drops to the last entry (2 of 2 gives 1), a
    // negative one goes to the first, and an empty list gives -1.
    EXPECT_EQ(ContestHeader::reselectedBandIndex(1, 2), 1);
    EXPECT_EQ(ContestHeader::reselectedBandIndex(2, 2), 1);
    EXPECT_EQ(ContestHeader::reselectedBandIndex(-1, 2), 0);
    EXPECT_EQ(ContestHeader::reselectedBandIndex(0, 0), -1);
}

// Both call sign fields turn letters to upper case as they are typed, like every call field.
TEST_F(DataFormTest, CallSignFieldsAreUpperCase) {
    ContestHeader h;
    T_DataForm form(h, userInfo);
    form.show();
    for (QLineEdit* field : {form.Call, form.RCallSign}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        QTest::keyClicks(field, "q9zz/p");
        EXPECT_EQ(field->text(), "Q9ZZ/P");
    }
    // Locator and band are set directly so that acceptance passes its checks; after the loop both
    // call fields hold the same text.
    form.WWL_sent->setText("JN76TO");
    form.Frequency[2]->setChecked(true);
    // Calling done with Accepted copies the fields into the header just as an accepted close does.
    form.done(QDialog::Accepted);
    EXPECT_EQ(h.PCall, "Q9ZZ/P");
    EXPECT_EQ(h.RCall, "Q9ZZ/P");
}

// The operator fills the dialog from the keyboard alone, in the order the fields are seen.
TEST_F(DataFormTest, TypedThroughByKeyboardInTheOrderSeen) {
    ContestHeader header;
    T_DataForm form(header, userInfo);
    form.show();
    form.activateWindow();
    // Key clicks go to the focus widget, which is only tracked in an active window; each helper
    // below types into whatever holds the focus at that moment.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const auto here = [&] { return form.focusWidget(); };
    const auto typeHere = [&](const QString& text) { QTest::keyClicks(here(), text); };
    const auto tab = [&](Qt::Key key = Qt::Key_Tab) { QTest::keyClick(here(), key); };

    ASSERT_EQ(here(), form.ContestName);
    typeHere("IARU Region 1 VHF Contest");
    // The order of this list is the tab order, checked step by step; both date forms are taken as
    // typed text.
    const std::vector<std::pair<QLineEdit*, QString>> fields{
        {form.DateStart, "02.05.2026"}, {form.DateEnd, "20260503"}, {form.Call, "S59ABC"},
        {form.WWL_sent, "JN76TO"},      {form.Adress1, "Pohorje"},  {form.Adress2, "Rogla 1"}};
    for (const auto& [field, text] : fields) {
        tab();
        ASSERT_EQ(here(), field) << text.toStdString();
        typeHere(text);
        EXPECT_EQ(field->text(), text);
    }
    // The contest type passes the focus on both ways and ignores typed letters.
    tab();
    ASSERT_EQ(here(), form.ContestType);
    typeHere("z");
    // A typed letter leaves the combo on its first entry.
    EXPECT_EQ(form.ContestType->currentIndex(), 0);
    tab();
    EXPECT_EQ(here(), form.RadioClub);
    tab(Qt::Key_Backtab);
    EXPECT_EQ(here(), form.ContestType);
    tab();
    typeHere("S59DGO");
    tab();
    EXPECT_EQ(here(), form.Operators);
    // The club call stays as typed; DateNote is unmarked because both dates read.
    EXPECT_EQ(form.RadioClub->text(), "S59DGO");
    EXPECT_FALSE(isRed(form.DateNote));

    // Band info: 144 MHz ticked, Tab reaches 432 MHz, not the equipment of 144 MHz.
    form.Pages->setCurrentIndex(2);
    form.Frequency[2]->setFocus();
    // The tab helper also sends Space, which ticks the focused box.
    tab(Qt::Key_Space);
    ASSERT_TRUE(form.Frequency[2]->isChecked());
    tab();
    ASSERT_EQ(here(), form.Frequency[3]);
    tab(Qt::Key_Space);
    EXPECT_TRUE(form.Frequency[3]->isChecked());
    // After the last band box, Tab enters the Equipment tab bar instead of the fields of the 144
    // MHz page.
    tab();
    EXPECT_TRUE(qobject_cast<QTabBar*>(here()) && form.Equipment->isAncestorOf(here()));
    EXPECT_EQ(form.Equipment->currentIndex(), 2); // the first shown page, not a hidden one
    tab();
    T_BandData* page = form.BandPages[2];
    ASSERT_EQ(here(), page->Category);
    // Ordinary equipment texts are seen whole in their fields.
    const std::vector<std::pair<QLineEdit*, QString>> equipment{
        {page->Category, "SINGLE-OP"},
        {page->TXPower, "750"},
        {page->RX, "IC-9700 + LNA 0.4 dB at mast"},
        {page->TX, "IC-9700 + PA 2x GS35b"},
        {page->Antennas, "2x 17 el. DK7ZB, stacked, H"}};
    for (const auto& [field, text] : equipment) {
        ASSERT_EQ(here(), field) << text.toStdString();
        typeHere(text);
        EXPECT_EQ(field->text(), text);
        // Eight pixels are taken off the contents width as a margin, and the whole text must fit
        // in what remains.
        EXPECT_GE(field->contentsRect().width() - 8, field->fontMetrics().horizontalAdvance(text))
            << text.toStdString();
        tab();
    }
    EXPECT_EQ(here(), page->HeightAboveGround);
    // ContestName and Adress1 must each hold a longer title in full.
    for (QLineEdit* wide : {form.ContestName, form.Adress1})
        EXPECT_GE(wide->contentsRect().width() - 8,
                  wide->fontMetrics().horizontalAdvance("IARU Region 1 VHF Contest 2026"));

    QTest::mouseClick(form.CloseButton, Qt::LeftButton);
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // The header keeps the end date in the compact form as typed, and both ticked bands come out
    // in band order.
    EXPECT_EQ(header.TName, "IARU Region 1 VHF Contest");
    EXPECT_EQ(header.TDateEnd, "20260503");
    EXPECT_EQ(header.PClub, "S59DGO");
    EXPECT_EQ(header.bands[2].SAnte, "2x 17 el. DK7ZB, stacked, H");
    EXPECT_EQ(header.contestBandNames(), QStringList({"144 MHz", "432 MHz"}));
}

TEST_F(DataFormTest, EscCancelsFromAnyFieldAndKeepsTheHeader) {
    ContestHeader header;
    header.PCall = "S59ABC";
    header.PWWL = "JN76TO";
    header.bands[2].Band = true;
    // Runs twice, once with focus in a line edit and once in the contest type combo; Escape must
    // close the form from either.
    for (int field = 0; field < 2; ++field) {
        T_DataForm form(header, userInfo);
        QSignalSpy applied(&form, &T_DataForm::headerApplied);
        form.show();
        QWidget* from = field == 0 ? static_cast<QWidget*>(form.Call) : form.ContestType;
        // This edit must not reach the header, which is written only on acceptance.
        form.Call->setText("S50XX");
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible()) << field;
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_TRUE(applied.isEmpty());
        EXPECT_EQ(header.PCall, "S59ABC");
    }
    // Incomplete, Esc still leaves; the close box still asks for the missing parts.
    ContestHeader empty;
    T_DataForm form(empty, userInfo);
    form.show();
    // close() is refused on the empty header just as the button is, while Escape rejects without
    // any check.
    form.close();
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(form.Call, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// A date is checked when it is left: the dialog names the forms it reads, and does not close
// with a date the EDI export could not write.
TEST_F(DataFormTest, DatesAreCheckedWhenEntered) {
    ContestHeader header;
    header.PCall = "S59ABC";
    header.PWWL = "JN76TO";
    header.bands[2].Band = true;
    T_DataForm form(header, userInfo);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_FALSE(isRed(form.DateNote));
    // Before any edit the note lists the readable forms, with an example in the compact form.
    EXPECT_TRUE(form.DateNote->text().contains("20260502"));

    struct Case {
        QString text;
        bool reads;
    };
    // Each case pairs typed text with whether it reads as a date: an empty end date counts as
    // readable, while a partial date, an impossible day or words do not.
    const std::vector<Case> cases{
        {"20260502", true}, {"2.5.2026", true},  {"2026-05-02", true},    {"", true},
        {"2.5.", false},    {"20260532", false}, {"first weekend", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        form.DateEnd->setFocus();
        form.DateEnd->clear();
        QTest::keyClicks(form.DateEnd, c.text);
        // The check runs when the field loses focus, so the label stays unmarked while typing.
        EXPECT_FALSE(isRed(form.DateEndLabel)); // not while typing
        QTest::keyClick(form.DateEnd, Qt::Key_Tab);
        EXPECT_EQ(isRed(form.DateEndLabel), !c.reads);
        EXPECT_EQ(isRed(form.DateNote), !c.reads);
        if (!c.reads) {
            EXPECT_TRUE(form.DateNote->text().startsWith("'" + c.text + "' is not a date."));
            EXPECT_TRUE(form.DateNote->text().contains("YYYYMMDD (20260502)"));
            // A bad date blocks closing like a missing call: from page 2 the close returns to page
            // 0 with the focus in DateEnd.
            form.Pages->setCurrentIndex(2);
            QTest::mouseClick(form.CloseButton, Qt::LeftButton);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.Pages->currentIndex(), 0);
            EXPECT_EQ(form.focusWidget(), form.DateEnd);
        }
    }
    // Corrected, the mark goes as soon as it reads, and the dialog closes.
    form.DateEnd->setText("03.05.2026");
    // setText without leaving the field already clears the mark, so a corrected date is checked as
    // it changes.
    EXPECT_FALSE(isRed(form.DateEndLabel));
    QTest::mouseClick(form.CloseButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // The header keeps the date text as entered, without converting it.
    EXPECT_EQ(header.TDateEnd, "03.05.2026");
}

class EdiDialogTest : public ::testing::Test {
  protected:
    // Creates and opens a contest file in the temporary folder, then installs the scripted chooser
    // and recording prompter as the platform's file and prompt services; TearDown removes both
    // again before the members are destroyed.
    void SetUp() override {
        ASSERT_TRUE(contest.create(dir.filePath("may.vhf")));
        ASSERT_TRUE(contest.open(dir.filePath("may.vhf")));
        contest.header.PCall = "S59ABC";
        contest.header.PWWL = "JN76TO";
        contest.header.TDateStart = "02.05.2026";
        contest.header.TDateEnd = "03.05.2026";
        Platform::setFiles(&files);
        Platform::setPrompter(&prompter);
    }
    void TearDown() override {
        Platform::setFiles(nullptr);
        Platform::setPrompter(nullptr);
    }
    QTemporaryDir dir;
    ContestFile contest;
    ScriptedFileChooser files;
    RecordingPrompter prompter;
};

TEST_F(EdiDialogTest, ExportAsksForTheFileWithItsFilterAndProposedName) {
    // Each queued entry answers one file request in turn; nullopt acts as a cancelled chooser, so
    // nothing is exported.
    files.paths.push_back(std::nullopt); // cancel
    EXPECT_FALSE(exportEdiInteractive(contest, "144 MHz"));
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].filter, "Electronic Data Interchange (EDI)|*.edi");
    // The proposed name is the contest file's base name plus the band without spaces, with the
    // .edi extension.
    EXPECT_EQ(files.requests[0].fileName, dir.filePath("may_144MHz.edi"));
    EXPECT_TRUE(files.requests[0].overwritePrompt);
    EXPECT_FALSE(QFile::exists(dir.filePath("may.edi")));

    // A chosen name without an extension gets .edi added.
    files.paths.push_back(dir.filePath("may"));
    EXPECT_TRUE(exportEdiInteractive(contest, "144 MHz"));
    EXPECT_TRUE(readAll(dir.filePath("may.edi")).startsWith("[REG1TEST;1]\r\n"));

    // The EDI file's own date form is read as well.
    contest.header.TDateStart = "20260502";
    files.paths.push_back(dir.filePath("may.edi"));
    EXPECT_TRUE(exportEdiInteractive(contest, "144 MHz"));
    // A start date already in the compact form is read too, and the dotted end date comes out
    // compact.
    EXPECT_TRUE(readAll(dir.filePath("may.edi")).contains("\r\nTDate=20260502;20260503\r\n"));

    contest.header.TDateEnd = "soon";
    files.paths.push_back(dir.filePath("may.edi"));
    // An unreadable date stops the export with exactly one prompt message.
    EXPECT_FALSE(exportEdiInteractive(contest, "144 MHz"));
    EXPECT_EQ(prompter.messages, QStringList({"'soon' is not a valid date"}));
}

TEST_F(EdiDialogTest, ImportTellsTheErrorAndSkipsAMissingFile) {
    files.paths.push_back(dir.filePath("none.edi"));
    // A file that does not exist fails without any message.
    EXPECT_FALSE(importEdiInteractive(contest).ok);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(files.requests[0].filter, "Electronic Data Interchange (EDI)|*.edi");

    // A file that ends after its first line fails with a message naming the file and the expected
    // second line.
    writeAll(dir.filePath("bad.edi"), "[REG1TEST;1]\r\n");
    files.paths.push_back(dir.filePath("bad.edi"));
    EXPECT_FALSE(importEdiInteractive(contest).ok);
    EXPECT_EQ(prompter.messages,
              QStringList({"Error: file bad.edi is not an vaild edi file (line2 must be "
                           "'TName=')"}));

    files.paths.push_back(fixture("edi/LZ1DAF_144.edi"));
    const auto r = importEdiInteractive(contest);
    EXPECT_TRUE(r.ok);
    // statusText turns the imported QSO count into the status line text.
    EXPECT_EQ(EdiImport::statusText(r.qsoCount), "Imported 1 QSO's");
}

} // namespace
