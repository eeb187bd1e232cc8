/*
 * Drives the main window T_Ostrelog through its named actions, buttons and accessors, checking
 * titles, enabled menus, the recent-files list, dock groups, the splash screen and what ends up in
 * Ostrelog.ini and in contest descriptors. The fixture writes a contest descriptor with two
 * enabled bands and can store its path under Main/LastOpened, so the next window built reopens it
 * on firstShow. File dialogs and message boxes go through the fixture's files and prompter
 * members: tests queue answers in files.paths before triggering an action, then read
 * files.requests and prompter.messages. Many tests close a window inside a scope so its settings
 * are written, then build a second window to check what is restored.
 */
#include "app/gui/OstrelogUnit.h"
#include "app/gui/UvodUnit.h"
#include "cat/Station.h"
#include "cluster/gui/ClusterControl.h"
#include "common/HomeFixture.h"
#include "common/TestSupport.h"
#include "keyer/gui/KeyerControl.h"
#include "keyer/gui/KeyerStatusUnit.h"
#include "library/gui/CPartialSearch.h"
#include "library/gui/PartialSearchUnit.h"
#include "log/gui/LogGrid.h"
#include "log/gui/LogUnit.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "stats/gui/QSOMapUnit.h"
#include "stats/gui/StatistikaUnit.h"
#include "ui/DockSite.h"
#include "ui/RecentListUnit.h"
#include "ui/TorvelDockFormUnit.h"
#include "ui/TorvelDockGroup.h"

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
struct MainWindowTest : HomeFixture {
    // Creates and opens the descriptor in the fixture's home with 144 and 432 MHz enabled
    // (bands[2] and bands[3]) and activeBand 1, which the reopened window shows as 432 MHz, the
    // second of the two enabled bands. EXPECT is used instead of ASSERT because gtest's ASSERT
    // cannot return from a function that returns a value.
    QString makeContest(const QString& name = "c.vhf") {
        const QString path = home.filePath(name);
        ContestFile c;
        EXPECT_TRUE(c.create(path));
        EXPECT_TRUE(c.open(path));
        c.header.TName = "Test";
        c.header.PCall = "Q9ABC";
        c.header.PWWL = "JN75DS";
        c.header.bands[2].Band = true; // 144 MHz
        c.header.bands[3].Band = true; // 432 MHz
        c.activeBand = 1;
        c.writeDescriptor();
        return path;
    }
    // Points the next start at path; a window built afterwards opens it when first shown.
    void setLastOpened(const QString& path) {
        IniFile(home.filePath("Ostrelog.ini")).writeString("Main", "LastOpened", path);
    }
};
} // namespace

// With no LastOpened key the window starts empty: the contest-dependent menus and the log form are
// disabled, Open stays usable, and no message is shown.
TEST_F(MainWindowTest, StartsWithoutAContest) {
    T_Ostrelog w;
    w.firstShow();
    EXPECT_EQ(w.windowTitle(), "Ostrelog by Q9XYZ");
    // A dock title shows an accelerator mark as it stands, so there is none.
    EXPECT_EQ(w.logGroup()->windowTitle(), "Please start new contest or open it from File menu");
    EXPECT_FALSE(w.contest().isOpen());
    for (const char* m : {"ImportExport", "View", "Settings"})
        EXPECT_FALSE(w.menu(m)->isEnabled()) << m;
    EXPECT_FALSE(w.logForm()->isEnabled());
    EXPECT_TRUE(w.action("Open")->isEnabled());
    EXPECT_TRUE(prompter.messages.isEmpty());
}

// The scoped session ends with close so settings are written; the checks after it read what close
// left in Ostrelog.ini and in the contest's own descriptor.
TEST_F(MainWindowTest, ReopensLastOpenedAndRemembersItAtTheEnd) {
    const QString path = makeContest();
    setLastOpened(path);
    {
        T_Ostrelog w;
        w.firstShow();
        ASSERT_TRUE(w.contest().isOpen());
        EXPECT_EQ(w.windowTitle(), "Test (" + path + ") - Ostrelog by Q9KLM");
        EXPECT_TRUE(w.logGroup()->windowTitle().endsWith(", Q9ABC - JN75DS op. "));
        EXPECT_EQ(w.logForm()->Band->count(), 2);
        EXPECT_EQ(w.logForm()->currentBand(), "432 MHz");
        EXPECT_EQ(w.logForm()->Sent_QSO_number->text(), "1");
        EXPECT_EQ(w.logForm()->mode(), T_LogForm::ContestEntry);
        EXPECT_EQ(w.logForm()->Time_->text(), "14:07");
        for (const char* m : {"ImportExport", "View", "Settings"})
            EXPECT_TRUE(w.menu(m)->isEnabled()) << m;
        // Entries whose windows are not there never pretend to work.
        for (const char* a : {"Recalculate"})
            EXPECT_FALSE(w.action(a)->isEnabled()) << a;
        for (const char* a :
             {"F1", "SF10", "KeyerSettings", "ViewKeyerStatus", "ViewBandMap", "ViewPacketSpots",
              "ViewCluster", "ViewStatistics", "ViewQSOMap", "Options", "PortSetup"})
            EXPECT_TRUE(w.action(a)->isEnabled()) << a;
        // Opening the contest already puts it in the recent list, before any close.
        EXPECT_EQ(w.recentList()->paths(), QStringList({path}));
        // Switching to the first band before close checks that the active band is written back:
        // index 0 must be read from Program/ActiveBand below, where the default of -1 would show
        // that nothing was written.
        w.logForm()->Band->setCurrentIndex(0);
        w.close();
    }
    IniFile settings(home.filePath("Ostrelog.ini"));
    EXPECT_EQ(settings.readString("Main", "LastOpened"), path);
    EXPECT_EQ(settings.readString("RecentFiles", "Item00"), path);
    EXPECT_EQ(IniFile(path).readInteger("Program", "ActiveBand", -1), 0);
}

// A LastOpened path whose file is missing opens nothing and raises no message through the
// prompter.
TEST_F(MainWindowTest, MissingLastOpenedIsSilent) {
    setLastOpened(home.filePath("gone.vhf"));
    T_Ostrelog w;
    w.firstShow();
    EXPECT_FALSE(w.contest().isOpen());
    EXPECT_TRUE(prompter.messages.isEmpty());
}

// captionWrites counts real title assignments: refreshing twice with nothing changed must add
// none, for the window and the log group alike, while a new contest name must add exactly one.
TEST_F(MainWindowTest, CaptionIsWrittenOnlyWhenItChanges) {
    setLastOpened(makeContest());
    T_Ostrelog w;
    w.firstShow();
    const int writes = w.captionWrites();
    const int groupWrites = w.logGroup()->captionWrites();
    w.refreshTitles();
    w.refreshTitles();
    EXPECT_EQ(w.captionWrites(), writes);
    EXPECT_EQ(w.logGroup()->captionWrites(), groupWrites);
    w.contest().header.TName = "Other";
    w.refreshTitles();
    EXPECT_EQ(w.captionWrites(), writes + 1);
}

// The button toggles between contest entry and post-contest modes, relabelling itself with the
// mode it would switch to, and the Print menu is shown only in post-contest.
TEST_F(MainWindowTest, PostContestButtonSwitchesBothWays) {
    T_Ostrelog w;
    w.firstShow();
    QToolButton* b = w.button("PostContest");
    b->click();
    EXPECT_EQ(w.logForm()->mode(), T_LogForm::PostContest);
    EXPECT_EQ(b->text(), "CONTEST");
    EXPECT_TRUE(w.menu("Print")->menuAction()->isVisible());
    w.action("QSLCards")->trigger(); // says it is not available; no crash
    // The single prompter message is the not-available notice from QSLCards.
    EXPECT_EQ(prompter.messages.size(), 1);
    b->click();
    EXPECT_EQ(w.logForm()->mode(), T_LogForm::ContestEntry);
    EXPECT_EQ(b->text(), "POSTCONTEST");
    EXPECT_FALSE(w.menu("Print")->menuAction()->isVisible());
}

// Each file dialog request is recorded in files.requests in order and answered from files.paths,
// which the test fills before triggering: index 0 is Open, 1 is New, 2 is Save As.
TEST_F(MainWindowTest, FileMenuOpenNewAndSaveAs) {
    const QString path = makeContest();
    T_Ostrelog w;
    w.firstShow();
    files.paths.push_back(path);
    w.action("Open")->trigger();
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, "Open vhf contest");
    EXPECT_EQ(files.requests[0].filter, "Vhf contest|*.vhf");
    EXPECT_EQ(files.requests[0].fileName, "*.vhf");
    EXPECT_TRUE(w.contest().isOpen());

    const QString fresh = home.filePath("new");
    files.paths.push_back(fresh); // the dialog adds the extension
    // editHeader receives the header the New command would edit; returning true accepts it, and
    // enabling 432 MHz makes the new contest open on that band.
    w.editHeader = [](ContestHeader& h) {
        h.PCall = "Q9NEW";
        h.PWWL = "JN76TO";
        h.bands[3].Band = true;
        return true;
    };
    w.action("New")->trigger();
    EXPECT_EQ(w.contest().header.PCall, "Q9NEW");
    EXPECT_EQ(w.logForm()->currentBand(), "432 MHz");
    EXPECT_EQ(files.requests[1].title, "Start new vhf contest");
    EXPECT_EQ(files.requests[1].filter, "VHF contest|*.vhf");
    // New appends .vhf to the chosen name and creates the .dat and .idx tables beside it.
    EXPECT_EQ(w.contest().descriptorPath(), fresh + ".vhf");
    EXPECT_TRUE(QFile::exists(fresh + ".dat") && QFile::exists(fresh + ".idx"));

    const QString copy = home.filePath("copy.s5m");
    files.paths.push_back(copy);
    w.action("SaveAs")->trigger();
    EXPECT_EQ(files.requests[2].title, "Save ZAR maraton contest as");
    EXPECT_EQ(files.requests[2].filter, "ZAR maraton|*.s5m");
    EXPECT_EQ(w.contest().descriptorPath(), copy);
    // Newest first: the Save As copy, then the new contest, then the one opened first.
    EXPECT_EQ(w.recentList()->paths(), QStringList({copy, fresh + ".vhf", path}));
}

// Items are stored as Item00, Item10 up to Item40, the index followed by a 0; five are seeded so
// the list starts full.
TEST(RecentList, KeepsFiveMostRecentWithoutDuplicates) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("s.ini"));
    for (int i = 0; i < 5; ++i)
        ini.writeString("RecentFiles", "Item" + QString::number(i) + "0",
                        "/f" + QString::number(i));
    QMenu menu;
    menu.addAction("&New...");
    menu.addAction("Exit");
    QStringList opened;
    {
        TRecentList list(ini, &menu, [&](const QString& p) { opened << p; });
        EXPECT_EQ(list.paths(), QStringList({"/f0", "/f1", "/f2", "/f3", "/f4"}));
        // Adding a path already present moves it to the front, and a new path on a full list
        // pushes the last one off: f0..f4, add f3 gives f3 f0 f1 f2 f4, then adding the new file
        // gives new f3 f0 f1 f2.
        list.add("/f3");
        list.add("/new&file");
        EXPECT_EQ(list.paths(), QStringList({"/new&file", "/f3", "/f0", "/f1", "/f2"}));
        // The menu text doubles the ampersand so it shows literally and marks no accelerator,
        // while paths() keeps the raw path.
        EXPECT_EQ(list.entries()[0]->text(), "/new&&file");
        EXPECT_EQ(menu.actions().last()->text(), "Exit"); // entries sit before Exit
        // Entry 1 is /f3, so triggering it hands that path to the callback.
        list.entries()[1]->trigger();
        EXPECT_EQ(opened, QStringList({"/f3"}));
    }
    // By the end of the scope the list has been written back in its new order, with the single &
    // kept in the stored path.
    EXPECT_EQ(ini.readString("RecentFiles", "Item00"), "/new&file");
    EXPECT_EQ(ini.readString("RecentFiles", "Item40"), "/f2");
}

// A cleared TName leaves the title as the path and the program name alone, without the
// name-and-parenthesised-path form.
TEST_F(MainWindowTest, TitleWithoutContestNameIsThePathAlone) {
    const QString path = makeContest();
    {
        ContestFile c;
        ASSERT_TRUE(c.open(path));
        c.header.TName.clear();
        c.writeDescriptor();
    }
    setLastOpened(path);
    T_Ostrelog w;
    w.firstShow();
    EXPECT_EQ(w.windowTitle(), path + " - Ostrelog by Q9KLM");
}

// The CQFreq button exists but is not shown once the window is exposed, while PostContest and
// RecalculateScore are.
TEST_F(MainWindowTest, CqFreqButtonStaysHidden) {
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(w.button("CQFreq")->isVisible());
    EXPECT_TRUE(w.button("PostContest")->isVisible());
    EXPECT_TRUE(w.button("RecalculateScore")->isVisible());
}

// A contest whose table will not open still goes to the top of the recent list, so the
// operator can come back to it after mending the file.
TEST_F(MainWindowTest, RecentListTakesAContestWhoseTableWillNotOpen) {
    const QString good = makeContest("good.vhf");
    const QString bad = makeContest("bad.vhf");
    // Replacing the .dat table with a folder makes opening the table fail while the descriptor
    // still reads, which gives the single 'Unknown error!!' message.
    ASSERT_TRUE(QFile::remove(ContestPaths::dat(bad)));
    ASSERT_TRUE(QDir().mkdir(ContestPaths::dat(bad))); // a folder in place of the table
    T_Ostrelog w;
    w.firstShow();
    w.openContest(good);
    w.openContest(bad);
    EXPECT_FALSE(w.contest().isOpen());
    EXPECT_EQ(prompter.messages, QStringList({"Unknown error!!"}));
    // The failed contest still goes first; good follows from the earlier open.
    EXPECT_EQ(w.recentList()->paths(), QStringList({bad, good}));
    // A descriptor that is not there at all stays out of the list.
    w.openContest(home.filePath("gone.vhf"));
    EXPECT_EQ(w.recentList()->paths(), QStringList({bad, good}));
}

// "Load default values on new contest" is on unless the settings turn it off; the operator
// list, the band comments and the city carry over into the new contest.
TEST_F(MainWindowTest, NewContestTakesDefaultsAndKeepsOperatorsAndCity) {
    {
        // UserInfo.ini holds the call, locator and responsible operator that New copies into the
        // header when LoadDefaults is on.
        IniFile user(home.filePath("UserInfo.ini"));
        user.writeString("General", "PCall", "Q9DEF");
        user.writeString("General", "PWWL", "JN65AA");
        user.writeString("ResponsibleOperator", "RName", "Ana");
    }
    // Each case sets General/LoadDefaults in Ostrelog.ini, or leaves it out, and names the call
    // and responsible operator the editor must be handed.
    struct Case {
        const char* name;
        const char* loadDefaults; // nullptr: the key is not in the settings
        QString call;
        QString rname;
    };
    const Case cases[] = {
        {"fresh install", nullptr, "Q9DEF", "Ana"},
        {"option on", "1", "Q9DEF", "Ana"},
        {"option off", "0", "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile settings(home.filePath("Ostrelog.ini"));
        // Erasing the section on each pass keeps one case's LoadDefaults from carrying into the
        // next.
        settings.eraseSection("General");
        if (c.loadDefaults) settings.writeString("General", "LoadDefaults", c.loadDefaults);
        // Each case opens its own old contest through LastOpened, carrying the operator lines, the
        // band-4 comment and the city the new header must inherit.
        const QString path = makeContest("old" + QString::number(n) + ".vhf");
        {
            ContestFile old;
            ASSERT_TRUE(old.open(path));
            old.header.setOperatorLines({"Q9AB;Q9CD", "Q9EF"});
            old.header.setCommentLines(4, {"Rain"});
            old.header.RCity = "Kranj";
            old.writeDescriptor();
        }
        setLastOpened(path);
        T_Ostrelog w;
        w.firstShow();
        // seen captures the header as New hands it over, before the edits below change its call
        // and locator.
        ContestHeader seen;
        w.editHeader = [&](ContestHeader& h) {
            seen = h;
            h.PCall = "Q9NEW";
            h.PWWL = "JN76TO";
            h.bands[3].Band = true;
            return true;
        };
        // n also numbers the new files, so each case writes its own descriptor.
        const QString fresh = home.filePath("new" + QString::number(n++) + ".vhf");
        files.paths.push_back(fresh);
        w.action("New")->trigger();
        EXPECT_EQ(seen.PCall, c.call);
        EXPECT_EQ(seen.RName, c.rname);
        // The contest name never carries over, whatever the option says.
        EXPECT_EQ(seen.TName, "");
        EXPECT_EQ(seen.RCity, "Kranj");
        EXPECT_EQ(seen.operatorLines(), QStringList({"Q9AB;Q9CD", "Q9EF"}));
        EXPECT_EQ(seen.commentLines(4), QStringList({"Rain"}));
        ASSERT_EQ(w.contest().descriptorPath(), fresh);
        EXPECT_EQ(IniFile(fresh).readString("General", "Operator1"), "Q9AB;Q9CD");
        // Comment lines of band 4 land in the EquipementBand4 section of the new descriptor,
        // spelled as the file spells it.
        EXPECT_EQ(IniFile(fresh).readString("EquipementBand4", "Comment1"), "Rain");
    }
}

// The partial call search floats at a usable size at the first start and comes back where
// the operator left it, under the section spelled "ParitalCallSearch".
TEST_F(MainWindowTest, PartialSearchWindowFloatsUsableAndKeepsItsPlace) {
    QRect placed;
    {
        T_Ostrelog w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        TTorvelDockGroup* g = w.partialGroup();
        EXPECT_TRUE(g->floating());
        EXPECT_TRUE(g->isVisible());
        EXPECT_TRUE(w.action("ViewPartial")->isChecked());
        EXPECT_GE(g->height(), 300);
        EXPECT_GE(g->width(), 200);
        EXPECT_GE(w.partialSearch()->PartialSearch()->height(), 200);
        // Setting the host geometry and then reading placedBounds takes the bounds the window
        // actually holds, which are what must reach the ini and come back on restart.
        placed = QRect(40, 50, 260, 330);
        g->host()->setGeometry(placed);
        placed = g->placedBounds();
        w.close();
    }
    const IniFile ini(home.filePath("Ostrelog.ini"));
    EXPECT_TRUE(ini.readBool("ParitalCallSearch", "Floating"));
    EXPECT_TRUE(ini.readBool("ParitalCallSearch", "Visible"));
    EXPECT_EQ(ini.readInteger("ParitalCallSearch", "FormLeft"), placed.left());
    EXPECT_EQ(ini.readInteger("ParitalCallSearch", "FormTop"), placed.top());
    EXPECT_EQ(ini.readInteger("ParitalCallSearch", "FormWidth"), placed.width());
    EXPECT_EQ(ini.readInteger("ParitalCallSearch", "FormHeight"), placed.height());
    {
        T_Ostrelog w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.partialGroup()->placedBounds(), placed);
    }
    // Saved beyond the desktop's right edge or above it: back on the desktop; hidden stays so.
    {
        IniFile s(home.filePath("Ostrelog.ini"));
        // A FormLeft far beyond any screen and a negative FormTop must be pulled back: the right
        // edge lands on the desktop's last column, so right()+1 equals its width, and the top
        // lands on 0.
        s.writeInteger("ParitalCallSearch", "FormLeft", 100000);
        s.writeInteger("ParitalCallSearch", "FormTop", -40);
        s.writeBool("ParitalCallSearch", "Visible", false);
        // Dockable false must be honoured, leaving no dock client, and written back unchanged on
        // close.
        s.writeBool("ParitalCallSearch", "Dockable", false);
    }
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect desk = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w.partialGroup()->placedBounds().right() + 1, desk.width());
    EXPECT_EQ(w.partialGroup()->placedBounds().top(), 0);
    EXPECT_FALSE(w.partialGroup()->isVisible());
    EXPECT_FALSE(w.action("ViewPartial")->isChecked());
    EXPECT_FALSE(w.partialGroup()->host()->DockClient());
    w.close();
    EXPECT_FALSE(IniFile(home.filePath("Ostrelog.ini")).readBool("ParitalCallSearch", "Dockable"));
}

TEST_F(MainWindowTest, AltLettersOfMenuCommandsDoNotTypeIntoTheCall) {
    setLastOpened(makeContest());
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QLineEdit* call = w.logForm()->Call;
    call->setFocus();
    QTest::keyClicks(call, "Q1A");
    // Alt+H brings up the shortcut card; it goes again at once.
    w.onDialog = [](QDialog* d) { QTimer::singleShot(0, d, &QDialog::accept); };
    // Alt+S is pressed as well; neither key may leave a letter in Call.
    for (Qt::Key k : {Qt::Key_H, Qt::Key_S})
        QTest::keyClick(call, k, Qt::AltModifier);
    EXPECT_EQ(call->text(), "Q1A");
}

// The splash is up, painted, before the main window is built and until it shows.
TEST_F(MainWindowTest, SplashShowsUntilTheMainWindowIsUp) {
    T_Uvod splash;
    splash.showAndPaint();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.size(), QSize(400, 200));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(splash.Gauge->minimum(), 0);
    EXPECT_EQ(splash.Gauge->maximum(), 30);
    EXPECT_EQ(splash.Version->text(), T_Uvod::versionLabel());
    EXPECT_TRUE(splash.Version->text().startsWith("Version "));
    // The picture has something drawn on the white.
    const QImage pic = splash.Picture->pixmap().toImage();
    ASSERT_FALSE(pic.isNull());
    // Every second pixel in each direction is sampled, and a blue component below 200 counts as
    // ink, so white never counts; more than 100 inked samples means something was drawn.
    int inked = 0;
    for (int y = 0; y < pic.height(); y += 2)
        for (int x = 0; x < pic.width(); x += 2)
            inked += qBlue(pic.pixel(x, y)) < 200;
    EXPECT_GT(inked, 100);
    // Each advance moves the gauge up by one, from 0 to 2 here.
    splash.advance();
    splash.advance();
    EXPECT_EQ(splash.Gauge->value(), 2);

    T_Ostrelog main;
    EXPECT_TRUE(splash.isVisible()); // built behind the splash
    bool splashUpWhenShown = false;
    // This timer must fire inside finish, since the flag is checked right after it returns; it
    // records whether the splash was still up when the main window is shown, then shows it so
    // finish can end.
    QTimer::singleShot(0, [&] {
        splashUpWhenShown = splash.isVisible();
        main.show();
    });
    splash.finish(&main);
    EXPECT_TRUE(splashUpWhenShown);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(MainWindowTest, FirstStartSpreadsAcrossTheTopOfTheScreen) {
    // availableGeometry leaves out the space the desktop reserves for its own panels.
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    {
        T_Ostrelog w;
        // The frame's corner, so that the title bar is on the screen.
        EXPECT_EQ(w.pos(), desk.topLeft());
        // The first start takes the available width up to 1100 and the available height up to 480.
        EXPECT_EQ(w.width(), std::min(desk.width(), 1100));
        EXPECT_EQ(w.height(), std::min(desk.height(), 480));
        // Resizing before the window is destroyed makes it save its size, which the next window
        // must restore instead of the first-start layout.
        w.resize(500, 300);
    }
    T_Ostrelog again; // the operator's own size from now on
    EXPECT_EQ(again.size(), QSize(500, 300));
}

TEST_F(MainWindowTest, RefreshDrawsOtherStationsQsosAndTheGridLayoutSurvivesARestart) {
    const QString path = makeContest();
    setLastOpened(path);
    const int wwl = 12; // the locator column's creation number
    {
        T_Ostrelog w;
        w.firstShow();
        ASSERT_TRUE(w.contest().isOpen());
        // A separate writer program adds three QSOs for Q2W on 432 MHz to the open contest's
        // files; Refresh must show them without reopening the contest.
        ASSERT_EQ(QProcess::execute(OSTRELOG_WRITER_PATH, {path, "432 MHz", "Q2W", "3"}), 0);
        w.action("Refresh")->trigger();
        EXPECT_EQ(w.logForm()->Grid->model()->rowCount(), 3);
        QHeaderView* h = w.logForm()->Grid->horizontalHeader();
        // The locator column is moved to visual position 2 and widened to 111; both must survive a
        // restart.
        h->moveSection(h->visualIndex(wwl), 2);
        h->resizeSection(wwl, 111);
        w.close(); // contest entry: the layout is saved
    }
    {
        T_Ostrelog w;
        QHeaderView* h = w.logForm()->Grid->horizontalHeader();
        // Checked before firstShow: the grid layout is already restored while the window is built.
        EXPECT_EQ(h->visualIndex(wwl), 2);
        EXPECT_EQ(h->sectionSize(wwl), 111);
        w.firstShow();
        // In post-contest mode close saves nothing, so the width of 55 is dropped and the ini
        // keeps 111.
        w.postContestSwitch();
        ASSERT_EQ(w.logForm()->mode(), T_LogForm::PostContest);
        h->resizeSection(wwl, 55);
        w.close(); // post-contest entry: nothing is saved
    }
    EXPECT_EQ(IniFile(home.filePath("Ostrelog.ini")).readInteger("LogGrid", "Column[12].Width"),
              111);
}

// The keyer status group floats untitled at start; docking gives it its caption and floating again
// removes it.
TEST_F(MainWindowTest, KeyerStatusGroupCarriesItsCaptionOnlyWhenDocked) {
    T_Ostrelog w;
    w.firstShow();
    auto* g = qobject_cast<TTorvelDockGroup*>(w.keyerControl()->status()->parentWidget());
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->floating());
    EXPECT_EQ(g->windowTitle(), "");
    w.dockSite()->dock(g, QRect(0, 0, 200, 100));
    EXPECT_EQ(g->windowTitle(), "CW/Voice keyer status");
    g->floatAt(QRect(0, 0, 200, 100), &w);
    EXPECT_EQ(g->windowTitle(), "");
}

// Alt+S opens statistics only when the current band has QSOs, so the first press, on an empty 432
// MHz, must leave the window hidden.
TEST_F(MainWindowTest, AltSShowsStatisticsOnlyForABandWithQsosAndTheMapFollowsTheLocator) {
    const QString path = makeContest();
    setLastOpened(path);
    T_Ostrelog w;
    w.firstShow();
    ASSERT_TRUE(w.contest().isOpen());
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* call = w.logForm()->Call;
    call->setFocus();
    QTest::keyClick(call, Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(w.statistika()->isVisible()) << "the band has no QSOs";

    ASSERT_EQ(QProcess::execute(OSTRELOG_WRITER_PATH, {path, "432 MHz", "Q2W", "3"}), 0);
    w.action("Refresh")->trigger();
    // The window is activated again after Refresh so Alt+S reaches it as the active window.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(call, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(w.statistika()->isVisible());
    // The run handed to statistics holds the three refreshed QSOs and the contest's own locator,
    // and opens on the first page.
    EXPECT_EQ(w.statistika()->run().qsos.size(), 3u);
    EXPECT_EQ(w.statistika()->run().homeLocator, "JN75DS");
    EXPECT_EQ(w.statistika()->PageControlStatistics->currentIndex(), 0);
    w.statistika()->close();

    // Only a complete locator reaches the map.
    QLineEdit* wwl = w.logForm()->Received_WWL;
    wwl->setFocus();
    // Four characters are not passed on; the map gets the locator only once all six are typed.
    QTest::keyClicks(wwl, "JN76");
    EXPECT_EQ(w.qsoMap()->locator(), "");
    QTest::keyClicks(wwl, "TO");
    EXPECT_EQ(w.qsoMap()->locator(), "JN76TO");
}

// A spot double clicked in the spot list or on the band map tunes the radio (less the
// transverter oscillator) and puts the call into the entry line.
TEST_F(MainWindowTest, ChosenSpotTunesTheRadioAndFillsTheCall) {
    setLastOpened(makeContest());
    T_Ostrelog w;
    w.firstShow();
    // With an offset of 100 the radio is tuned to the spot frequency less 100: 432210.5 becomes
    // 432110.5 and 144300.0 becomes 144200.0.
    w.logForm()->options.transverterOffset = 100;
    emit w.clusterControl()->packetSpots.spotChosen(432210.5, "OK1XYZ");
    EXPECT_EQ(w.logForm()->Call->text(), "OK1XYZ");
    EXPECT_DOUBLE_EQ(w.logForm()->station()->frequency(), 432110.5);
    emit w.clusterControl()->bandMap.spotChosen(144300.0, "DL1ABC");
    EXPECT_EQ(w.logForm()->Call->text(), "DL1ABC");
    EXPECT_DOUBLE_EQ(w.logForm()->station()->frequency(), 144200.0);
}

// The chat endpoint already listens on ChatEndpoint::Port after construction, before firstShow,
// and its nickname follows the current band's name.
TEST_F(MainWindowTest, ChatListensFromStartUpUnderTheBandsNameAndShowsFromTheViewMenu) {
    setLastOpened(makeContest());
    T_Ostrelog w;
    T_ChatForm& chat = w.clusterControl()->chat;
    EXPECT_TRUE(chat.endpoint().listening());
    EXPECT_EQ(chat.endpoint().port(), ChatEndpoint::Port);
    w.firstShow();
    EXPECT_FALSE(w.chatGroup()->isVisible());
    EXPECT_EQ(w.chatGroup()->windowTitle(), "Chat Window");
    EXPECT_EQ(chat.nickname(), "432 MHz");
    // From 432 MHz the next band is 144 MHz, the only other enabled band.
    w.logForm()->nextBand();
    EXPECT_EQ(chat.nickname(), "144 MHz");
    w.action("ViewChat")->trigger();
    EXPECT_TRUE(w.chatGroup()->isVisible());
    EXPECT_TRUE(w.action("ViewChat")->isChecked());
    // Its place and visibility are kept for the next start.
    w.close();
    // Visible is stored as the string "1".
    EXPECT_EQ(IniFile(home.filePath("Ostrelog.ini")).readString("ChatForm", "Visible"), "1");
}

// "SPOT" works once a default cluster is set, and opens the announce dialog while connected.
TEST_F(MainWindowTest, SpotButtonAnnouncesTheLastQsoWhileTheClusterIsConnected) {
    // SPOT stays disabled until the options name a default cluster; a local TCP server on a free
    // port acts as the cluster node, so connected() can become true.
    setLastOpened(makeContest());
    T_Ostrelog w;
    w.firstShow();
    QToolButton* spot = w.button("SPOT");
    EXPECT_FALSE(spot->isEnabled());
    QTcpServer node;
    ASSERT_TRUE(node.listen(QHostAddress::LocalHost, 0));
    Options o = w.options();
    o.dxClusters = {"127.0.0.1:" + QString::number(node.serverPort())};
    o.defaultDXCluster = 0;
    w.setOptions(o);
    ASSERT_TRUE(spot->isEnabled());
    TClusterControl* c = w.clusterControl();
    c->cluster.ConnectCluster(o.dxClusters[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->connected(); }, 10000));
    QString caption;
    // The zero timer fires while the announce dialog is open, reads its title and rejects it so
    // the click returns.
    QTimer::singleShot(0, [&] {
        caption = c->addSpot.windowTitle();
        c->addSpot.reject();
    });
    QTest::mouseClick(spot, Qt::LeftButton);
    EXPECT_EQ(caption, "Announce packet spot");
}
