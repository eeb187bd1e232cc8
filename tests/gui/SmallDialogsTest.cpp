// The small dialogs of the log window as the operator meets them: date and time, note, edit by
// number, announce spot, and the reason a line is not logged.
#include "cluster/gui/AddSpotUnit.h"
#include "gui/LogFormFixture.h"
#include "log/gui/EditQSONumberUnit.h"
#include "platform/gui/QtPlatform.h"
#include "ui/DialogTitle.h"

#include <QInputDialog>
#include <QLabel>

namespace {

// Adds nothing to LogFormTest; it gives these tests their own fixture name.
struct SmallDialogsTest : LogFormTest {};

TEST_F(SmallDialogsTest, DateThatDoesNotReadIsToldAndTheDialogStaysOpen) {
    open();
    const QDate before = form->entryDate();
    bool stayed = false;
    QString told;
    // The lambda works the dialog while setDateTime holds it open, and dialogSeen reports that it
    // ran.
    answerDialog<T_SetDateTime>([&](T_SetDateTime* d) {
        EXPECT_FALSE(d->Message->isVisible());
        const QString shown = d->EditDate->text();
        d->EditDate->selectAll();
        // 31 February does not read as a date. Return therefore keeps the dialog open, shows the
        // message, and puts the focus back on the date field.
        QTest::keyClicks(d->EditDate, "31.02.2026");
        QTest::keyClick(d->EditDate, Qt::Key_Return);
        stayed = d->isVisible();
        told = d->Message->isVisible() ? d->Message->text() : QString();
        EXPECT_EQ(d->focusWidget(), d->EditDate);
        // Corrected, Enter takes it.
        d->EditDate->setText(QLocale().toString(QDate(2026, 5, 3), QLocale::ShortFormat));
        // With the date corrected, Return in the time field closes the dialog and takes the date.
        QTest::keyClick(d->EditTime, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(told.endsWith(shown)) << told.toStdString();
    });
    form->setDateTime();
    ASSERT_TRUE(dialogSeen);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(told.startsWith("'31.02.2026' does not read as a date")) << told.toStdString();
    // This guards against the entry date already being 3 May 2026, which would let the last check
    // pass without the dialog.
    EXPECT_NE(before, QDate(2026, 5, 3));
    EXPECT_EQ(form->entryDate(), QDate(2026, 5, 3));

    // Shown again, the old message is gone.
    answerDialog<T_SetDateTime>([&](T_SetDateTime* d) {
        // The message's visibility is read as the dialog reopens, before any key is pressed.
        stayed = d->Message->isVisible();
        QTest::keyClick(d->EditDate, Qt::Key_Escape);
    });
    form->setDateTime();
    EXPECT_TRUE(dialogSeen);
    EXPECT_FALSE(stayed);
}

TEST(SetDateTimeRead, DatesInTheirForms) {
    const struct {
        QString text;
        QDate date;
    } cases[] = {
        {QLocale().toString(QDate(2026, 5, 2), QLocale::ShortFormat), QDate(2026, 5, 2)},
        {"2026-05-02", QDate(2026, 5, 2)},
        {"2.5.2026", QDate(2026, 5, 2)},
        {"31.02.2026", QDate()},
        {"", QDate()},
        {"tomorrow", QDate()},
    };
    // readDate gives an optional; value_or(QDate()) turns a failed read into the invalid date that
    // the last three cases expect.
    for (const auto& c : cases)
        EXPECT_EQ(T_SetDateTime::readDate(c.text).value_or(QDate()), c.date)
            << c.text.toStdString();
}

// The note box takes no more than is kept: the thirty-first character is not typed at all.
TEST(NoteBox, TypingStopsAtTheLimit) {
    QtPrompter prompter;
    QString seen;
    // A zero-delay singleShot runs inside the modal loop of inputLine, where the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = d->windowTitle() + "|" + d->labelText();
        auto* line = d->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        // 34 characters are typed over the selected old note, and the limit of 30 passed to
        // inputLine keeps only the first 30.
        QTest::keyClicks(line, "0123456789abcdefghijABCDEFGHIJ+-*/");
        EXPECT_EQ(line->text(), "0123456789abcdefghijABCDEFGHIJ");
        QTest::keyClick(line, Qt::Key_Return);
    });
    const auto answer =
        prompter.inputLine("Add a note", "QSO #2 Q2A at 13:00\nEnter note:", "old note", 30);
    EXPECT_EQ(seen, "Add a note|QSO #2 Q2A at 13:00\nEnter note:");
    EXPECT_EQ(answer.value_or("none"), "0123456789abcdefghijABCDEFGHIJ");
}

TEST(DialogTitles, SmallDialogsAreWideEnoughForTheirTitles) {
    T_EditQSONumber edit;
    edit.show();
    EXPECT_EQ(edit.windowTitle(), "Edit QSO number");
    // TitleWidth is the width the title needs; the dialog must be at least that wide.
    EXPECT_GE(edit.width(), TitleWidth(&edit));

    T_AddSpot spot;
    int width = 0, needed = 0;
    // AnnounceSpot runs the dialog modally, so its width is read from inside that loop and the
    // dialog is then rejected to let the call return.
    QTimer::singleShot(0, [&] {
        width = spot.width();
        needed = TitleWidth(&spot);
        spot.reject();
    });
    spot.AnnounceSpot("144300", "S59ABC");
    EXPECT_EQ(spot.windowTitle(), "Announce packet spot");
    EXPECT_GT(needed, TitleWidth(&edit)); // the longer title asks for more
    EXPECT_GE(width, needed);
}

TEST_F(SmallDialogsTest, IncompleteLocatorIsToldAndKeepsTheFocus) {
    open();
    type(form->Call, "Q5ABC");
    enter(form->Call);
    type(form->Received_QSO_number, "7");
    enter(form->Received_QSO_number);
    type(form->Received_WWL, "76T");
    enter(form->Received_WWL);
    // The typed '76T' is reported as 'JN76T' and refused for being short of six characters.
    // Nothing is logged, and the focus stays in the locator field.
    EXPECT_EQ(form->statusText(), "Not logged: the locator 'JN76T' is incomplete (6 characters)");
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form->Received_WWL));
    EXPECT_EQ(contest.logTable.recordCount(), 0);

    // Completed, the same Enter logs it.
    QTest::keyClicks(form->Received_WWL, "O");
    enter(form->Received_WWL);
    EXPECT_EQ(contest.logTable.recordCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form->Call));

    // A missing number is named too; the focus goes on as Enter always does.
    type(form->Call, "Q5ABD");
    type(form->Received_WWL, "76TO");
    enter(form->Received_WWL);
    // No received number was typed for the second call, so nothing is logged and the status names
    // the missing field.
    EXPECT_EQ(form->statusText(), "Not logged: no received QSO number");
    EXPECT_EQ(contest.logTable.recordCount(), 1);
}

TEST_F(SmallDialogsTest, DoneThingsAreNotShownInTheWarningColour) {
    open();
    const auto* status = form->findChild<QLabel*>("StatusMessage");
    // Reads the text colour of the StatusMessage label from its palette.
    const auto colour = [&] { return status->palette().color(QPalette::WindowText); };
    form->showNote("Imported 24 stations to Library!");
    EXPECT_EQ(form->statusText(), "Imported 24 stations to Library!");
    EXPECT_NE(colour(), QColor(Qt::red));
    // showStatus uses red, while showNote above uses another colour.
    form->showStatus("Dupe! Received QSO number: 7");
    EXPECT_EQ(colour(), QColor(Qt::red));
}

} // namespace
