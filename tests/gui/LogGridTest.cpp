/*
 * Tests the log form's QSO grid by driving it with simulated keys and mouse clicks. The tests
 * cover paging into and out of browsing and the columns each mode shows, red and bold rows for
 * zero-point and duplicate QSOs, loading a QSO for correction by double-click, menu or number,
 * deleting and adding notes, saved column widths and order, and rows written by another process.
 * Each test opens a contest of a given type through the fixture and fills the band with addQso or
 * logQsoByKeys. It then acts on the form and checks three things against each other: the cursor
 * view(), the grid's model and the entry fields. The mirror tests create a backup table file and
 * open it as the contest's mirror, so they can check which changes reach the mirror's copy.
 */
#include "log/gui/LogGrid.h"
#include "LogFormFixture.h"
#include "common/TestSupport.h"
#include "core/Bands.h"
#include "core/Locator.h"
#include "log/QsoPosting.h"
#include "log/gui/EditQSONumberUnit.h"
#include "platform/IniFile.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QStyle>

namespace {
struct LogGridTest : LogFormTest {
    const QString band = "432 MHz"; // the band the fixture's window opens on
    // Each refresh-path run resets this to zero and the "Enter" path raises it, so the expected
    // row count includes the station's own QSOs alongside the other station's.
    int own = 0;                    // QSOs this station posted

    LogGrid* grid() { return form->Grid; }
    LogGridModel* model() { return form->Grid->logModel(); }
    int section(Col c) { return LogGridModel::sectionOf(c); }
    // The cursor the grid draws; its 1-based recNo is compared with the grid's 0-based current row
    // plus one.
    LogCursor& view() { return contest.logTable; }
    // n QSOs Q1A.. on the band, the grid drawing them.
    void fill(int n, int points = 100) {
        // QSO i gets sent number i, call Q<i>A and received number 5, so sent number 2 is always
        // Q2A.
        for (int i = 1; i <= n; ++i)
            addQso("Q" + QString::number(i) + "A", band, i, "JN76TO", 5);
        // Only the last QSO's points are overwritten; the others keep the 100 that addQso gives.
        if (points != 100) setPoints(n, points);
        form->syncGrid();
        form->clockTick(); // the next serial number
    }
    // Finds the QSO by its sent number and writes it back through the cursor. An ASSERT failure
    // here returns only from this helper, not from the calling test.
    void setPoints(int sent, int points) {
        ASSERT_TRUE(view().locate("Sent_QSO_number", sent));
        QsoRecord r = view().current();
        r.QSO_points = points;
        view().updateRecords({r});
    }
    void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w, k, m);
    }
    // The cell's rectangle in viewport coordinates, whose center() the tests use as a click point.
    QRect cell(int row, Col c) { return grid()->visualRect(model()->index(row, section(c))); }
    // What a full recount over a cursor of its own says.
    QString recountLine() {
        // A new TContest with the same scoring type, rebuilt from contest.tekmovanjeTable, so its
        // score line comes only from a full recount. Comparing it with the form's label shows that
        // the form's own update of the score gave the same result.
        TContest fresh;
        fresh.contestType = std::uint8_t(contest.header.scoringType());
        RebuildSummary(fresh, contest.tekmovanjeTable);
        return ScoreLineText(fresh);
    }
    // The answer is registered before Alt+E opens the dialog, so the dialog is answered as soon as
    // it shows. A null string types nothing and confirms the number the dialog proposes.
    void editByNumber(const QString& typed) {
        answerDialog<T_EditQSONumber>([typed](T_EditQSONumber* d) {
            if (!typed.isNull()) {
                d->QSONumber->selectAll();
                QTest::keyClicks(d->QSONumber, typed);
            }
            QTest::keyClick(d->QSONumber, Qt::Key_Return);
        });
        QTest::keyClick(form->Call, Qt::Key_E, Qt::AltModifier);
    }
    // The Backspace passes through the field's key handling as a user's deletion would. clear()
    // then leaves the field empty before the new text is typed key by key.
    void retype(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        field->clear();
        QTest::keyClicks(field, text);
    }
};
} // namespace

TEST_F(LogGridTest, PageKeysBrowseTheBandAndLeaveAtItsEnd) {
    open(0);
    fill(40);
    // One page moves the cursor by the visible rows less one. If 12 rows are visible, page is 11,
    // and the steps go 29, 18, 1, 12, 40.
    const int page = grid()->visibleRowCount() - 1;
    // With at least two rows per page and a page smaller than the log, two PageUps from 40 stay
    // above row 1.
    ASSERT_GE(page, 2);
    ASSERT_LT(page + 1, 40);
    QLineEdit* call = form->Call;

    // PageDown on the last QSO never enters browsing.
    key(call, Qt::Key_PageDown);
    // In contest entry the browsing-only columns, such as Date, are hidden.
    EXPECT_EQ(form->mode(), T_LogForm::ContestEntry);
    EXPECT_FALSE(grid()->columnShown(Col::Date));

    // One key press, the mode it should leave the form in, and the QSO the cursor should then
    // stand on.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int mode;
        int recNo;
    };
    // A bare Shift press keeps browsing, and Escape returns to the last QSO in contest entry.
    const std::vector<Step> steps{
        {Qt::Key_PageUp, Qt::NoModifier, T_LogForm::Browsing, 40 - page},
        {Qt::Key_PageUp, Qt::NoModifier, T_LogForm::Browsing, 40 - 2 * page},
        {Qt::Key_Home, Qt::ControlModifier, T_LogForm::Browsing, 1},
        {Qt::Key_PageDown, Qt::NoModifier, T_LogForm::Browsing, 1 + page},
        {Qt::Key_End, Qt::ControlModifier, T_LogForm::ContestEntry, 40},
        {Qt::Key_PageUp, Qt::NoModifier, T_LogForm::Browsing, 40 - page},
        // The move reaches the end: browsing ends at once.
        {Qt::Key_PageDown, Qt::NoModifier, T_LogForm::ContestEntry, 40},
        {Qt::Key_PageUp, Qt::NoModifier, T_LogForm::Browsing, 40 - page},
        {Qt::Key_Shift, Qt::ShiftModifier, T_LogForm::Browsing, 40 - page},
        {Qt::Key_Escape, Qt::NoModifier, T_LogForm::ContestEntry, 40},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        key(call, steps[i].key, steps[i].mods);
        EXPECT_EQ(form->mode(), steps[i].mode) << i;
        EXPECT_EQ(view().recNo(), steps[i].recNo) << i;
        EXPECT_EQ(grid()->currentIndex().row() + 1, steps[i].recNo) << i;
        const bool browsing = steps[i].mode == T_LogForm::Browsing;
        EXPECT_EQ(grid()->columnShown(Col::Date), browsing) << i;
        EXPECT_EQ(grid()->columnShown(Col::Operator), browsing) << i;
        EXPECT_EQ(grid()->columnShown(Col::Remarks), browsing) << i;
        // A type-0 contest never shows the exchange column, whether browsing or not.
        EXPECT_FALSE(grid()->columnShown(Col::Received_Exchange)) << i;
    }

    // Any other key ends browsing and is typed as usual.
    key(call, Qt::Key_PageUp);
    // The key that ends browsing still reaches the field, and the field shows it upper-cased.
    QTest::keyClicks(call, "q");
    EXPECT_EQ(form->mode(), T_LogForm::ContestEntry);
    EXPECT_EQ(call->text(), "Q");
}

TEST_F(LogGridTest, BrowsingReturnsToTheModeItBeganInAndShowsTheChannelInTypeOne) {
    // Type 1 swaps columns: browsing shows the received exchange in place of the remarks.
    open(1);
    fill(30);
    // Browsing began in post-contest entry, so Escape must return there and not to contest entry.
    form->setMode(T_LogForm::PostContest);
    key(form->Call, Qt::Key_PageUp);
    EXPECT_EQ(form->mode(), T_LogForm::Browsing);
    EXPECT_TRUE(grid()->columnShown(Col::Received_Exchange));
    EXPECT_FALSE(grid()->columnShown(Col::Remarks));
    key(form->Call, Qt::Key_Escape);
    EXPECT_EQ(form->mode(), T_LogForm::PostContest);
    EXPECT_FALSE(grid()->columnShown(Col::Received_Exchange));
    // Ctrl+End outside browsing keeps post-contest entry.
    key(form->Call, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(form->mode(), T_LogForm::PostContest);
}

TEST_F(LogGridTest, ZeroPointQrbIsRedAndTheDupeRowBoldAndWholeInTheEntryFont) {
    open(0);
    fill(3);
    // QSO 2 is model row 1. Only its distance cell turns red, and neither its call nor row 0 gets
    // a colour.
    setPoints(2, 0);
    // The entry font is set before syncGrid so that the grid picks it up.
    form->setEntryFont("DejaVu Serif");
    form->syncGrid();
    const QVariant red = QColor(Qt::red);
    EXPECT_EQ(model()->data(model()->index(1, section(Col::QSO_distance)), Qt::ForegroundRole),
              red);
    EXPECT_FALSE(
        model()->data(model()->index(1, section(Col::Call)), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(
        model()->data(model()->index(0, section(Col::QSO_distance)), Qt::ForegroundRole).isValid());

    // Q3A is already logged as QSO 3, so the call lookup marks a dupe and moves the cursor to that
    // QSO.
    type(form->Call, "Q3A");
    ASSERT_TRUE(form->lastLookupDupe());
    EXPECT_EQ(view().recNo(), 3);
    EXPECT_EQ(grid()->font().family(), "DejaVu Serif");
    // Each shown column of the dupe row (row 2) is red, bold, in the entry font and taller than
    // the grid's own font.
    for (Col c : {Col::Time, Col::Call, Col::Received_WWL, Col::QSO_distance}) {
        const QModelIndex at = model()->index(2, section(c));
        EXPECT_EQ(model()->data(at, Qt::ForegroundRole), red) << int(c);
        const QFont f = model()->data(at, Qt::FontRole).value<QFont>();
        EXPECT_TRUE(f.bold()) << int(c);
        EXPECT_EQ(f.family(), "DejaVu Serif");
        EXPECT_GT(QFontMetrics(f).height(), QFontMetrics(grid()->font()).height());
        // The larger bold text fits its cell: nothing is cut to "16:…".
        const QString text = model()->data(at, Qt::DisplayRole).toString();
        // The text must fit its column with six pixels to spare, and the larger font must fit the
        // row height.
        EXPECT_LE(QFontMetrics(f).horizontalAdvance(text) + 6, grid()->columnWidth(section(c)))
            << text.toStdString();
        EXPECT_LE(QFontMetrics(f).height(), grid()->rowHeight(2));
    }
    EXPECT_FALSE(model()->data(model()->index(0, section(Col::Call)), Qt::FontRole).isValid());
}

TEST_F(LogGridTest, DoubleClickLoadsTheQsoWithTheFocusAtTheClickedColumn) {
    open(0);
    fill(3);
    ASSERT_TRUE(view().locate("Sent_QSO_number", 2));
    QsoRecord r = view().current();
    // The seconds are set apart so the test can check that they are kept in timeTag while the time
    // field shows only hours and minutes.
    r.Time = QTime(13, 4, 37);
    r.Sent_RST = "57";
    r.Received_RST = "55";
    view().updateRecords({r});
    form->syncGrid();
    // Each column paired with the entry field that should take the focus. The distance column has
    // no field and falls back to Call.
    const std::vector<std::pair<Col, QWidget*>> cases{
        {Col::Sent_RST, form->Sent_RST},
        {Col::Received_RST, form->Received_RST},
        {Col::Received_QSO_number, form->Received_QSO_number},
        {Col::Received_WWL, form->Received_WWL},
        {Col::Time, form->Time_},
        {Col::Mode, form->ModeCombo},
        {Col::QSO_distance, form->Call},
        {Col::Call, form->Call},
    };
    for (const auto& [column, field] : cases) {
        const QPoint at = cell(1, column).center();
        // A single click first, so the clicked column's title is recorded before the double-click
        // uses it.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(form->lastClickedTitle(), LogGridModel::title(column));
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
        // "Mode" drops the mode list down, which then holds the keyboard.
        const bool mode = field == form->ModeCombo;
        EXPECT_TRUE(mode ? form->ModeCombo->view()->isVisible() : field->hasFocus())
            << LogGridModel::title(column).toStdString();
        if (mode) form->ModeCombo->hidePopup();
        EXPECT_EQ(form->editedSentNumber(), 2);
        // The grid stays disabled while a QSO is being edited.
        EXPECT_FALSE(grid()->isEnabled());
        EXPECT_EQ(form->Call->text(), "Q2A");
        EXPECT_EQ(form->Time_->text(), "13:04");
        EXPECT_EQ(form->timeTag(), 37);
        EXPECT_EQ(form->Sent_QSO_number->text(), "2");
        EXPECT_EQ(form->Sent_RST->text(), "57");
        EXPECT_EQ(form->Received_RST->text(), "55");
        EXPECT_EQ(form->Received_QSO_number->text(), "5");
        EXPECT_EQ(form->Received_WWL->text(), "JN76TO");
        EXPECT_EQ(form->Mode->text(), "SSB");
        EXPECT_EQ(form->Duplicate_QSO->text(), ""); // itself is no dupe
        // Clearing ends the edit and leaves the row as it was.
        QTest::keyClick(form->Call, Qt::Key_W, Qt::AltModifier);
        EXPECT_EQ(form->editedSentNumber(), 0);
        EXPECT_TRUE(grid()->isEnabled());
        ASSERT_TRUE(view().locate("Sent_QSO_number", 2));
        EXPECT_EQ(view().current().values(), r.values());
    }
    // The grid menu's "Edit QSO" loads the QSO under the grid's cursor.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell(0, Col::Call).center());
    // The menu's first action is expected to be "Edit QSO".
    QAction* edit = grid()->menu()->actions().value(0);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), "Edit QSO");
    edit->trigger();
    EXPECT_EQ(form->editedSentNumber(), 1);
    EXPECT_EQ(form->Call->text(), "Q1A");
}

TEST_F(LogGridTest, EditByNumberLoadsTheAskedQsoOrShowsTheLast) {
    open(0);
    fill(4);
    // With no number typed, the dialog's default is the last QSO, here number 4.
    editByNumber(QString()); // the default: the last QSO
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(form->editedSentNumber(), 4);
    EXPECT_EQ(form->Call->text(), "Q4A");
    QTest::keyClick(form->Call, Qt::Key_W, Qt::AltModifier);

    // The field does not accept letters, so "2x" arrives as "2" and loads QSO 2.
    editByNumber("2x"); // letters are not typed
    EXPECT_EQ(form->editNumberDialog()->QSONumber->text(), "2");
    EXPECT_EQ(form->editedSentNumber(), 2);
    QTest::keyClick(form->Call, Qt::Key_W, Qt::AltModifier);

    // A band changed during the correction moves the QSO to that band.
    editByNumber("3");
    // Alt+B switches the band while QSO 3 is loaded. Saving then leaves the 144 MHz table with
    // that one QSO.
    QTest::keyClick(form->Call, Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(form->currentBand(), "144 MHz");
    form->Received_WWL->setFocus();
    enter(form->Received_WWL);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('|').toStdString();
    EXPECT_EQ(view().recordCount(), 1);
    EXPECT_EQ(view().rows()[0].Call, "Q3A");
    // Switching back shows the three QSOs left on the first band.
    QTest::keyClick(form->Call, Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(view().recordCount(), 3);

    key(form->Call, Qt::Key_PageUp);
    // No QSO 9 exists. Nothing is loaded, browsing ends, and the cursor returns to the last QSO
    // with an empty call field.
    editByNumber("9");
    EXPECT_EQ(form->editedSentNumber(), 0);
    EXPECT_EQ(form->mode(), T_LogForm::ContestEntry);
    EXPECT_EQ(view().recNo(), 3);
    EXPECT_TRUE(form->Call->text().isEmpty());
}

TEST_F(LogGridTest, EditedQsoKeepsSecondsNumberAndFrequencyAndTheScoreIsRecounted) {
    // Stored: Q1A JN76TO, Q2A JN86AJ, Q3A JN75EP, each with 100 km and 100 points.
    struct Case {
        const char* name;
        int type;
        std::function<void(LogGridTest&)> change;
        std::function<void(const QsoRecord& after)> check;
    };
    // The expected distance for the corrected locator, measured from JN75DS, the reference used
    // for every distance in these checks.
    const int jo60 = Distance("JN75DS", "JO60AA");
    const std::vector<Case> cases{
        {"locator corrected", 0, [](LogGridTest& t) { t.retype(t.form->Received_WWL, "JO60AA"); },
         [jo60](const QsoRecord& a) {
             EXPECT_EQ(a.Received_WWL, "JO60AA");
             EXPECT_EQ(a.QSO_distance, jo60);
             // In type 0 the points equal the distance.
             EXPECT_EQ(a.QSO_points, jo60);
             EXPECT_EQ(a.QSO_azimuth, Azimuth("JN75DS", "JO60AA"));
             EXPECT_EQ(a.Duplicate_QSO, "");
         }},
        // The call lookup while correcting marks the dupe: "D", no points, the old distance.
        {"edit into a dupe", 0, [](LogGridTest& t) { t.retype(t.form->Call, "Q1A"); },
         [](const QsoRecord& a) {
             EXPECT_EQ(a.Call, "Q1A");
             EXPECT_EQ(a.BaseCall, "Q1A");
             EXPECT_EQ(a.Duplicate_QSO, "D");
             EXPECT_EQ(a.QSO_points, 0);
             // A dupe keeps its stored distance of 100 but scores nothing.
             EXPECT_EQ(a.QSO_distance, 100);
         }},
        {"edit that removes a multiplier", 1,
         [](LogGridTest& t) { t.retype(t.form->Received_WWL, "JN76TO"); },
         [](const QsoRecord& a) {
             EXPECT_EQ(a.Received_WWL, "JN76TO");
             EXPECT_EQ(a.QSO_distance, Distance("JN75DS", "JN76TO"));
             // In type 1 the points are the distance times the SSB mode factor.
             EXPECT_EQ(a.QSO_points, a.QSO_distance * ModeFactor("SSB"));
             EXPECT_EQ(a.New_WWL, ""); // Q1A worked JN76TO first
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reopens a contest and logs the three QSOs again, so the cases do not affect
        // each other.
        open(c.type);
        const QStringList wwl{"JN76TO", "JN86AJ", "JN75EP"};
        for (int i = 1; i <= 3; ++i)
            addQso("Q" + QString::number(i) + "A", band, i, wwl[i - 1], 5);
        form->updateScoreLine();
        ASSERT_TRUE(view().locate("Sent_QSO_number", 2));
        const QsoRecord before = view().current();
        editByNumber("2");
        ASSERT_EQ(form->editedSentNumber(), 2);
        c.change(*this);
        form->Received_WWL->setFocus();
        enter(form->Received_WWL);
        EXPECT_EQ(form->editedSentNumber(), 0);
        ASSERT_EQ(view().recordCount(), 3);
        ASSERT_TRUE(view().locate("Sent_QSO_number", 2));
        const QsoRecord after = view().current();
        // Time, frequency, row id and mode are not taken from the edit. Saving must update the
        // same row rather than add one.
        EXPECT_EQ(after.Time, before.Time);
        EXPECT_EQ(after.Freq, before.Freq);
        EXPECT_EQ(after.rowId, before.rowId);
        EXPECT_EQ(after.Mode, before.Mode);
        c.check(after);
        EXPECT_EQ(form->LabelODX->text(), recountLine());
        // After saving, the grid's current row is the third and last row.
        EXPECT_EQ(grid()->currentIndex().row(), 2);
    }
    // The multiplier edit moved the counting: JN76TO once, JN75EP.
    EXPECT_EQ(form->summary().multiplierCount, 2);
    EXPECT_EQ(form->summary().counted, QStringList({"JN75EP", "JN76TO"}));
}

// A mode the list does not offer (from ADIF or EDI) is shown while correcting, and kept.
TEST_F(LogGridTest, CorrectionKeepsAModeTheListDoesNotOffer) {
    // Modes the combo list lacks; each must show in the Mode line while correcting and survive the
    // save.
    for (const char* mode : {"FT8", "MSK144", "USB", "NONE"}) {
        SCOPED_TRACE(mode);
        open(0);
        fill(2);
        ASSERT_TRUE(view().locate("Sent_QSO_number", 1));
        QsoRecord r = view().current();
        r.Mode = mode;
        view().updateRecords({r});
        editByNumber("1");
        ASSERT_EQ(form->editedSentNumber(), 1);
        EXPECT_EQ(form->Mode->text(), mode);
        retype(form->Received_WWL, "JO60AA");
        enter(form->Received_WWL);
        EXPECT_EQ(form->editedSentNumber(), 0);
        ASSERT_TRUE(view().locate("Sent_QSO_number", 1));
        EXPECT_EQ(view().current().Mode, mode);
        EXPECT_EQ(view().current().Received_WWL, "JO60AA");
        // The entry line is back on the list's mode for the next QSO.
        EXPECT_EQ(form->Mode->text(), form->ModeCombo->currentText());
    }
}

// "Edit Qso" puts the mirror on its copy of the QSO, so that the correction reaches that copy
// instead of adding a second one.
TEST_F(LogGridTest, EditByNumberCorrectsTheMirrorsCopy) {
    open(0);
    QTemporaryDir backup;
    // An empty table file is created in the temporary directory and opened as the mirror, so each
    // logged QSO is also written there.
    TableEngine::create(backup.filePath("VHFBaza.dat"));
    contest.openMirror(backup.path());
    logQsoByKeys("Q1A", "5", "JN76TO");
    logQsoByKeys("Q2B", "5", "JO60AA");
    logQsoByKeys("Q3C", "5", "JN86AJ");
    ASSERT_EQ(contest.mirror().recordCount(), 3);
    editByNumber("2");
    ASSERT_EQ(form->editedSentNumber(), 2);
    retype(form->Call, "Q2X");
    form->Received_WWL->setFocus();
    enter(form->Received_WWL);
    ASSERT_EQ(form->editedSentNumber(), 0);
    QStringList copies;
    // The mirror's rows are sorted by number and call. After the edit there must be one copy per
    // number, with QSO 2 now Q2X.
    for (const QsoRecord& m : contest.mirror().rows())
        copies << QString::number(m.Sent_QSO_number) + " " + m.Call;
    copies.sort();
    EXPECT_EQ(copies, QStringList({"1 Q1A", "2 Q2X", "3 Q3C"}));
}

TEST_F(LogGridTest, DeleteAsksAndRecountsAndTheMirrorKeepsItsCopy) {
    open(0);
    QTemporaryDir backup;
    TableEngine::create(backup.filePath("VHFBaza.dat"));
    contest.openMirror(backup.path());
    logQsoByKeys("Q1A", "5", "JN76TO");
    logQsoByKeys("Q2B", "5", "JO60AA"); // the ODX
    logQsoByKeys("Q3C", "5", "JN86AJ");
    ASSERT_EQ(contest.mirror().recordCount(), 3);
    ASSERT_EQ(form->summary().odxCall, "Q2B");
    // Clicking the call cell of row 1 puts the cursor on Q2B, which the delete acts on.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell(1, Col::Call).center());
    ASSERT_EQ(view().current().Call, "Q2B");

    // A "no" answer must leave all three QSOs in place.
    prompter.answers = {false};
    key(grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(prompter.questions.last(), "Delete record?\nQSO #2 Q2B at 14:07");
    EXPECT_EQ(view().recordCount(), 3);

    prompter.answers = {true};
    key(grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(view().recordCount(), 2);
    EXPECT_EQ(model()->rowCount(), 2);
    EXPECT_FALSE(view().locate("Call", "Q2B"));
    // The mirror still holds three QSOs, so a deleted QSO survives in the backup.
    EXPECT_EQ(contest.mirror().recordCount(), 3);
    // The recount after the delete names a new ODX and matches a full recount.
    EXPECT_NE(form->summary().odxCall, "Q2B");
    EXPECT_EQ(form->LabelODX->text(), recountLine());
    // The freed number 2 is not sent again, nor 3: the next goes on from the highest.
    form->clockTick();
    // Numbers go on from the highest ever sent, so the next is 4 even though 2 and 3 were freed.
    EXPECT_EQ(form->Sent_QSO_number->text(), "4");
    logQsoByKeys("Q4D", "5", "JN76TO");
    ASSERT_TRUE(view().locate("Call", "Q4D"));
    EXPECT_EQ(view().current().Sent_QSO_number, 4);
    EXPECT_EQ(form->Sent_QSO_number->text(), "5");
}

TEST_F(LogGridTest, NoteKeepsThirtyCharactersAndOnlyWhenItChanged) {
    open(0);
    fill(2);
    // A 40-character note; only its first 30 characters are stored.
    const QString forty = "0123456789abcdefghijABCDEFGHIJ0123456789";
    prompter.inputs = {forty};
    // In contest entry the note goes to the QSO under the cursor, here the last one, number 2.
    QTest::keyClick(form->Call, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(prompter.questions.last(), "Add a note: QSO #2 Q2A at 13:00\nEnter note:");
    EXPECT_EQ(prompter.inputLimits.last(), 30); // typing stops at what is kept
    ASSERT_TRUE(view().locate("Sent_QSO_number", 2));
    EXPECT_EQ(view().current().Remarks, forty.left(30));

    // Cancel, and any note while a QSO is being edited, change nothing.
    prompter.inputs = {std::nullopt};
    QTest::keyClick(form->Call, Qt::Key_N, Qt::AltModifier);
    // Alt+N while QSO 1 is loaded must change neither QSO 1 nor QSO 2.
    editByNumber("1");
    prompter.inputs = {QString("while editing")};
    QTest::keyClick(form->Call, Qt::Key_N, Qt::AltModifier);
    QTest::keyClick(form->Call, Qt::Key_W, Qt::AltModifier);
    ASSERT_TRUE(view().locate("Sent_QSO_number", 2));
    EXPECT_EQ(view().current().Remarks, forty.left(30));
    ASSERT_TRUE(view().locate("Sent_QSO_number", 1));
    EXPECT_EQ(view().current().Remarks, "");

    // A browsed QSO takes the note.
    key(form->Call, Qt::Key_Home, Qt::ControlModifier);
    prompter.inputs = {QString("first")};
    QTest::keyClick(form->Call, Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(view().locate("Sent_QSO_number", 1));
    EXPECT_EQ(view().current().Remarks, "first");
}

TEST_F(LogGridTest, BrowsingWidensColumnsToTheirTextAndLeavingRestoresTheSavedWidths) {
    IniFile settings(dir.filePath("Ostrelog.ini"));
    open(0);
    form->setSettings(&settings);
    fill(30);
    ASSERT_TRUE(view().locate("Sent_QSO_number", 29));
    QsoRecord r = view().current();
    // A call that is too long for the column's saved width.
    r.Call = "Q9WWWWWWWWW/MM";
    view().updateRecords({r});
    view().last();
    form->syncGrid();
    const int callWidth = grid()->columnWidth(section(Col::Call));
    const int wwlWidth = grid()->columnWidth(section(Col::Received_WWL));
    const int longCall = grid()->fontMetrics().horizontalAdvance(r.Call);
    // The test needs a call wider than its column, or the widening would prove nothing.
    ASSERT_GT(longCall + 3, callWidth); // wider than the column

    key(form->Call, Qt::Key_PageUp);
    // Entering browsing widens the column to at least the call's width plus three pixels.
    EXPECT_GE(grid()->columnWidth(section(Col::Call)), longCall + 3);
    const int widened = grid()->columnWidth(section(Col::Call));
    // Paging on to shorter calls never narrows it again.
    key(form->Call, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid()->columnWidth(section(Col::Call)), widened);
    // The settings keep the width from before browsing, stored under the Call column's section
    // number.
    EXPECT_EQ(settings.readInteger("LogGrid", "Column[2].Width"), callWidth);

    key(form->Call, Qt::Key_Escape);
    // Escape sets both columns back to their saved widths, not to the widened ones.
    EXPECT_EQ(grid()->columnWidth(section(Col::Call)), callWidth);
    EXPECT_EQ(grid()->columnWidth(section(Col::Received_WWL)), wwlWidth);
}

TEST_F(LogGridTest, MovedAndResizedColumnKeepsItsPlaceAcrossARestart) {
    IniFile settings(dir.filePath("Ostrelog.ini"));
    open(0);
    form->setSettings(&settings);
    QHeaderView* h = grid()->horizontalHeader();
    const int wwl = section(Col::Received_WWL);
    // Moves the locator column to visual position 1 and gives it width 123.
    h->moveSection(h->visualIndex(wwl), 1);
    h->resizeSection(wwl, 123);
    form->SaveGridLayout(); // the main window does this when it closes in contest entry
    // Index and width are stored under the locator column's section number. Hidden columns, such
    // as section 0, are stored too.
    EXPECT_EQ(settings.readInteger("LogGrid", "Column[12].Index"), 1);
    EXPECT_EQ(settings.readInteger("LogGrid", "Column[12].Width"), 123);
    EXPECT_TRUE(settings.valueExists("LogGrid", "Column[0].Width")); // hidden ones too

    // The old form is destroyed, and a new form is built on a fresh read of the same settings
    // file.
    form.reset();
    IniFile again(dir.filePath("Ostrelog.ini"));
    T_LogForm restarted;
    restarted.setSettings(&again);
    QHeaderView* r = restarted.Grid->horizontalHeader();
    EXPECT_EQ(r->visualIndex(wwl), 1);
    EXPECT_EQ(r->sectionSize(wwl), 123);
    // The entry line follows the moved column: the locator stands right of the time.
    EXPECT_LT(restarted.Received_WWL->x(), restarted.Call->x());
}

// Two programs on one contest: whatever the cursor holds after a refresh is drawn, whichever
// path refreshed it.
TEST_F(LogGridTest, QsosOfAnotherStationAppearAfterEveryRefreshPath) {
    // Each path names a refresh trigger and whether it exists only in type-1 contests.
    struct Path {
        const char* name;
        std::function<void(LogGridTest&)> run;
        bool typeOneOnly;
    };
    const std::vector<Path> paths{
        {"clock interval",
         [](LogGridTest& t) {
             // Exactly one refresh interval of ticks.
             for (int i = 0; i < t.form->options.refreshInterval; ++i)
                 t.form->clockTick();
         },
         false},
        {"Refresh", [](LogGridTest& t) { t.form->refreshTables(); }, false},
        {"Recalculate score", [](LogGridTest& t) { t.form->updateScoreLine(); }, false},
        {"mode change",
         [](LogGridTest& t) { QTest::keyClick(t.form->Call, Qt::Key_M, Qt::AltModifier); }, true},
        // The station's own QSO, through the ten-minute check in a type-1 contest.
        {"Enter",
         [](LogGridTest& t) {
             t.logQsoByKeys("Q7OWN" + QString::number(++t.own), "5", "JN76TO");
             t.form->clockTick();
         },
         false},
    };
    for (int type : {0, 1})
        for (const Path& p : paths) {
            // The mode change runs only in type 1.
            if (p.typeOneOnly && type == 0) continue;
            open(type);
            own = 0;
            int posted = 0;
            for (const char* prefix : {"Q2W", "Q3W"}) {
                // An external writer posts two QSOs on the band under each prefix, as another
                // station would. The grid must show them after the path runs.
                ASSERT_EQ(QProcess::execute(OSTRELOG_WRITER_PATH,
                                            {contest.descriptorPath(), band, prefix, "2"}),
                          0);
                posted += 2;
                p.run(*this);
                EXPECT_EQ(model()->rowCount(), posted + own) << p.name << " type " << type;
                // The grid's current row follows to the newest row.
                EXPECT_EQ(grid()->currentIndex().row(), posted + own - 1) << p.name;
                form->clockTick(); // and an ordinary tick keeps them
                EXPECT_EQ(model()->rowCount(), posted + own) << p.name << " type " << type;
            }
        }
}

TEST_F(LogGridTest, ChangesAtAnotherStationShowAndAnEditOfItsDeletedRowIsRefused) {
    open(0);
    fill(3);
    // The descriptor is written so the external tool can open the same contest.
    contest.writeDescriptor();
    const QString vhf = contest.descriptorPath();
    // The other station renames QSO 1 and deletes QSO 3, and the refresh must show both changes.
    ASSERT_EQ(runTool({"edit", vhf, "--band", band, "--nr", "1", "--call", "Q1XYZ"}).exitCode, 0);
    ASSERT_EQ(runTool({"delete", vhf, "--band", band, "--nr", "3"}).exitCode, 0);
    form->refreshTables();
    ASSERT_EQ(model()->rowCount(), 2);
    EXPECT_EQ(model()->data(model()->index(0, section(Col::Call)), Qt::DisplayRole), "Q1XYZ");

    editByNumber("2");
    ASSERT_EQ(form->editedSentNumber(), 2);
    retype(form->Call, "Q2NEW");
    // The row being corrected is deleted elsewhere before the save.
    ASSERT_EQ(runTool({"delete", vhf, "--band", band, "--nr", "2"}).exitCode, 0);
    form->Received_WWL->setFocus();
    enter(form->Received_WWL);
    // The save is refused with the row-gone message. The edit ends, the grid is enabled again, and
    // only Q1XYZ remains.
    EXPECT_EQ(prompter.messages, QStringList{QsoPosting::RowGoneText});
    EXPECT_EQ(form->editedSentNumber(), 0);
    EXPECT_TRUE(grid()->isEnabled());
    ASSERT_EQ(view().recordCount(), 1);
    EXPECT_EQ(view().rows()[0].Call, "Q1XYZ");
    EXPECT_EQ(model()->rowCount(), 1);
}
