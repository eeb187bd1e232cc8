// The log window's entry line, typed into as the operator does.
#include "LogFormFixture.h"

#include "cat/Station.h"
#include "core/Bands.h"
#include "core/Locator.h"
#include "library/gui/CPartialSearch.h"
#include "log/gui/LogGrid.h"

#include <QHeaderView>
#include <QProcess>
#include <QSignalSpy>

TEST_F(LogFormTest, FrequencyTypedIntoCallTunesTheRadioAndIsLoggedWithTheNextQso) {
    open();
    // Six digits in the call field count as a frequency. Enter tunes the radio and clears the
    // field instead of moving on.
    type(form->Call, "144300");
    enter(form->Call);
    EXPECT_EQ(form->Call->text(), "");
    EXPECT_EQ(form->station()->frequency(), 144300);
    EXPECT_TRUE(form->LabelFrequency->isVisibleTo(form.get()));
    EXPECT_EQ(form->LabelFrequency->text(), FrequencyText(144300));
    EXPECT_TRUE(form->Call->hasFocus());

    logQsoByKeys("Q1ABC", "5", "JN76TO");
    ASSERT_EQ(contest.logTable.recordCount(), 1);
    contest.logTable.last();
    // The frequency is stored with the QSO as text in kHz.
    EXPECT_EQ(contest.logTable.current().Freq, "144300");
}

TEST_F(LogFormTest, ThreeDigitsAreNoFrequencyButAnIncompleteQso) {
    open();
    type(form->Call, "123");
    enter(form->Call);
    // Three digits stay in the call field and focus moves on, as with a call.
    EXPECT_EQ(form->Call->text(), "123");
    EXPECT_TRUE(form->Received_QSO_number->hasFocus());
    EXPECT_EQ(contest.logTable.recordCount(), 0);
    EXPECT_TRUE(prompter.questions.isEmpty());
}

TEST_F(LogFormTest, TransverterOffsetIsTakenOffWhatTheRadioIsSent) {
    // The offset is set before open() because the window applies it when it opens.
    options.transverterOffset = 116000;
    open();
    // The radio went to the band's default less the offset.
    EXPECT_EQ(form->station()->frequency(), DefaultFrequency("432 MHz") - 116000);
    // A radio report on 28150 kHz is 144150 kHz on the air: the band follows.
    form->station()->ApplyFrequency(28150);
    // The radio's 28150 plus the 116000 offset gives 144150 on the air, which is shown and selects
    // 144 MHz.
    EXPECT_EQ(form->LabelFrequency->text(), FrequencyText(144150));
    EXPECT_EQ(form->currentBand(), "144 MHz");
    form->Band->setCurrentIndex(1);
    // Band index 1 is 432 MHz, so the radio is sent 432200 - 116000 = 316200.
    EXPECT_EQ(form->station()->frequency(), 432200 - 116000);
}

TEST_F(LogFormTest, BandChangeSetsRangesSerialNumberAndRadio) {
    open();
    // addQso writes straight into the table; the window sees these records only when it re-reads
    // on a band change.
    addQso("Q1AAA", "144 MHz", 1);
    addQso("Q1BBB", "144 MHz", 2);
    form->Band->setCurrentIndex(0);
    EXPECT_EQ(form->currentBand(), "144 MHz");
    // Two QSOs on 144 MHz make the next serial number 3.
    EXPECT_EQ(form->Sent_QSO_number->text(), "3");
    EXPECT_EQ(form->Grid->model()->rowCount(), 2);
    EXPECT_EQ(form->station()->frequency(), DefaultFrequency("144 MHz"));
    EXPECT_TRUE(form->Call->hasFocus());
    // Alt+B steps to 432 MHz, which has no QSOs, so the serial restarts at 1 and the grid is
    // empty.
    QTest::keyClick(form->Call, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(form->currentBand(), "432 MHz");
    EXPECT_EQ(form->Sent_QSO_number->text(), "1");
    EXPECT_EQ(form->Grid->model()->rowCount(), 0);
    // "QSY" does the same, wrapping to the first band.
    type(form->Call, "QSY");
    enter(form->Call);
    EXPECT_EQ(form->currentBand(), "144 MHz");
    EXPECT_EQ(form->Call->text(), "");
}

TEST_F(LogFormTest, DateAndTimeCommandsOpenTheDialog) {
    open();
    for (const char* command : {"DATE", "TIME"}) {
        // The handler is registered before the command, because the dialog opens during enter().
        answerDialog<T_SetDateTime>([](T_SetDateTime* d) {
            EXPECT_EQ(d->EditTime->text(), "14:07");
            // The date is typed in the locale's short format, the format the window shows in
            // Date_.
            d->EditDate->setText(QLocale().toString(QDate(2026, 5, 3), QLocale::ShortFormat));
            d->EditTime->setText("23:59");
            QTest::keyClick(d->EditTime, Qt::Key_Return);
        });
        type(form->Call, command);
        enter(form->Call);
        EXPECT_TRUE(dialogSeen) << command;
        EXPECT_EQ(form->Call->text(), "");
        EXPECT_EQ(form->Time_->text(), "23:59");
        EXPECT_EQ(form->entryDate(), QDate(2026, 5, 3));
        EXPECT_FALSE(form->Time_->hasSelectedText());
        // The time is restored so that the next command's dialog again starts at 14:07, as the
        // handler expects.
        form->Time_->setText("14:07");
    }
    // Cancelled: nothing changes.
    answerDialog<T_SetDateTime>([](T_SetDateTime* d) {
        d->EditTime->setText("01:00");
        QTest::keyClick(d->EditTime, Qt::Key_Escape);
    });
    // setDateTime() opens the same dialog directly, without a typed command.
    form->setDateTime();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(form->Time_->text(), "14:07");
}

TEST_F(LogFormTest, OperatorIsSetByOponAndKeptOnCancel) {
    open();
    // The spy counts title changes, which should happen only when an operator is accepted.
    QSignalSpy titles(form.get(), &T_LogForm::titlesChanged);
    answerDialog<T_Operator>([](T_Operator* d) {
        EXPECT_EQ(d->windowTitle(), "Set operator");
        d->Operator->clear();
        // The name is typed in lower case but stored in upper case.
        QTest::keyClicks(d->Operator, "q9op");
        QTest::keyClick(d->Operator, Qt::Key_Return);
    });
    type(form->Call, "OPON");
    enter(form->Call);
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(contest.activeOperator, "Q9OP");
    EXPECT_EQ(titles.count(), 1);
    answerDialog<T_Operator>([](T_Operator* d) {
        QTest::keyClicks(d->Operator, "X");
        QTest::keyClick(d->Operator, Qt::Key_Escape);
    });
    // Cancelling leaves the operator alone and emits no title change.
    form->setOperator();
    EXPECT_EQ(contest.activeOperator, "Q9OP");
    EXPECT_EQ(titles.count(), 1);
}

TEST_F(LogFormTest, LocatorShowsDistanceAndHeading) {
    open();
    // U+00B0 is the degree sign appended to headings.
    const QString deg = QString(QChar(0xB0));
    struct Case {
        const char* typed;
        QString distance, heading;
        int azimuthTag;
    } cases[] = {
        {"JN7?TO", "0", "??" + deg, -1},
        {"JN76TO", QString::number(Distance("JN75DS", "JN76TO")),
         QString::number(Azimuth("JN75DS", "JN76TO")) + deg, Azimuth("JN75DS", "JN76TO")},
        {"JN76", "", "", -1},
    };
    for (const Case& c : cases) {
        form->Received_WWL->setFocus();
        // The field is emptied, prefix included, so each case's typed text is the whole locator.
        form->Received_WWL->clear();
        type(form->Received_WWL, c.typed);
        EXPECT_EQ(form->QSO_distance->text(), c.distance) << c.typed;
        EXPECT_EQ(form->QSO_azimuth->text(), c.heading) << c.typed;
        EXPECT_EQ(form->azimuthTag(), c.azimuthTag) << c.typed;
    }
}

TEST_F(LogFormTest, NewMultiplierIsShownOnlyInTypeOneUntilCounted) {
    open(1);
    // The field starts with "JN", so typing "76TO" completes it to JN76TO.
    type(form->Received_WWL, "76TO");
    EXPECT_EQ(form->Received_WWL->text(), "JN76TO");
    EXPECT_EQ(form->statusText(), "New mult!");

    addQso("Q1AAA", "432 MHz", 1, "JN76TO");
    form->bandChange(); // recounts the band
    // The field is put back to the bare prefix before typing again.
    form->Received_WWL->setText("JN");
    type(form->Received_WWL, "76TO");
    EXPECT_EQ(form->statusText(), "");
}

TEST_F(LogFormTest, NoMultiplierMessageInTypeZero) {
    open(0);
    type(form->Received_WWL, "76TO");
    EXPECT_EQ(form->statusText(), "");
}

TEST_F(LogFormTest, DownStepsThroughTheLibraryLocatorsAndWraps) {
    // The library line gives Q1LIB two locators, JN76TO and JN65AB.
    importLibrary({libraryLine("Q1LIB", "JN76TO", "JN65AB", "1100000")});
    open();
    type(form->Call, "Q1LIB");
    ASSERT_TRUE(form->LibraryLocators[0]->isVisibleTo(form.get()));
    EXPECT_EQ(form->LibraryLocators[0]->text(), "JN76TO");
    EXPECT_EQ(form->LibraryLocators[1]->text(), "JN65AB");
    EXPECT_FALSE(form->LibraryLocators[2]->isVisibleTo(form.get()));
    // Right-aligned in list order: the last locator at the right edge.
    EXPECT_LT(form->LibraryLocators[0]->x(), form->LibraryLocators[1]->x());
    // In Qt, geometry().right() is x + width - 1, so the last label ends on the status line's last
    // pixel.
    EXPECT_EQ(form->LibraryLocators[1]->geometry().right(), form->StatusLine->width() - 1);
    // The heading points to the first library locator at once.
    EXPECT_EQ(form->azimuthTag(), Azimuth("JN75DS", "JN76TO"));
    // The band display shows the library's bands.
    EXPECT_EQ(form->DisplayQRV->libraryFlags(),
              BandBitsText(BandBit("144 MHz") | BandBit("432 MHz")));
    form->Received_WWL->setFocus();
    QStringList seen;
    // Down steps through the two library locators and wraps back to the first on the third press.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(form->Received_WWL, Qt::Key_Down);
        seen << form->Received_WWL->text();
    }
    EXPECT_EQ(seen, QStringList({"JN76TO", "JN65AB", "JN76TO"}));
    // The cursor sits after the six characters, so typing goes on at the end.
    EXPECT_EQ(form->Received_WWL->cursorPosition(), 6);
    // A click on a label does the same.
    form->LibraryLocators[1]->click();
    EXPECT_EQ(form->Received_WWL->text(), "JN65AB");
}

TEST_F(LogFormTest, DupeIsShownSoundedAndTheGridMovesToIt) {
    importLibrary({libraryLine("Q1DUP", "JN76TO", "", "1000000")});
    open();
    form->Band->setCurrentIndex(0);
    // The received number 33 is what the dupe status reports.
    addQso("Q1DUP", "144 MHz", 1, "JN76TO", 33);
    addQso("Q1XYZ", "144 MHz", 2);
    form->bandChange();
    type(form->Call, "Q1DUP");
    EXPECT_EQ(form->Duplicate_QSO->text(), "Dupe");
    EXPECT_EQ(form->statusText(), "Dupe! Received QSO number: 33");
    const std::vector<RecordingSpeaker::Tone> pattern = {
        {800, 80}, {0, 40}, {800, 40}, {0, 40}, {800, 40}};
    EXPECT_TRUE(speaker.tones == pattern);
    EXPECT_FALSE(form->LibraryLocators[0]->isVisibleTo(form.get()));
    EXPECT_FALSE(form->DisplayQRV->isVisibleTo(form.get()));
    // The log table's cursor and the grid move to the earlier QSO, the first record of the band.
    EXPECT_EQ(contest.logTable.current().Sent_QSO_number, 1);
    EXPECT_EQ(form->Grid->currentIndex().row(), 0);

    // One more letter: no dupe, the band display is back, the log view at its end again.
    speaker.tones.clear();
    // The call becomes Q1DUPX, which matches no QSO.
    type(form->Call, "X");
    EXPECT_EQ(form->Duplicate_QSO->text(), "");
    EXPECT_EQ(form->statusText(), "");
    EXPECT_TRUE(form->DisplayQRV->isVisibleTo(form.get()));
    EXPECT_TRUE(speaker.tones.empty());
    // The cursor returns to the band's last record.
    EXPECT_EQ(contest.logTable.current().Sent_QSO_number, 2);
}

TEST_F(LogFormTest, DupeWithinTheBandPutsTheGridOnItsRow) {
    open();
    // The sound is switched off so no dupe tones are recorded.
    form->options.soundOnDupe = false;
    form->Band->setCurrentIndex(0);
    addQso("Q1AAA", "144 MHz", 1);
    addQso("Q1DUP", "144 MHz", 2);
    addQso("Q1ZZZ", "144 MHz", 3);
    // The 432 MHz Q1DUP is on another band and is ignored by the 144 MHz lookup.
    addQso("Q1DUP", "432 MHz", 2);
    form->bandChange();
    type(form->Call, "Q1DUP");
    EXPECT_EQ(form->Duplicate_QSO->text(), "Dupe");
    EXPECT_EQ(contest.logTable.current().Call, "Q1DUP");
    EXPECT_EQ(contest.logTable.current().Band, "144 MHz");
    // Q1DUP is the second of the band's three records: recNo counts from 1 and the grid row from
    // 0.
    EXPECT_EQ(contest.logTable.recNo(), 2);
    EXPECT_EQ(form->Grid->currentIndex().row(), 1);
}

TEST_F(LogFormTest, DupeOptionsSilenceTheToneAndTheMessage) {
    open();
    form->options.soundOnDupe = false;
    form->options.showDupeStatus = false;
    addQso("Q1DUP", "432 MHz", 1);
    form->bandChange();
    type(form->Call, "Q1DUP");
    EXPECT_EQ(form->Duplicate_QSO->text(), "Dupe");
    EXPECT_TRUE(speaker.tones.empty());
    EXPECT_EQ(form->statusText(), "");
}

TEST_F(LogFormTest, ModeSetsReportsAndTheRadioMode) {
    open();
    struct Case {
        const char* mode;
        const char* sent;
        int sentLength;
        const char* received;
        int receivedLength;
        int radioMode;
    } cases[] = {
        {"CW", "599", 3, "599", 3, RigMode::CW}, {"S/C", "599", 3, "59", 2, RigMode::USB},
        {"C/S", "59", 2, "599", 3, RigMode::CW}, {"FM", "59", 2, "59", 2, RigMode::FM},
        {"SSB", "59", 2, "59", 2, RigMode::USB},
    };
    for (const Case& c : cases) {
        form->ModeCombo->setCurrentIndex(form->ModeCombo->findText(c.mode));
        EXPECT_EQ(form->Mode->text(), c.mode);
        EXPECT_EQ(form->Sent_RST->text(), c.sent) << c.mode;
        EXPECT_EQ(form->Sent_RST->length(), c.sentLength) << c.mode;
        EXPECT_EQ(form->Received_RST->text(), c.received) << c.mode;
        EXPECT_EQ(form->Received_RST->length(), c.receivedLength) << c.mode;
        EXPECT_EQ(form->station()->mode(), c.radioMode) << c.mode;
        // The selected mode's list index is kept in the contest.
        EXPECT_EQ(contest.activeMode, form->ModeCombo->currentIndex());
    }
}

TEST_F(LogFormTest, ModeListOffersEveryModeAndAltMSteps) {
    open();
    QStringList modes;
    for (int i = 0; i < form->ModeCombo->count(); ++i)
        modes << form->ModeCombo->itemText(i);
    EXPECT_EQ(modes, QStringList({"SSB", "CW", "S/C", "C/S", "AM", "FM", "RTTY", "SSTV", "ATV"}));
    // Index 8 is ATV, the last mode, so Alt+M wraps to SSB and then steps to CW.
    form->ModeCombo->setCurrentIndex(8);
    QTest::keyClick(form->Call, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(form->Mode->text(), "SSB");
    QTest::keyClick(form->Call, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(form->Mode->text(), "CW");
}

TEST_F(LogFormTest, RadioModeReportsSelectTheMode) {
    open();
    form->ModeCombo->setCurrentIndex(form->ModeCombo->findText("S/C"));
    // LSB maps to a mode that S/C already covers, so the cross mode stays. FM and CW reports
    // replace it.
    form->station()->ApplyMode(RigMode::LSB);
    EXPECT_EQ(form->Mode->text(), "S/C"); // the cross mode stays
    form->station()->ApplyMode(RigMode::FM);
    EXPECT_EQ(form->Mode->text(), "FM");
    form->station()->ApplyMode(RigMode::CW);
    EXPECT_EQ(form->Mode->text(), "CW");
}

TEST_F(LogFormTest, ChannelFieldOnlyInTypeOneFmAndInTheTabOrder) {
    open(1);
    // In SSB the channel field is hidden, even in contest type 1.
    EXPECT_FALSE(form->Received_Exchange->isVisibleTo(form.get()));
    form->ModeCombo->setCurrentIndex(form->ModeCombo->findText("FM"));
    EXPECT_TRUE(form->Received_Exchange->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Grid->columnShown(Col::Received_Exchange));
    form->Call->setFocus();
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order,
              QStringList({"Received_QSO_number", "Received_Exchange", "Received_WWL", "Call"}));
    // Shift+Tab from the call field wraps back to the locator.
    QTest::keyClick(form->Call, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(form->Received_WWL->hasFocus());
    // Alt+M away from FM leaves the channel field for the locator.
    form->Received_Exchange->setFocus();
    QTest::keyClick(form->Received_Exchange, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(form->Received_WWL->hasFocus());
    EXPECT_FALSE(form->Received_Exchange->isVisibleTo(form.get()));
}

TEST_F(LogFormTest, KeysOfTheEntryFields) {
    open();
    RecordingKeyer keyer;
    form->setKeyer(&keyer);
    type(form->Call, "Q1A");
    // A comma in the call field jumps to the sent report and a period to the received report,
    // without changing the call.
    QTest::keyClick(form->Call, ',');
    EXPECT_TRUE(form->Sent_RST->hasFocus());
    QTest::keyClick(form->Sent_RST, '.');
    EXPECT_TRUE(form->Received_RST->hasFocus());
    EXPECT_EQ(form->Call->text(), "Q1A");
    // Space moves on without posting.
    form->Call->setFocus();
    QTest::keyClick(form->Call, Qt::Key_Space);
    EXPECT_TRUE(form->Received_QSO_number->hasFocus());
    EXPECT_EQ(form->Call->text(), "Q1A");
    // Only digits in the received number.
    type(form->Received_QSO_number, "1a2");
    EXPECT_EQ(form->Received_QSO_number->text(), "12");
    // Character 184 never reaches a field.
    form->Call->setFocus();
    // A raw event is sent so that character 184 arrives as text, as it would from a keyboard.
    QKeyEvent cedilla(QEvent::KeyPress, Qt::Key_cedilla, Qt::NoModifier, QString(QChar(184)));
    QApplication::sendEvent(form->Call, &cedilla);
    EXPECT_EQ(form->Call->text(), "Q1A");
    // The grave accent keys the transmitter while held; letters stop the repeat.
    QTest::keyPress(form->Call, Qt::Key_QuoteLeft);
    QTest::keyRelease(form->Call, Qt::Key_QuoteLeft);
    EXPECT_EQ(keyer.ptt, QList<bool>({true, false}));
    EXPECT_EQ(form->Call->text(), "Q1A");
    type(form->Call, "B");
    EXPECT_GE(keyer.repeatStops, 1);
    EXPECT_EQ(form->Call->text(), "Q1AB");
    // Leaving the received number writes it as a number.
    form->Received_QSO_number->setText("007");
    form->Received_QSO_number->setFocus();
    form->Call->setFocus();
    EXPECT_EQ(form->Received_QSO_number->text(), "7");
    // SOUND switches the monitor of the mode: the SSB monitor in SSB.
    form->Call->clear();
    type(form->Call, "SOUND");
    enter(form->Call);
    EXPECT_EQ(keyer.monitor, (QList<QPair<bool, bool>>{{false, true}}));
    // The keyer lives on this test's stack, so the window is detached from it before it goes away.
    form->setKeyer(nullptr);
}

TEST_F(LogFormTest, EnterPostsAndResetsTheEntryLine) {
    open();
    const int distance = Distance("JN75DS", "JN76TO");
    logQsoByKeys("Q1ABC", "5", "JN76TO");
    ASSERT_EQ(contest.logTable.recordCount(), 1);
    contest.logTable.last();
    const QsoRecord r = contest.logTable.current();
    EXPECT_EQ(r.Call, "Q1ABC");
    EXPECT_EQ(r.Band, "432 MHz");
    EXPECT_EQ(r.Time, QTime(14, 7));
    EXPECT_EQ(r.Date, QDate(2026, 5, 2));
    EXPECT_EQ(r.Sent_QSO_number, 1);
    EXPECT_EQ(r.QSO_points, distance);
    // Ready for the next QSO.
    EXPECT_EQ(form->Call->text(), "");
    EXPECT_EQ(form->Received_QSO_number->text(), "");
    EXPECT_EQ(form->Received_WWL->text(), "JN");
    EXPECT_EQ(form->Sent_QSO_number->text(), "2");
    EXPECT_TRUE(form->Call->hasFocus());
    EXPECT_EQ(form->Grid->model()->rowCount(), 1);
    // The score line is built from the window's own summary of the log.
    EXPECT_EQ(form->LabelODX->text(), ScoreLineText(form->summary()));
    // The last QSO's heading and distance go with it: nothing points at the next station.
    EXPECT_EQ(form->QSO_azimuth->text(), "");
    EXPECT_EQ(form->QSO_distance->text(), "");
}

TEST_F(LogFormTest, PostContestModeTypesTimeByHand) {
    open();
    // The spy shows that the POSTCONTEST command emits its signal exactly once.
    QSignalSpy entered(form.get(), &T_LogForm::postContestEntered);
    type(form->Call, "POSTCONTEST");
    enter(form->Call);
    EXPECT_EQ(form->mode(), T_LogForm::PostContest);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(form->Call->text(), "");
    // The clock leaves the fields alone.
    form->Time_->setText("10:00");
    // The clock advances a minute and ticks, but the time field keeps the hand-typed 10:00.
    clock.advance(60000);
    form->clockTick();
    EXPECT_EQ(form->Time_->text(), "10:00");
    // After the locator the time is next; after posting the entry starts there.
    form->Received_WWL->setFocus();
    // In post-contest entry, Space in the locator field leads on to the time field.
    QTest::keyClick(form->Received_WWL, Qt::Key_Space);
    EXPECT_TRUE(form->Time_->hasFocus());
    logQsoByKeys("Q1ABC", "5", "JN76TO");
    EXPECT_EQ(contest.logTable.recordCount(), 1);
    contest.logTable.last();
    EXPECT_EQ(contest.logTable.current().Time, QTime(10, 0));
    // After posting, entry starts again at the time field, ready for the next hand-typed time.
    EXPECT_TRUE(form->Time_->hasFocus());
}

TEST_F(LogFormTest, ClockFillsDateTimeAndSerialInContestMode) {
    open();
    // At 00:01:30 UTC the seconds are dropped and the date rolls to the third.
    clock.setUtc(QDateTime(QDate(2026, 5, 3), QTime(0, 1, 30), Qt::UTC));
    form->clockTick();
    EXPECT_EQ(form->Time_->text(), "00:01");
    EXPECT_EQ(form->entryDate(), QDate(2026, 5, 3));
    EXPECT_EQ(form->Date_->text(), QLocale().toString(QDate(2026, 5, 3), QLocale::ShortFormat));
    addQso("Q1AAA", "432 MHz", 1);
    form->clockTick();
    // In contest mode a tick alone picks up the QSO written behind the window's back and raises
    // the serial to 2.
    EXPECT_EQ(form->Sent_QSO_number->text(), "2");
    RecordingClockWindow window;
    form->setClockWindow(&window);
    form->clockTick();
    // The clock window gets the next serial number with a "#" in front.
    EXPECT_EQ(window.number, "#2");
    form->setClockWindow(nullptr);
}

TEST_F(LogFormTest, QsosOfAnotherProgramAppearAtTheRefreshInterval) {
    open();
    // A separate program writes three QSOs into the same contest.
    ASSERT_EQ(
        QProcess::execute(OSTRELOG_WRITER_PATH, {contest.descriptorPath(), "432 MHz", "Q2W", "3"}),
        0);
    for (int tick = 1; tick < 6; ++tick)
        form->clockTick();
    // Five ticks are not yet enough for a refresh, so the grid stays empty.
    EXPECT_EQ(form->Grid->model()->rowCount(), 0);
    form->clockTick(); // the sixth: three seconds
    EXPECT_EQ(form->Grid->model()->rowCount(), 3);
    // Three QSOs from the other program make the window's next serial number 4.
    EXPECT_EQ(form->Sent_QSO_number->text(), "4");
    EXPECT_EQ(contest.logTable.current().Sent_QSO_number, 3);

    // In post-contest entry the table is not re-read.
    form->setMode(T_LogForm::PostContest);
    form->Band->setCurrentIndex(0);
    ASSERT_EQ(
        QProcess::execute(OSTRELOG_WRITER_PATH, {contest.descriptorPath(), "144 MHz", "Q3W", "2"}),
        0);
    // Even twelve ticks bring no re-read in post-contest entry.
    for (int tick = 0; tick < 12; ++tick)
        form->clockTick();
    EXPECT_EQ(form->Grid->model()->rowCount(), 0);
    // A band change re-reads it.
    form->Band->setCurrentIndex(1);
    form->Band->setCurrentIndex(0);
    // Switching to band 1 and back to band 0 re-reads the table, showing the other program's two
    // 144 MHz QSOs.
    EXPECT_EQ(form->Grid->model()->rowCount(), 2);
}

TEST_F(LogFormTest, ClearingEmptiesTheLine) {
    open();
    // Alt+W and F11 each must empty the line, clear the status and return focus to the call field.
    for (auto key :
         {std::pair{Qt::Key_W, Qt::AltModifier}, std::pair{Qt::Key_F11, Qt::NoModifier}}) {
        type(form->Call, "Q1ABC");
        type(form->Received_QSO_number, "12");
        form->showStatus("something");
        // The key is sent to the number field to show that clearing works from any field.
        QTest::keyClick(form->Received_QSO_number, key.first, key.second);
        EXPECT_EQ(form->Call->text(), "");
        EXPECT_EQ(form->Received_QSO_number->text(), "");
        EXPECT_EQ(form->Received_WWL->text(), "JN");
        EXPECT_EQ(form->statusText(), "");
        EXPECT_TRUE(form->Call->hasFocus());
    }
}

TEST_F(LogFormTest, WebSearchOnlyForTheAuthorsStations) {
    for (const char* own : {"Q9KLM", "Q9ABC"}) {
        // The second open() argument is the station's own call, and it decides whether the search
        // is allowed.
        open(0, own);
        QList<QUrl> opened;
        // openUrl is replaced so the URL is recorded instead of opened.
        form->openUrl = [&](const QUrl& u) { opened << u; };
        type(form->Call, "Q1ABC");
        QTest::keyClick(form->Call, Qt::Key_G, Qt::AltModifier);
        if (QString(own) == "Q9KLM") {
            ASSERT_EQ(opened.size(), 1);
            // Only the end of the URL is checked: the query carries the typed call.
            EXPECT_TRUE(opened[0].toString().endsWith("sourceid=navclient&ie=UTF-8&q=Q1ABC"));
        } else {
            EXPECT_TRUE(opened.isEmpty());
        }
        EXPECT_EQ(form->Call->text(), "Q1ABC");
    }
}

TEST_F(LogFormTest, EntryFieldsStandUnderTheGridColumns) {
    open();
    QHeaderView* h = form->Grid->horizontalHeader();
    const int time = h->sectionSize(LogGridModel::sectionOf(Col::Time));
    const int call = h->sectionSize(LogGridModel::sectionOf(Col::Call));
    EXPECT_EQ(form->Time_->x(), 1);
    // The time field is its column's width plus 13 pixels. The call field follows one pixel later,
    // so its x is 1 + time + 13 + 1.
    EXPECT_EQ(form->Time_->width(), time + 13);
    EXPECT_EQ(form->Call->x(), 1 + time + 13 + 1);
    EXPECT_EQ(form->Call->width(), call);
    EXPECT_EQ(form->ModeCombo->geometry(), form->Mode->geometry());
    EXPECT_EQ(form->QSO_azimuth->width(),
              h->sectionSize(LogGridModel::sectionOf(Col::QSO_azimuth)) + 10);
    // Resizing the grid column resizes the field under it.
    h->resizeSection(LogGridModel::sectionOf(Col::Call), call + 20);
    EXPECT_EQ(form->Call->width(), call + 20);
}

TEST(Station, BaseDriverAppliesRequestsLocallyAndReportsChangesOnce) {
    TStation s;
    QList<double> freqs;
    QList<int> modes;
    QList<bool> rig;
    int telegrams = 0;
    s.OnChangeFrequency = [&](double f) { freqs << f; };
    s.OnChangeMode = [&](int m) { modes << m; };
    s.OnRig = [&](bool a) { rig << a; };
    s.OnSendTelegram = [&](const QByteArray&) { ++telegrams; };
    // A repeated request for the same value, and a report of it, produce a single change callback.
    s.SetFrequency(144300);
    s.SetFrequency(144300);
    s.ApplyFrequency(144300);
    s.SetMode(RigMode::USB);
    s.ApplyMode(RigMode::USB);
    EXPECT_EQ(freqs, QList<double>({144300}));
    EXPECT_EQ(modes, QList<int>({RigMode::USB}));
    // The base driver applies requests locally and sends no telegrams to a radio.
    EXPECT_EQ(telegrams, 0);
    EXPECT_EQ(s.pollInterval(), 0u);
    // Two polls report the rig as present and then absent.
    s.PollTick();
    s.PollTick();
    EXPECT_EQ(rig, QList<bool>({true, false}));
    EXPECT_EQ(TStation::BaudRateNames().size(), 16);
}

TEST_F(LogFormTest, FocusedFieldTakesTheHighlightColour) {
    options.highlight = QColor(10, 20, 30);
    open();
    form->Received_WWL->setFocus();
    // Only the focused field gets the highlight colour as its base colour.
    EXPECT_EQ(form->Received_WWL->palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_NE(form->Call->palette().color(QPalette::Base), QColor(10, 20, 30));
    form->Call->setFocus();
    EXPECT_NE(form->Received_WWL->palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_EQ(form->Call->palette().color(QPalette::Base), QColor(10, 20, 30));
}

TEST_F(LogFormTest, LeavingCallPointsToTheFirstLibraryLocator) {
    // Q1UNK's library locator contains "?", so no heading can be computed from it.
    importLibrary({libraryLine("Q1LIB", "JN86AA", "", "1000000"),
                   libraryLine("Q1UNK", "JN8???", "", "1000000")});
    open();
    const QString deg = QString(QChar(0xB0));
    type(form->Call, "Q1LIB");
    // The heading is cleared first, so any heading seen must come from leaving the call field.
    form->QSO_azimuth->clear();
    form->Received_WWL->setFocus();
    EXPECT_EQ(form->QSO_azimuth->text(), QString::number(Azimuth("JN75DS", "JN86AA")) + deg);
    // A library locator with "?" gives no heading.
    form->Call->clear();
    type(form->Call, "Q1UNK");
    form->QSO_azimuth->clear();
    form->Received_WWL->setFocus();
    EXPECT_EQ(form->QSO_azimuth->text(), "");
}

TEST_F(LogFormTest, EnteringCallAfterAnAbandonedDupeClearsTheLine) {
    open();
    addQso("Q1DUP", "432 MHz", 1);
    form->bandChange();
    type(form->Call, "Q1DUP");
    // The lookup found a dupe, which the line is then abandoned with.
    ASSERT_TRUE(form->lastLookupDupe());
    form->Received_QSO_number->setFocus();
    form->Received_WWL->setFocus(); // the empty number became "0"
    EXPECT_EQ(form->Received_QSO_number->text(), "0");
    // Returning to the call after an abandoned dupe empties the line, including the "0" left in
    // the number field.
    form->Call->setFocus();
    EXPECT_EQ(form->Call->text(), "");
    EXPECT_EQ(form->Received_QSO_number->text(), "");
    EXPECT_EQ(form->Duplicate_QSO->text(), "");
}

TEST_F(LogFormTest, MinusInAFullLocatorListsItsStations) {
    open();
    form->Received_WWL->setFocus();
    type(form->Received_WWL, "76TO");
    // The minus is not inserted. With a full locator it switches the partial search to listing the
    // stations of that locator.
    QTest::keyClick(form->Received_WWL, '-');
    EXPECT_EQ(form->Received_WWL->text(), "JN76TO");
    EXPECT_EQ(form->partialSearch()->engine().mode(), PartialSearch::Mode::Locator);
}

TEST_F(LogFormTest, DoubleClickOnTimeOpensTheDialogAndQrtClosesTheProgram) {
    open();
    answerDialog<T_SetDateTime>([](T_SetDateTime* d) {
        d->EditTime->setText("12:34");
        // Enter in the date field accepts the dialog, as Return in the time field does.
        QTest::keyClick(d->EditDate, Qt::Key_Enter);
    });
    QTest::mouseDClick(form->Time_, Qt::LeftButton);
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(form->Time_->text(), "12:34");

    QMainWindow main;
    // The form is placed in a main window so that QRT has a visible window to close.
    form->setParent(&main);
    main.setCentralWidget(form.get());
    main.show();
    type(form->Call, "QRT");
    enter(form->Call);
    EXPECT_FALSE(main.isVisible());
    // The form is held by the fixture's smart pointer, so it is taken out of main before main's
    // destructor would delete its children.
    form->setParent(nullptr);
}

TEST_F(LogFormTest, EscapeLeavesBrowsingForTheCallField) {
    open();
    RecordingKeyer keyer;
    form->setKeyer(&keyer);
    form->setMode(T_LogForm::Browsing);
    form->Received_WWL->setFocus();
    // Escape in browsing mode returns to contest entry, puts focus on the call field and stops the
    // keyer once.
    QTest::keyClick(form->Received_WWL, Qt::Key_Escape);
    EXPECT_EQ(form->mode(), T_LogForm::ContestEntry);
    EXPECT_TRUE(form->Call->hasFocus());
    EXPECT_EQ(keyer.stops, 1);
    form->setKeyer(nullptr);
}

TEST_F(LogFormTest, FrequencyTooLargeForAnIntegerIsReported) {
    open();
    const double before = form->station()->frequency();
    // Eleven digits exceed the 32-bit int maximum of 2147483647. The window reports the number and
    // leaves the radio and the log unchanged.
    type(form->Call, "99999999999");
    enter(form->Call);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains("99999999999"));
    EXPECT_EQ(form->station()->frequency(), before);
    EXPECT_EQ(contest.logTable.recordCount(), 0);
}

TEST_F(LogFormTest, LeavingTheChannelFieldChecksTheSimplexChannel) {
    open(1);
    form->Band->setCurrentIndex(0); // 144 MHz
    form->ModeCombo->setCurrentIndex(form->ModeCombo->findText("FM"));
    type(form->Received_Exchange, "500"); // 145500 kHz is channel V40
    // Tab out of the field runs the same simplex check as Enter: "500" becomes 40 and is refused,
    // keeping focus.
    QTest::keyClick(form->Received_Exchange, Qt::Key_Tab);
    EXPECT_EQ(form->Received_Exchange->text(), "40");
    EXPECT_EQ(form->statusText(), "Wrong simplex channel (contest rules don't allow using V40)!!!");
    EXPECT_TRUE(form->Received_Exchange->hasFocus());
    form->Received_Exchange->clear();
    type(form->Received_Exchange, "23");
    // Channel 23 passes, and Tab moves on to the locator.
    QTest::keyClick(form->Received_Exchange, Qt::Key_Tab);
    EXPECT_TRUE(form->Received_WWL->hasFocus());
}
