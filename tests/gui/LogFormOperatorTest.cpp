// What operators met in the first hour at the entry line: stray keys, the caret, the mode
// list's keys, fonts, the dupe mark, and the score line outside contest entry.
#include "LogFormFixture.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTimer>

// A command key that opens a dialog (Alt+E) finds it cancelled, as an operator's Esc would.
static void closeDialogs() {
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
}

TEST_F(LogFormTest, AltLettersOfCommandsNeverTypeTheirLetter) {
    open();
    // Built or not yet built, each of these keys names a command.
    const Qt::Key keys[] = {Qt::Key_H, Qt::Key_S, Qt::Key_K, Qt::Key_E, Qt::Key_N, Qt::Key_R,
                            Qt::Key_Y, Qt::Key_T, Qt::Key_U, Qt::Key_D, Qt::Key_A, Qt::Key_G};
    type(form->Call, "Q1AB");
    for (Qt::Key k : keys) {
        SCOPED_TRACE(QKeySequence(k).toString().toStdString());
        closeDialogs();
        QTest::keyClick(form->Call, k, Qt::AltModifier);
        EXPECT_EQ(form->Call->text(), "Q1AB");
    }
    type(form->Received_WWL, "76");
    for (Qt::Key k : keys) {
        SCOPED_TRACE(QKeySequence(k).toString().toStdString());
        closeDialogs();
        QTest::keyClick(form->Received_WWL, k, Qt::AltModifier);
        EXPECT_EQ(form->Received_WWL->text(), "JN76");
    }
    // A letter without Alt still types.
    type(form->Call, "C");
    EXPECT_EQ(form->Call->text(), "Q1ABC");
}

// The caret goes to the end of the call whichever way the field is entered, so the next key
// adds to the call instead of replacing it.
TEST_F(LogFormTest, CallIsEnteredWithTheCaretAtItsEnd) {
    struct Case {
        const char* name;
        std::function<void()> back; // from wherever the focus is, back to the call
    };
    const Case cases[] = {
        {"refused Enter in the locator", [this] { enter(form->Received_WWL); }},
        {"Tab around the stops", [this] { QTest::keyClick(form->Received_WWL, Qt::Key_Tab); }},
        {"Space in the locator", [this] { QTest::keyClick(form->Received_WWL, Qt::Key_Space); }},
        {"Shift+Tab from the received number",
         [this] {
             form->Received_QSO_number->setFocus();
             QTest::keyClick(form->Received_QSO_number, Qt::Key_Backtab, Qt::ShiftModifier);
         }},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->clearEntryLine();
        type(form->Call, "Q1AB");
        enter(form->Call); // refused: nothing else is filled in
        EXPECT_EQ(contest.logTable.recordCount(), 0);
        form->Received_WWL->setFocus();
        c.back();
        ASSERT_TRUE(form->Call->hasFocus());
        EXPECT_FALSE(form->Call->hasSelectedText());
        EXPECT_EQ(form->Call->cursorPosition(), 4);
        QTest::keyClick(form->Call, Qt::Key_C);
        EXPECT_EQ(form->Call->text(), "Q1ABC");
    }
}

TEST_F(LogFormTest, EntryKeysWorkWhileTheModeListHasTheFocus) {
    open();
    struct Case {
        const char* name;
        std::function<void()> key;
        QWidget* focus;
    };
    const Case cases[] = {
        {"comma", [this] { QTest::keyClick(form->ModeCombo, ','); }, form->Sent_RST},
        {"full stop", [this] { QTest::keyClick(form->ModeCombo, '.'); }, form->Received_RST},
        {"Enter", [this] { QTest::keyClick(form->ModeCombo, Qt::Key_Return); }, form->Received_WWL},
    };
    const QString mode = form->Mode->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->ModeCombo->setFocus();
        ASSERT_TRUE(form->ModeCombo->hasFocus());
        c.key();
        EXPECT_TRUE(c.focus->hasFocus());
        EXPECT_EQ(form->Mode->text(), mode);
    }
    EXPECT_EQ(contest.logTable.recordCount(), 0);
}

TEST_F(LogFormTest, EntryFontReachesLibraryLocatorsAndFrequency) {
    open();
    form->setEntryFont("DejaVu Serif");
    for (TLibraryLocatorLabel* l : form->LibraryLocators)
        EXPECT_EQ(l->font().family(), "DejaVu Serif") << l->objectName().toStdString();
    EXPECT_EQ(form->LabelFrequency->font().family(), "DejaVu Serif");
    EXPECT_EQ(form->LabelODX->font().family(), "DejaVu Serif");
}

TEST_F(LogFormTest, DupeMarkStandsClearOfTheHeading) {
    open();
    addQso("Q1DUP", "432 MHz", 1);
    addQso("Q1XYZ", "432 MHz", 2);
    form->bandChange();
    type(form->Call, "Q1DUP");
    ASSERT_EQ(form->Duplicate_QSO->text(), "Dupe");
    form->QSO_azimuth->setText("359°");
    const QImage img = form->EntryPanel->grab().toImage();
    const QRect dupe = form->Duplicate_QSO->geometry();
    int firstRed = -1;
    for (int x = dupe.left(); x <= dupe.right() && firstRed < 0; ++x)
        for (int y = dupe.top(); y <= dupe.bottom(); ++y) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100) {
                firstRed = x;
                break;
            }
        }
    ASSERT_GE(firstRed, 0);
    // The heading's last inked column: the gap is measured between the inks.
    const QRect heading = form->QSO_azimuth->geometry();
    int lastInk = -1;
    for (int x = heading.right(); x >= heading.left() && lastInk < 0; --x)
        for (int y = heading.top(); y <= heading.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                lastInk = x;
                break;
            }
    ASSERT_GE(lastInk, 0);
    EXPECT_GE(firstRed - lastInk, 8);
}

// Outside contest entry the recount waits: the score line and the multiplier marks keep the
// last contest-mode values until a recount there.
TEST_F(LogFormTest, ScoreLineIsRebuiltOnlyInContestEntry) {
    for (const int mode : {int(T_LogForm::PostContest), int(T_LogForm::Browsing)}) {
        SCOPED_TRACE(mode);
        open(1);
        const QString before = form->LabelODX->text();
        form->setMode(mode);
        addQso("Q1NEW", "432 MHz", 1, "JN76TO");
        form->updateScoreLine();
        EXPECT_EQ(form->LabelODX->text(), before);
        EXPECT_EQ(form->summary().qsoCount, 0);
        contest.logTable.last();
        EXPECT_EQ(contest.logTable.current().New_WWL, "");

        form->setMode(T_LogForm::ContestEntry);
        form->updateScoreLine();
        EXPECT_NE(form->LabelODX->text(), before);
        EXPECT_EQ(form->summary().qsoCount, 1);
        contest.logTable.refresh();
        contest.logTable.last();
        EXPECT_EQ(contest.logTable.current().New_WWL, "N");
    }
}
