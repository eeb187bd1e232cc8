// The entry line between QSOs, as the operator meets it at speed: what is left in view after
// clearing and posting, where the focus is after a window action, which keys end browsing.
#include "LogFormFixture.h"

#include "core/Locator.h"
#include "library/gui/CPartialSearch.h"
#include "log/gui/LogGrid.h"

namespace {
const QChar Deg(0xB0);

QString heading(const QString& to) {
    return QString::number(Azimuth("JN75DS", to)) + Deg;
}

struct LogFormEntryLineTest : LogFormTest {
    // n QSOs on the window's band, drawn in the grid.
    void fill(int n) {
        for (int i = 1; i <= n; ++i)
            addQso("Q" + QString::number(i) + "A", "432 MHz", i);
        form->syncGrid();
        form->clockTick();
    }
    // Keys as the operator types them: each goes where the focus is by then.
    void typeOn(const QString& keys) {
        for (const QChar c : keys)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    void selectMode(const QString& mode) {
        form->ModeCombo->setCurrentIndex(form->ModeCombo->findText(mode));
    }
};
} // namespace

// The heading of the last station must not stay in view for the next one: the antenna would
// be turned the wrong way.
TEST_F(LogFormEntryLineTest, HeadingAndDistanceFollowOnlyWhatTheLineHolds) {
    importLibrary({libraryLine("Q1LIB", "JN86AA", "", "0100000")});
    open();
    // The partial search window, shown, lists the stations matching the call.
    QWidget holder;
    auto* search = new TCPartialSearch(&holder);
    search->resize(300, 200);
    holder.resize(300, 200);
    holder.show();
    search->setLibDataSet(&library);
    form->setPartialSearch(search);

    type(form->Call, "Q1LIB");
    EXPECT_EQ(form->QSO_azimuth->text(), heading("JN86AA"));
    EXPECT_FALSE(search->engine().drawnItems().empty());
    // Cleared: nothing of that station is left, the search list neither.
    QTest::keyClick(form->Call, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(form->QSO_azimuth->text(), "");
    EXPECT_EQ(form->QSO_distance->text(), "");
    EXPECT_EQ(form->azimuthTag(), -1);
    EXPECT_TRUE(search->engine().drawnItems().empty());

    // A call the library does not know after one it knows: no heading.
    type(form->Call, "Q1LIB");
    ASSERT_EQ(form->QSO_azimuth->text(), heading("JN86AA"));
    form->Call->clear();
    EXPECT_TRUE(search->engine().drawnItems().empty());
    type(form->Call, "Q2NEW");
    EXPECT_EQ(form->QSO_azimuth->text(), "");
    EXPECT_EQ(form->azimuthTag(), -1);

    // A typed locator gives the heading the QSO is logged with, also when the call is
    // corrected afterwards to one the library places elsewhere.
    type(form->Received_WWL, "76TO");
    EXPECT_EQ(form->QSO_azimuth->text(), heading("JN76TO"));
    form->Call->setFocus();
    form->Call->clear();
    type(form->Call, "Q1LIB");
    EXPECT_EQ(form->QSO_azimuth->text(), heading("JN76TO"));
    EXPECT_EQ(form->azimuthTag(), Azimuth("JN75DS", "JN76TO"));

    // Posted: the line starts empty, and so do heading, distance and the search list.
    type(form->Received_QSO_number, "5");
    enter(form->Received_QSO_number);
    ASSERT_EQ(contest.logTable.recordCount(), 1);
    contest.logTable.last();
    EXPECT_EQ(contest.logTable.current().QSO_azimuth, Azimuth("JN75DS", "JN76TO"));
    EXPECT_EQ(form->QSO_azimuth->text(), "");
    EXPECT_EQ(form->QSO_distance->text(), "");
    EXPECT_TRUE(search->engine().drawnItems().empty());
    form->setPartialSearch(nullptr);
}

// A full CW report typed digit by digit is logged as typed.
TEST_F(LogFormEntryLineTest, CwReportTypedDigitByDigitIsLoggedAsTyped) {
    open();
    selectMode("CW");
    ASSERT_EQ(form->Sent_RST->text(), "599");
    type(form->Call, "Q1ABC");
    typeOn(",579");
    EXPECT_EQ(form->Sent_RST->text(), "579");
    typeOn(".449");
    EXPECT_EQ(form->Received_RST->text(), "449");
    // Two digits still give readability and strength, with the tone kept.
    typeOn(",37");
    EXPECT_EQ(form->Sent_RST->text(), "379");
    typeOn(",579");
    type(form->Received_QSO_number, "5");
    type(form->Received_WWL, "76TO");
    enter(form->Received_WWL);
    ASSERT_EQ(contest.logTable.recordCount(), 1);
    contest.logTable.last();
    EXPECT_EQ(contest.logTable.current().Sent_RST, "579");
    EXPECT_EQ(contest.logTable.current().Received_RST, "449");
}

// Ctrl+Delete in the grid, answered either way: the next call typed goes into the call field.
TEST_F(LogFormEntryLineTest, AfterDeletingTheNextCallIsTypedIntoTheCallField) {
    open();
    fill(3);
    for (const bool answer : {false, true}) {
        // The operator clicks a row, as for any grid command.
        const QModelIndex row = form->Grid->model()->index(1, 2);
        QTest::mouseClick(form->Grid->viewport(), Qt::LeftButton, {},
                          form->Grid->visualRect(row).center());
        ASSERT_TRUE(form->Grid->hasFocus());
        prompter.answers = {answer};
        QTest::keyClick(form->Grid, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_TRUE(prompter.questions.last().startsWith("Delete record?\n"));
        EXPECT_EQ(contest.logTable.recordCount(), answer ? 2 : 3);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClicks(focus, "Q9NEW");
        EXPECT_EQ(form->Call->text(), "Q9NEW") << answer;
        form->clearEntryLine();
    }
}

// Every key but Shift, Ctrl, Alt and Pause ends browsing, also one that a command of another
// window takes (a keyer message, the speed arrows) or one of the window's own Alt commands.
TEST_F(LogFormEntryLineTest, CommandKeysEndBrowsingToo) {
    open();
    fill(40);
    selectMode("CW");
    // The keyer's rows, as it installs them: they take their keys.
    int taken = 0;
    const auto take = [&taken](QWidget*) {
        ++taken;
        return true;
    };
    form->addKeyRows(this, {{Qt::Key_F1, Qt::NoModifier, take},
                            {Qt::Key_F10, Qt::NoModifier, take},
                            {Qt::Key_Up, Qt::NoModifier, take},
                            {Qt::Key_Down, Qt::NoModifier, take}});
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool ends;
    } keys[] = {
        {Qt::Key_F1, Qt::NoModifier, true},        {Qt::Key_F10, Qt::NoModifier, true},
        {Qt::Key_Up, Qt::NoModifier, true},        {Qt::Key_Down, Qt::NoModifier, true},
        {Qt::Key_M, Qt::AltModifier, true},        {Qt::Key_B, Qt::AltModifier, true},
        {Qt::Key_W, Qt::AltModifier, true},        {Qt::Key_F11, Qt::NoModifier, true},
        {Qt::Key_Shift, Qt::ShiftModifier, false}, {Qt::Key_Control, Qt::ControlModifier, false},
        {Qt::Key_Alt, Qt::AltModifier, false},     {Qt::Key_Pause, Qt::NoModifier, false},
    };
    for (const auto& k : keys) {
        form->Call->setFocus();
        QTest::keyClick(form->Call, Qt::Key_PageUp);
        ASSERT_EQ(form->mode(), T_LogForm::Browsing);
        QTest::keyClick(form->Call, k.key, k.mods);
        EXPECT_EQ(form->mode(), k.ends ? T_LogForm::ContestEntry : T_LogForm::Browsing)
            << QKeySequence(k.key | k.mods).toString().toStdString();
        if (form->mode() == T_LogForm::Browsing) form->LeaveBrowsing();
        // Alt+B went to the other band; the next PageUp needs this one's QSOs.
        if (form->currentBand() != "432 MHz")
            QTest::keyClick(form->Call, Qt::Key_B, Qt::AltModifier);
    }
    EXPECT_EQ(taken, 4); // the keys still did their work
    // Alt+N notes the browsed QSO, then browsing ends.
    QTest::keyClick(form->Call, Qt::Key_PageUp);
    const QsoRecord browsed = contest.logTable.current();
    ASSERT_NE(browsed.Sent_QSO_number, 40);
    prompter.inputs = {QString("QRV 10 GHz")};
    QTest::keyClick(form->Call, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(form->mode(), T_LogForm::ContestEntry);
    ASSERT_TRUE(contest.logTable.locate("Sent_QSO_number", browsed.Sent_QSO_number));
    EXPECT_EQ(contest.logTable.current().Remarks, "QRV 10 GHz");
    form->removeKeyRows(this);
}
