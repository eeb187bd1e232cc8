// The contest simulation typing into the real log window, on a hand-moved clock: the pauses,
// the stations drawn, dupes, and an hour of simulated QSOs against a full recount.
#include "LogFormFixture.h"

#include "app/gui/OstrelogUnit.h"
#include "library/gui/SimulateUnit.h"
#include "log/Contest.h"
#include "platform/ClockTimer.h"
#include "platform/FileChooser.h"
#include "platform/gui/SyntheticKeys.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <set>
#include <utility>

namespace {
// Adds a simulation window over the log window that LogFormTest opens. TearDown releases sim
// before the base tear-down, so the simulation window is destroyed while the log window it was
// given still exists.
struct SimulateTest : LogFormTest {
    std::unique_ptr<T_Simulate> sim;

    void TearDown() override {
        sim.reset();
        LogFormTest::TearDown();
    }
    // The window over the open log window, shown as the menu shows it (the query opens).
    void openSimulation(const QString& min = "5", const QString& max = "20") {
        // The simulation gets the log window and the fixture's hand-moved clock, so its Timer's
        // remaining time is measured on the clock the test moves.
        sim = std::make_unique<T_Simulate>(form.get(), clock);
        sim->Edit_MinS->setText(min);
        sim->Edit_MaxS->setText(max);
        sim->show();
        // Activation is handed back to the log window, which the simulated QSOs are typed into,
        // and awaited before Start is clicked; the ASSERT stops the test at once if it never
        // comes.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(sim->Button_Start, Qt::LeftButton);
        // nextTick reads remaining() from this timer, so Start must have armed it.
        ASSERT_TRUE(sim->Timer->isActive());
    }
    // Moves the clock to the timer's next tick and lets it fire; the log window's clock ticks
    // too, so that the QSO's time is the clock's. Gives the pause that came before the tick.
    qint64 nextTick() {
        // Advancing the manual clock by exactly the time left makes the tick due. For example,
        // right after Start this is 1000 ms.
        const qint64 pause = sim->Timer->remaining();
        clock.advance(pause);
        form->clockTick();
        sim->Timer->poll();
        return pause;
    }
    // Reads the stored log through a new cursor of its own, narrowed to the named band by
    // ContestFile::setBandRange. This shows what was posted rather than what the form displays.
    std::vector<QsoRecord> band(const QString& name) {
        LogCursor rules;
        rules.setTable(contest.folder(), contest.tableName());
        rules.open();
        ContestFile::setBandRange(rules, name);
        return rules.rows();
    }
    std::vector<QsoRecord> band432() { return band("432 MHz"); }
};
} // namespace

TEST_F(SimulateTest, PausesBetweenQsosFollowTheFieldsAfterTheFirstSecond) {
    open();
    importLibrary({libraryLine("Q51ABC", "JN76TO", "", "1000000"),
                   libraryLine("Q9XYZ", "JN86AA", "", "1000000"),
                   libraryLine("QL1ZZ", "JO60AA", "", "1000000")});
    openSimulation("5", "20");
    EXPECT_EQ(nextTick(), 1000); // the first tick comes after a second
    std::set<qint64> pauses;
    for (int i = 0; i < 60; ++i) {
        const qint64 pause = nextTick();
        // A maximum of 20 seconds gives at most 19999 ms, so the upper end is left out.
        ASSERT_GE(pause, 5000);
        ASSERT_LE(pause, 19999);
        pauses.insert(pause);
    }
    // More than 30 distinct values among 60 pauses show that the pauses are drawn, not fixed.
    EXPECT_GT(pauses.size(), 30u);
    // Every tick typed one QSO (or asked about a received number of 0).
    EXPECT_EQ(int(band432().size()) + prompter.questions.size(), 61);
    for (const QsoRecord& r : band432()) {
        EXPECT_EQ(r.Mode, "SSB");
        EXPECT_TRUE(QStringList({"Q51ABC", "Q9XYZ", "QL1ZZ"}).contains(r.Call))
            << r.Call.toStdString();
    }
}

TEST_F(SimulateTest, QsosGoToTheBandAndModeOfTheEntryLine) {
    open();
    importLibrary({libraryLine("Q51ABC", "JN76TO", "", "1000000")});
    form->Band->setCurrentIndex(form->Band->findText("144 MHz"));
    form->ModeCombo->setCurrentIndex(form->ModeCombo->findText("CW"));
    ASSERT_EQ(form->currentBand(), "144 MHz");
    ASSERT_EQ(form->Mode->text(), "CW");
    // Yes answers let the QSO be posted if the prompter is asked, as it is about a received number
    // of 0.
    prompter.answers.assign(2, true);
    // With the minimum equal to the maximum, every pause after the first second is 5000 ms.
    openSimulation("5", "5");
    nextTick();
    EXPECT_TRUE(band432().empty());
    const auto rows = band("144 MHz");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Mode, "CW");
    // The sent report follows the CW mode of the entry line.
    EXPECT_EQ(rows[0].Sent_RST, "599");
}

TEST_F(SimulateTest, AOneStationLibraryAlwaysLogsThatStationThenAsADupe) {
    open();
    importLibrary({libraryLine("Q51ABC", "JN76TO", "", "1000000")});
    openSimulation("5", "5");
    for (int i = 0; i < 5; ++i)
        nextTick();
    const auto rows = band432();
    // Each of the five ticks shows up either as a row or as a prompter question. At least two rows
    // are needed, one for the first QSO and one for a dupe.
    ASSERT_EQ(int(rows.size()) + prompter.questions.size(), 5);
    ASSERT_GE(rows.size(), 2u);
    for (const QsoRecord& r : rows) {
        EXPECT_EQ(r.Call, "Q51ABC");
        EXPECT_EQ(r.Received_WWL, "JN76TO");
        EXPECT_EQ(r.Band, "432 MHz");
    }
    // Only the first QSO with the station scores; every later one is marked D and scores nothing.
    EXPECT_EQ(rows[0].Duplicate_QSO, "");
    EXPECT_GT(rows[0].QSO_points, 0);
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Duplicate_QSO, "D");
        EXPECT_EQ(rows[i].QSO_points, 0);
    }
}

TEST_F(SimulateTest, AStationAlreadyLoggedOnTheBandBecomesADupe) {
    open();
    addQso("Q9XYZ", "432 MHz", 1);
    addQso("Q51ABC", "144 MHz", 1); // another band: not a dupe here
    // The log table is read again and bandChange is run, so the form works from the two rows just
    // added behind its back.
    contest.logTable.refresh();
    form->bandChange();
    importLibrary({libraryLine("Q9XYZ", "JN86AA", "", "1000000")});
    prompter.answers.assign(10, true); // a received number of 0 is posted all the same
    openSimulation("5", "20");
    nextTick();
    const auto rows = band432();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Call, "Q9XYZ");
    EXPECT_EQ(rows[1].Duplicate_QSO, "D");
    EXPECT_EQ(rows[1].QSO_points, 0);
    // Serial 2 follows the single 432 MHz row, so the 144 MHz row does not count toward it.
    EXPECT_EQ(rows[1].Sent_QSO_number, 2);
}

TEST_F(SimulateTest, AnHourAtOneQsoEveryFiveSecondsKeepsLogScoreAndRecountEqual) {
    open();
    QStringList stations;
    const char* const locators[] = {"JN76TO", "JN86AA", "JO60AA", "JN65AB", "JN88NC"};
    // This makes 40 distinct calls from the digit i%10 and a letter A to D from i/10; for example,
    // i=13 gives Q3SBX. The locators cycle through the five entries.
    for (int i = 0; i < 40; ++i)
        stations << libraryLine(QString("Q%1S%2").arg(i % 10).arg(QChar('A' + i / 10)) + "X",
                                locators[i % 5], "", "1000000");
    importLibrary(stations);
    // 800 yes answers are more than enough for the questions that 721 ticks can ask.
    prompter.answers.assign(800, true);
    openSimulation("5", "5");
    // One first tick at one second, then 720 ticks of 5 s, which is 3600 s, an hour; that is 721
    // QSOs in all.
    nextTick();
    for (int i = 0; i < 720; ++i)
        ASSERT_EQ(nextTick(), 5000);
    const auto rows = band432();
    EXPECT_EQ(rows.size(), 721u);
    // The serial numbers run without a gap and every QSO has the minute it was made in.
    for (size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i].Sent_QSO_number, int(i) + 1);
    EXPECT_EQ(rows.back().Time, QTime(15, 7));
    LogCursor rules;
    rules.setTable(contest.folder(), contest.tableName());
    rules.open();
    ContestFile::setBandRange(rules, "432 MHz");
    // RebuildSummary builds a fresh total from the stored rows alone. It is compared below with
    // the points summed here and with the form's running summary.
    TContest recount;
    RebuildSummary(recount, rules);
    qint64 points = 0;
    int dupes = 0;
    for (const QsoRecord& r : rows) {
        points += r.QSO_points;
        dupes += r.Duplicate_QSO == "D";
    }
    // Only the first QSO with each of the 40 stations is new, so 721 - 40 = 681 rows are dupes.
    EXPECT_EQ(dupes, 721 - 40);
    EXPECT_EQ(recount.qsoCount, 721);
    EXPECT_EQ(recount.pointsSum, points);
    EXPECT_EQ(form->summary().pointsSum, recount.pointsSum);
    EXPECT_EQ(form->summary().qsoCount, recount.qsoCount);
    EXPECT_EQ(form->LabelScore->text(), ScoreLineText(recount));
    // The entry line offers the next serial, one past the 721 posted.
    EXPECT_EQ(form->Sent_QSO_number->text(), "722");
}

TEST_F(SimulateTest, ABadPauseIsToldAndTheTimerTriesAgainWithItsLastPause) {
    open();
    importLibrary({libraryLine("Q51ABC", "JN76TO", "", "1000000")});
    // The maximum "x" does not read as an integer, so the tick cannot draw its next pause.
    openSimulation("5", "x");
    nextTick();
    EXPECT_EQ(prompter.messages, QStringList{"'x' is not a valid integer value"});
    EXPECT_TRUE(band432().empty());
    EXPECT_TRUE(sim->Timer->isActive());
    // After the failed tick the timer is re-armed with the pause it last used, the first second,
    // and nothing is posted.
    EXPECT_EQ(sim->Timer->remaining(), 1000);
    sim->Edit_MaxS->setText("6");
    prompter.answers.assign(2, true);
    EXPECT_EQ(nextTick(), 1000);
    EXPECT_EQ(band432().size(), 1u);
    // The clock has not moved since the tick, so the full new interval remains. The interval lies
    // in 5000 to 5999 ms for the bounds 5 and 6.
    EXPECT_EQ(sim->Timer->remaining(), sim->Timer->interval());
    EXPECT_GE(sim->Timer->interval(), 5000);
    EXPECT_LE(sim->Timer->interval(), 5999);
}

TEST_F(SimulateTest, ATickWhileAMessageIsOpenWaitsForIt) {
    // Message boxes run their own event loop: the timer comes due while one is open.
    struct ModalPrompter : RecordingPrompter {
        // Runs at most once: std::exchange clears it before the call, so a message shown from
        // inside it does not run it again.
        std::function<void()> whileOpen;
        void showMessage(const QString& text) override {
            RecordingPrompter::showMessage(text);
            if (auto f = std::exchange(whileOpen, nullptr)) f();
        }
    } modal;
    Platform::setPrompter(&modal);
    open();
    importLibrary({libraryLine("Q51ABC", "JN76TO", "", "1000000")});
    openSimulation("x", "5");
    // While the message about the bad minimum is open, the clock is moved to the timer's due time
    // and polled, as a nested event loop would do. The single message and the empty band show that
    // this nested tick neither posted nor told again.
    modal.whileOpen = [this] {
        clock.advance(sim->Timer->remaining());
        sim->Timer->poll();
    };
    nextTick();
    EXPECT_EQ(modal.messages, QStringList{"'x' is not a valid integer value"});
    EXPECT_TRUE(band432().empty());
    // modal lives on this test's stack, so the fixture's prompter is put back before modal goes.
    Platform::setPrompter(&prompter);
}

TEST_F(SimulateTest, WithoutALibraryTableNothingIsPosted) {
    open();
    // Removing the library table file leaves the simulation with no query to open and no stations
    // to draw.
    QFile::remove(CallLibrary::tablePath(dir.path()));
    openSimulation("5", "5");
    EXPECT_FALSE(sim->queryOpen());
    EXPECT_EQ(sim->Grid->model()->rowCount(), 0);
    nextTick();
    nextTick();
    EXPECT_TRUE(band432().empty());
    // Ticks with nothing to post still keep the timer running.
    EXPECT_TRUE(sim->Timer->isActive());
}

TEST_F(SimulateTest, StopEndsTheTicksAndStartResumesThem) {
    open();
    importLibrary({libraryLine("Q51ABC", "JN76TO", "", "1000000"),
                   libraryLine("Q9XYZ", "JN86AA", "", "1000000")});
    prompter.answers.assign(10, true);
    openSimulation("5", "5");
    // The grid shows both imported stations once Start has opened the query.
    EXPECT_EQ(sim->Grid->model()->rowCount(), 2);
    EXPECT_FALSE(sim->Button_Start->isEnabled());
    EXPECT_TRUE(sim->Button_Stop->isEnabled());
    nextTick();
    QTest::mouseClick(sim->Button_Stop, Qt::LeftButton);
    EXPECT_FALSE(sim->Timer->isActive());
    EXPECT_TRUE(sim->Button_Start->isEnabled());
    EXPECT_FALSE(sim->Button_Stop->isEnabled());
    // A minute passes on the stopped timer and polling it fires nothing, so the row count stays at
    // one.
    clock.advance(60000);
    sim->Timer->poll();
    EXPECT_EQ(band432().size(), 1u);
    // Closing the window leaves the simulation running.
    QTest::mouseClick(sim->Button_Start, Qt::LeftButton);
    sim->close();
    nextTick();
    EXPECT_EQ(band432().size(), 2u);
}

TEST(SyntheticKeysTest, ModifiersGoDownFirstAndComeUpLast) {
    const auto strokes = KeyStrokes(Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
    // held is the modifier set at that stroke. A modifier's press already includes itself, and its
    // release already leaves it out.
    struct Step {
        int key;
        bool press;
        Qt::KeyboardModifiers held;
        quint32 scan;
    };
    const Step expected[] = {
        {Qt::Key_Control, true, Qt::ControlModifier, 0x1D},
        {Qt::Key_Alt, true, Qt::ControlModifier | Qt::AltModifier, 0x38},
        {Qt::Key_Return, true, Qt::ControlModifier | Qt::AltModifier, 0x1C},
        {Qt::Key_Return, false, Qt::ControlModifier | Qt::AltModifier, 0x1C},
        {Qt::Key_Alt, false, Qt::ControlModifier, 0x38},
        {Qt::Key_Control, false, Qt::NoModifier, 0x1D},
    };
    ASSERT_EQ(strokes.size(), std::size(expected));
    for (size_t i = 0; i < strokes.size(); ++i) {
        EXPECT_EQ(strokes[i].key, expected[i].key) << i;
        EXPECT_EQ(strokes[i].press, expected[i].press) << i;
        EXPECT_EQ(strokes[i].held, expected[i].held) << i;
        EXPECT_EQ(strokes[i].scanCode, expected[i].scan) << i;
    }
    // A key with no modifiers is just one press and one release.
    EXPECT_EQ(KeyStrokes(Qt::Key_Return).size(), 2u);
}

TEST(SimulateMenuTest, TheTestMenuShowsOnlyWhenAskedFor) {
    QTemporaryDir home;
    RecordingPrompter prompter;
    ScriptedFileChooser files;
    ManualClock clock;
    // The main window reads these platform hooks. The inner block destroys w before the hooks are
    // cleared and before the locals they point to go away.
    Platform::setHomeFolder(home.path());
    Platform::setPrompter(&prompter);
    Platform::setFiles(&files);
    Platform::setClock(&clock);
    {
        T_Ostrelog w;
        w.firstShow();
        QMenu* test = w.menu("Test");
        // The Test menu stays hidden until showTestMenu is called.
        EXPECT_FALSE(test->menuAction()->isVisible());
        w.showTestMenu();
        EXPECT_TRUE(test->menuAction()->isVisible());
        QAction* simulate = w.action("SimulateContest");
        EXPECT_TRUE(simulate->isVisible());
        EXPECT_TRUE(simulate->isEnabled());
        // Showing the Test menu does not reveal the StatusBar action.
        EXPECT_FALSE(w.action("StatusBar")->isVisible());
        simulate->trigger();
        EXPECT_TRUE(w.simulate()->isVisible());
        EXPECT_EQ(w.simulate()->windowTitle(), "_Simulate");
        // The home folder's library (made empty at the first start) is the query.
        EXPECT_TRUE(w.simulate()->queryOpen());
        // Opening the simulation window does not start the timer; only Start does.
        EXPECT_FALSE(w.simulate()->Timer->isActive());
        w.close();
    }
    Platform::setPrompter(nullptr);
    Platform::setFiles(nullptr);
    Platform::setClock(nullptr);
}
