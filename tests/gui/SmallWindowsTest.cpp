/*
 * Tests for the logger's small windows: the clock picture, the keyboard-shortcut card, the About
 * box and the recent-contests list in the File menu. Tests that need the main window build a
 * T_Ostrelog under the DockLayoutTest fixture and call firstShow before looking at docked windows.
 * Dialogs are caught through the window's onDialog callback, which queues its keys or accept on a
 * zero-delay timer so the dialog is already running when they arrive. The recent list is checked
 * in the menu and, once the window is destroyed, in the ini file it leaves behind.
 */
#include "app/gui/UvodUnit.h"
#include "gui/DockFixture.h"
#include "log/gui/LogUnit.h"
#include "platform/Platform.h"
#include "ui/AboutBoxUnit.h"
#include "ui/ClockUnit.h"
#include "ui/KeyboardShortcutsUnit.h"
#include "ui/RecentListUnit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

// The expected sizes add 5 to the wider text and 5 to the height, plus 2 between two lines: both
// ticked gives 90 + 5 = 95 wide and 20 + 22 + 7 = 49 high; number only gives 60 + 5 by 20 + 5;
// with neither ticked the previous size comes back unchanged.
TEST(ClockPicture, SizeFollowsTheTickedTexts) {
    const QSize number(60, 20), time(90, 22), previous(33, 44);
    const struct {
        bool showNumber, showTime;
        QSize size;
    } cases[] = {
        {true, true, {95, 49}},
        {true, false, {65, 25}},
        {false, true, {95, 27}},
        {false, false, previous},
    };
    // The two flags are streamed so a failure names the case that broke.
    for (const auto& c : cases)
        EXPECT_EQ(T_Clock::PictureSize(number, time, c.showNumber, c.showTime, previous), c.size)
            << c.showNumber << c.showTime;
}

namespace {
// Black pixels in the picture's upper and lower half.
std::pair<int, int> inkByHalf(const QImage& picture) {
    // A pixel counts as ink when its grey is under 60; rows from height / 2 down count as the
    // lower half, so for a 7-row picture rows 0–2 are upper and 3–6 lower.
    int upper = 0, lower = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 60) (y < picture.height() / 2 ? upper : lower)++;
    return {upper, lower};
}
} // namespace

TEST(ClockPicture, DrawsTheTickedTextsAndKeepsItsSizeWithNeither) {
    T_Clock clock;
    clock.resize(300, 120);
    clock.show();
    clock.SetTexts("14:07:00", "#125");
    // With both texts ticked they stand on two lines, so each half of the rendered picture must
    // hold some ink.
    const QImage both = clock.render();
    EXPECT_GT(both.height(), clock.Clock->height()); // two lines of text in the box's font
    auto [upper, lower] = inkByHalf(both);
    EXPECT_GT(upper, 50);
    EXPECT_GT(lower, 50);

    // Triggering the checkable action toggles it off; the same holds for ShowQSOnumber below.
    clock.ShowTime->trigger(); // unticked: the number alone, one line
    const QImage number = clock.render();
    EXPECT_LT(number.height(), both.height());
    EXPECT_LT(number.width(), both.width()); // "#125" is narrower than the time
    clock.ShowQSOnumber->trigger();
    const QImage neither = clock.render();
    // With nothing ticked the picture keeps the number-only size from the step before, but stays
    // blank in the window colour.
    EXPECT_EQ(neither.size(), number.size());
    EXPECT_EQ(inkByHalf(neither), std::make_pair(0, 0));
    const QColor window = clock.palette().window().color();
    EXPECT_EQ(QColor(neither.pixel(neither.width() / 2, neither.height() / 2)), window);
}

TEST(ClockPicture, LongTimeHasSecondsAndNoZone) {
    // The long form shows minutes and seconds zero-padded, adds no zone and has no surrounding
    // spaces.
    const QString text = T_Clock::LongTimeText(QTime(14, 7, 9));
    EXPECT_TRUE(text.contains("07")) << text.toStdString();
    EXPECT_TRUE(text.contains("09")) << text.toStdString();
    EXPECT_FALSE(text.contains("UTC")) << text.toStdString();
    EXPECT_EQ(text, text.trimmed());
}

TEST_F(DockLayoutTest, ClockFollowsTheEntryLineAndTheOptions) {
    T_Ostrelog w;
    w.show();
    w.firstShow();
    T_Clock* clock = w.clockWindow();
    w.action("ViewClock")->trigger();
    ASSERT_TRUE(clock->isVisible());
    // The tick reads the sent number from the entry line and shows it with a leading "#".
    w.logForm()->Sent_QSO_number->setText("17");
    w.logForm()->clockTick();
    EXPECT_EQ(clock->numberText(), "#17");
    EXPECT_EQ(clock->timeText(), T_Clock::LongTimeText(QTime(14, 7)));
    // Options are taken as a copy, changed and handed back; setOptions must carry the change into
    // the clock's checkable actions.
    Options o = w.options();
    o.clockShowQSONumber = false;
    w.setOptions(o);
    EXPECT_FALSE(clock->ShowQSOnumber->isChecked());
    EXPECT_TRUE(clock->ShowTime->isChecked());
    // Hidden, the clock is not drawn for.
    w.action("ViewClock")->trigger();
    // The second trigger of ViewClock hid the clock, so this tick must leave the shown number at
    // "#17".
    w.logForm()->Sent_QSO_number->setText("18");
    w.logForm()->clockTick();
    EXPECT_EQ(clock->numberText(), "#17");
}

TEST_F(DockLayoutTest, AltHShowsTheShortcutCardAnyKeyClosesItAndTheCallHasTheFocus) {
    // The contest file is written to the ini as the last opened one before the window exists.
    const QString contest = home.filePath("c.vhf");
    ASSERT_TRUE(ContestFile().create(contest));
    IniFile(iniPath()).writeString("Main", "LastOpened", contest);
    T_Ostrelog w;
    w.show();
    w.firstShow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QLineEdit* call = w.logForm()->Call;
    call->setFocus();
    QStringList seen;
    // Each dialog's title is recorded. The keys go through a zero-delay timer with the dialog as
    // context, so they arrive once the dialog's own loop runs.
    w.onDialog = [&](QDialog* d) {
        seen << d->windowTitle();
        QTimer::singleShot(0, d, [d] {
            QTest::keyClick(d, Qt::Key_Alt); // the held modifier alone does not close it
            EXPECT_TRUE(d->isVisible());
            QTest::keyClick(d, Qt::Key_Q);
        });
    };
    // The card must swallow the Alt+H press: the call field stays empty and keeps the focus after
    // the card closes.
    QTest::keyClick(call, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(seen, QStringList({"Keyboard shortcuts"}));
    EXPECT_EQ(call->text(), "");
    EXPECT_EQ(w.focusWidget(), call);
    // The card's two groups, with the keys the entry line and the keyer have.
    const auto& groups = T_KeyboardShortcuts::groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_STREQ(groups.begin()->title, "Log editing");
    EXPECT_STREQ((groups.begin() + 1)->title, "CW/Voice keyer");
    T_KeyboardShortcuts card;
    QStringList texts;
    for (QLabel* l : card.findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains("Alt+W/F11"));
    EXPECT_TRUE(texts.contains("= toggle CW/SSB monitor ON/OFF"));
    EXPECT_FALSE(texts.contains("Alt+F12")); // no rotator, no rotator keys
    EXPECT_EQ(card.font().pixelSize(), 15);
    // Passing true adds the rotator group and its Alt+F12 and Ctrl+F12 rows.
    T_KeyboardShortcuts withRotator(true);
    QStringList rotatorTexts;
    for (QLabel* l : withRotator.findChildren<QLabel*>())
        rotatorTexts << l->text();
    EXPECT_TRUE(rotatorTexts.contains("Antenna rotator"));
    EXPECT_TRUE(rotatorTexts.contains("Alt+F12"));
    EXPECT_TRUE(rotatorTexts.contains("Ctrl+F12"));
}

// The card as the operator reads it: every row of both groups, in order, key beside action.
TEST(ShortcutCard, ShowsTheWholeTableInOrder) {
    const QStringList expected = {
        "Log editing",
        "Space/TAB | = next field",
        "Enter | = post QSO",
        "Alt+M | = change mode",
        "Alt+B | = change band",
        ", (comma) | = RST sent",
        ". (dot) | = RST rcvd",
        "Alt+E | = edit QSO",
        "Alt+W/F11 | = clear line",
        "Alt+N | = add a note",
        "CW/Voice keyer",
        "F1..F10 | = play/key message under F*",
        "shift+F1..F10 | = record/set message under F*",
        "ESC | = stops rec/sending message",
        "CapsLock | = toggle PTT ON/OFF",
        "Alt+U/UP | = QRQ",
        "Alt+D/DOWN | = QRS",
        "Alt+R | = toggle repeat ON/OFF",
        "Alt+T | = tune",
        "Alt+Y | = toggle CW/SSB monitor ON/OFF",
    };
    T_KeyboardShortcuts card;
    // The card lays its rows out in a grid: keys in column 0, actions in column 1.
    auto* grid = qobject_cast<QGridLayout*>(card.layout());
    ASSERT_NE(grid, nullptr);
    QStringList shown;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QLayoutItem* left = grid->itemAtPosition(row, 0);
        QLayoutItem* right = grid->itemAtPosition(row, 1);
        // A missing cell or a non-label widget reads as "?", so a gap shows up in the list
        // comparison.
        const auto text = [](QLayoutItem* item) {
            auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
            return label ? label->text() : QString("?");
        };
        // A group's title spans both columns.
        shown << (left == right ? text(left) : text(left) + " | " + text(right));
    }
    EXPECT_EQ(shown, expected);
}

TEST_F(DockLayoutTest, AboutBoxShowsTheVersionLine) {
    T_Ostrelog w;
    QString version;
    w.onDialog = [&](QDialog* d) {
        if (auto* about = qobject_cast<T_AboutBox*>(d)) {
            version = about->Version->text();
            EXPECT_EQ(about->windowTitle(), "About");
            EXPECT_EQ(about->ProductName->text(), "Ostrelog");
        }
        // Every dialog, the About box or not, is accepted from the timer, so trigger returns.
        QTimer::singleShot(0, d, &QDialog::accept);
    };
    w.action("About")->trigger();
    // The splash's version, then the build's git revision when it has one.
    EXPECT_TRUE(version.startsWith(T_Uvod::versionLabel())) << version.toStdString();
    EXPECT_TRUE(version.startsWith("Version "));
    // A build without a revision has no git suffix to check.
    if (!Platform::revisionText().isEmpty()) {
        EXPECT_TRUE(version.endsWith(" (git " + Platform::revisionText() + ")"));
    }
}

TEST_F(DockLayoutTest, SixContestsOpenedInTurnLeaveTheLastFiveInTheFileMenu) {
    QStringList paths;
    // Six distinct contest files, c0.vhf to c5.vhf, one more than the list keeps.
    for (int i = 0; i < 6; ++i) {
        const QString path = home.filePath("c" + QString::number(i) + ".vhf");
        ContestFile c;
        ASSERT_TRUE(c.create(path));
        paths << path;
    }
    {
        T_Ostrelog w;
        QMenu* file = w.menu("File");
        // With nothing stored the separator before the entries is hidden.
        const QList<QAction*> before = file->actions();
        int shownSeparators = 0;
        for (QAction* a : before)
            shownSeparators += a->isSeparator() && a->isVisible();
        EXPECT_EQ(shownSeparators, 1);
        for (const QString& p : paths)
            w.openContest(p);
        // The list keeps five, newest first; c0, opened first, has dropped off.
        const QStringList newestFirst = {paths[5], paths[4], paths[3], paths[2], paths[1]};
        EXPECT_EQ(w.recentList()->paths(), newestFirst);
        QStringList shown;
        for (QAction* a : w.recentList()->entries())
            if (a->isVisible()) shown << a->text();
        EXPECT_EQ(shown, newestFirst);
        w.openContest(paths[2]); // again: to the top, not twice
        EXPECT_EQ(w.recentList()->paths(),
                  QStringList({paths[2], paths[5], paths[4], paths[3], paths[1]}));
        // Another letter case is another file name.
        w.recentList()->add(paths[5].toUpper());
        EXPECT_EQ(w.recentList()->paths().mid(0, 3),
                  QStringList({paths[5].toUpper(), paths[2], paths[5]}));
    }
    const IniFile ini(iniPath());
    // After the upper-case add the list is [C5 upper, c2, c5, c4, c3]; its first entry is stored
    // under Item00 and its fifth, paths[3], under Item40.
    EXPECT_EQ(ini.readString("RecentFiles", "Item00"), paths[5].toUpper());
    EXPECT_EQ(ini.readString("RecentFiles", "Item40"), paths[3]);
}
