#include "gui/DockFixture.h"
#include "log/gui/LogUnit.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "stats/gui/StatistikaUnit.h"
#include "ui/DockRules.h"
#include "ui/DockSite.h"
#include "ui/TorvelDockFormUnit.h"
#include "ui/TorvelDockGroup.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(DockRules, BorderZones) {
    const struct {
        QPoint at;
        DockZone zone;
    } cases[] = {
        {{0, 0}, DockZone::TopLeft},       {{9, 9}, DockZone::TopLeft},
        {{99, 79}, DockZone::BottomRight}, {{0, 79}, DockZone::BottomLeft},
        {{99, 0}, DockZone::TopRight},     {{50, 0}, DockZone::Edge},
        {{0, 40}, DockZone::Edge},         {{90, 50}, DockZone::Edge},
        {{10, 10}, DockZone::Inside},      {{89, 69}, DockZone::Inside},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZoneAt(c.at, QSize(100, 80), 10), c.zone) << c.at.x() << "," << c.at.y();
}

// Two steps per corner; the mouse is given in the group's coordinates, as the group sees it
// after the first step moved or resized it.
TEST(DockRules, DraggedCornerFollowsTheMouseAndTheOppositeCornerStays) {
    const struct {
        DockZone corner;
        QPoint press, first, second;
        QRect afterFirst, afterSecond;
    } cases[] = {
        {DockZone::BottomRight,
         {195, 145},
         {205, 150},
         {215, 150},
         {100, 50, 210, 155},
         {100, 50, 220, 155}},
        {DockZone::TopLeft, {3, 3}, {8, 13}, {4, 3}, {105, 60, 195, 140}, {106, 60, 194, 140}},
        {DockZone::TopRight,
         {197, 2},
         {207, 12},
         {217, 2},
         {100, 60, 210, 140},
         {100, 60, 220, 140}},
        {DockZone::BottomLeft,
         {2, 147},
         {12, 157},
         {2, 167},
         {110, 50, 190, 160},
         {110, 50, 190, 170}},
    };
    for (const auto& c : cases) {
        CornerDrag d{c.corner, c.press, 100, 50, 300, 200};
        EXPECT_EQ(d.step(c.first), c.afterFirst) << int(c.corner);
        EXPECT_EQ(d.step(c.second), c.afterSecond) << int(c.corner);
    }
}

TEST(DockRules, SavedWindowsComeBackOnTheDesktop) {
    const QRect one(0, 0, 1920, 1080);
    // Two screens, the second one left of the first.
    const QRect two(-1280, 0, 3200, 1080);
    const struct {
        QRect desktop, saved, restored;
    } cases[] = {
        {one, {100000, 50, 300, 200}, {1620, 50, 300, 200}},
        {one, {-40, -5, 300, 200}, {0, 0, 300, 200}},
        {one, {1900, 50, 300, 200}, {1900, 50, 300, 200}}, // not beyond: left alone
        {one, {10, 5000, 300, 200}, {10, 880, 300, 200}},
        {one, {5000, 5, 2500, 200}, {0, 5, 2500, 200}}, // wider than the desktop
        {two, {-1500, 10, 300, 200}, {-1280, 10, 300, 200}},
        {two, {-900, 10, 300, 200}, {-900, 10, 300, 200}},
        {two, {2000, 10, 300, 200}, {1620, 10, 300, 200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepOnDesktop(c.saved, c.desktop), c.restored) << c.saved.x();
}

TEST_F(DockLayoutTest, EmptySettingsGiveHiddenFloatingToolWindowsWithEdgeSize10) {
    T_Ostrelog w;
    ASSERT_GE(w.toolWindows().size(), 7);
    for (TTorvelDockGroup* g : w.toolWindows()) {
        const QString s = g->IniSection();
        EXPECT_EQ(g->EdgeSize(), 10) << s.toStdString();
        ASSERT_TRUE(g->MenuItem()) << s.toStdString();
        EXPECT_EQ(g->MenuItem()->isChecked(), !g->isHidden()) << s.toStdString();
        EXPECT_FALSE(g->AlwaysOnTop()) << s.toStdString();
        if (s == "LogForm") {
            // The window the operator types into is there from the first start.
            EXPECT_FALSE(g->floating());
            EXPECT_EQ(g->site(), w.dockSite());
            EXPECT_FALSE(g->isHidden());
        } else if (s == "ParitalCallSearch") {
            EXPECT_TRUE(g->floating());
            EXPECT_FALSE(g->isHidden());
        } else {
            EXPECT_TRUE(g->floating()) << s.toStdString();
            EXPECT_TRUE(g->isHidden()) << s.toStdString();
            EXPECT_TRUE(g->host()->DockClient());
        }
    }
    EXPECT_EQ(w.dockSite()->objectName(), "DockSite1");
}

TEST_F(DockLayoutTest, GeneralEdgeSizeAndSavedKeysComeBack) {
    {
        IniFile s(iniPath());
        s.writeInteger("GeneralOptions", "EdgeSize", 7);
        s.writeBool("Clock", "Floating", false);
        s.writeString("Clock", "FormParent", "DockSite1");
        s.writeInteger("Clock", "FormLeft", 320);
        s.writeInteger("Clock", "FormTop", 40);
        s.writeInteger("Clock", "FormWidth", 210);
        s.writeInteger("Clock", "FormHeight", 120);
        s.writeBool("Clock", "Visible", true);
        s.writeBool("Clock", "AlwaysOnTop", true);
        s.writeBool("BandMap", "Visible", true);
        s.writeBool("BandMap", "Dockable", false);
        s.writeBool("BandMap", "AlwaysOnTop", true);
        s.writeBool("QSOMap", "AlwaysOnTop", true);
    }
    T_Ostrelog w;
    TTorvelDockGroup* clock = w.toolWindow("Clock");
    EXPECT_EQ(clock->EdgeSize(), 7);
    EXPECT_EQ(clock->site(), w.dockSite());
    EXPECT_EQ(clock->geometry(), QRect(320, 40, 210, 120));
    EXPECT_TRUE(w.action("ViewClock")->isChecked());
    TTorvelDockGroup* bandMap = w.toolWindow("BandMap");
    EXPECT_FALSE(bandMap->host()->DockClient());
    EXPECT_FALSE(bandMap->host()->menu()->actions()[2]->isChecked()); // "Dock"
    // Always-on-top comes back once the program is up, and not for the QSO map.
    EXPECT_FALSE(bandMap->AlwaysOnTop());
    w.firstShow();
    EXPECT_TRUE(bandMap->AlwaysOnTop());
    EXPECT_TRUE(bandMap->host()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(clock->AlwaysOnTop());
    EXPECT_FALSE(w.toolWindow("QSOMap")->AlwaysOnTop());
}

TEST_F(DockLayoutTest, FloatingWindowMenuCloseBoxAndTheShowHideToggle) {
    T_Ostrelog w;
    w.show();
    TTorvelDockGroup* g = w.toolWindow("Clock");
    QAction* item = w.action("ViewClock");
    item->trigger();
    ASSERT_TRUE(g->floating());
    EXPECT_TRUE(g->isVisible());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(g->AlwaysOnTop()); // shown from the menu: on top
    TTorvelDockForm* host = g->host();
    const QList<QAction*> menu = host->menu()->actions();
    QAction* onTop = menu[1];
    QAction* dock = menu[2];
    EXPECT_EQ(onTop->text(), "Always On Top");
    EXPECT_EQ(dock->text(), "Dock");
    EXPECT_TRUE(onTop->isChecked());
    EXPECT_TRUE(dock->isChecked());
    const QRect bounds = host->geometry();
    EXPECT_TRUE(host->systemCommand(TTorvelDockForm::CmdAlwaysOnTop));
    EXPECT_FALSE(g->AlwaysOnTop());
    EXPECT_FALSE(onTop->isChecked());
    EXPECT_FALSE(host->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(host->geometry(), bounds);
    EXPECT_TRUE(host->isVisible());
    dock->trigger();
    EXPECT_FALSE(host->DockClient());
    EXPECT_FALSE(dock->isChecked());
    EXPECT_FALSE(host->systemCommand(61440)); // not one of its own

    host->close(); // the close box
    EXPECT_FALSE(g->isVisible());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(g->isVisible());
    EXPECT_TRUE(host->isVisible());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(g->AlwaysOnTop());
    EXPECT_TRUE(host->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    item->trigger();
    EXPECT_FALSE(host->isVisible());
}

TEST_F(DockLayoutTest, DockedGroupMovesByItsEdgeResizesByItsCornersAndFloatsWhenDraggedOut) {
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TTorvelDockGroup* g = w.toolWindow("Clock");
    // The site to itself: docked windows keep clear of the log window.
    w.logGroup()->hide();
    w.dockSite()->dock(g, QRect(200, 100, 220, 120));
    g->show();
    ASSERT_EQ(g->site(), w.dockSite());
    // The border zone is the group's own: the content leaves it free at the sides and bottom.
    const QRect content = g->widget()->geometry();
    EXPECT_GT(content.left(), 0);
    EXPECT_LT(content.right(), g->width() - 1);
    EXPECT_LT(content.bottom(), g->height() - 1);

    // Hovering shows what a press would do; the content keeps the plain cursor.
    const struct {
        QPoint at;
        Qt::CursorShape shape;
    } hovers[] = {{{110, 118}, Qt::SizeAllCursor},
                  {{2, 2}, Qt::SizeFDiagCursor},
                  {{218, 2}, Qt::SizeBDiagCursor},
                  {{110, 60}, Qt::ArrowCursor}};
    for (const auto& h : hovers) {
        mouse(g, QEvent::MouseMove, h.at, g->mapToGlobal(h.at), Qt::NoButton);
        EXPECT_EQ(g->cursor().shape(), h.shape) << h.at.x() << "," << h.at.y();
    }
    EXPECT_EQ(g->widget()->cursor().shape(), Qt::ArrowCursor);

    drag(g, QPoint(110, 118), QPoint(30, 20)); // bottom edge, away from the corners
    EXPECT_EQ(g->geometry(), QRect(230, 120, 220, 120));
    drag(g, QPoint(218, 118), QPoint(40, 30)); // bottom-right corner
    EXPECT_EQ(g->geometry(), QRect(230, 120, 260, 150));
    drag(g, QPoint(2, 2), QPoint(-20, -10)); // top-left corner: the bottom-right one stays
    EXPECT_EQ(g->geometry(), QRect(210, 110, 280, 160));
    drag(g, QPoint(100, 80), QPoint(50, 50)); // inside: nothing moves
    EXPECT_EQ(g->geometry(), QRect(210, 110, 280, 160));
    EXPECT_TRUE(g->site());

    // Out of the site: a window of its own, as big as the group was.
    const QPoint outside = w.dockSite()->viewport()->mapToGlobal(QPoint(-300, -200));
    drag(g, QPoint(140, 158), outside - g->mapToGlobal(QPoint(140, 158)));
    ASSERT_TRUE(g->floating());
    EXPECT_EQ(g->host()->size(), QSize(280, 160));
    EXPECT_TRUE(g->host()->isVisible());
}

TEST_F(DockLayoutTest, FloatingGroupDocksWhereItIsDroppedUnlessDockIsUnticked) {
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TTorvelDockGroup* g = w.toolWindow("QSOMap");
    w.logGroup()->hide(); // the site to itself: docked windows keep clear of the log window
    w.action("ViewQSOMap")->trigger();
    ASSERT_TRUE(g->floating());
    TTorvelDockForm* host = g->host();
    host->setGeometry(QRect(w.dockSite()->viewport()->mapToGlobal(QPoint(600, 0)), host->size()));
    const QPoint title(g->width() / 2, g->titleHeight() / 2);
    ASSERT_GT(g->titleHeight(), 0);

    host->setDockClient(false);
    const QPoint target = w.dockSite()->viewport()->mapToGlobal(QPoint(50, 40));
    const QPoint before = host->pos();
    drag(g, title, target - host->pos());
    EXPECT_TRUE(g->floating()) << "only moved";
    EXPECT_EQ(host->pos(), target);
    EXPECT_NE(host->pos(), before);

    host->setDockClient(true);
    drag(g, title, QPoint(30, 20));
    ASSERT_FALSE(g->floating());
    EXPECT_EQ(g->site(), w.dockSite());
    EXPECT_EQ(g->pos(), QPoint(80, 60));
    EXPECT_TRUE(g->isVisible());
    EXPECT_TRUE(w.action("ViewQSOMap")->isChecked());
}

// Floated, docked, resized, on top and hidden: the program closed and started again shows
// each window as it was, and the layouts are written in their fixed order.
TEST_F(DockLayoutTest, LayoutRoundTripsThroughARestart) {
    std::map<QString, DockState> before;
    {
        T_Ostrelog w;
        w.show();
        w.firstShow();
        TTorvelDockGroup* bandMap = w.toolWindow("BandMap");
        w.action("ViewBandMap")->trigger();
        w.dockSite()->dock(bandMap, QRect(500, 20, 180, 300));
        TTorvelDockGroup* clock = w.toolWindow("Clock");
        w.action("ViewClock")->trigger();
        clock->host()->setGeometry(100, 120, 250, 140);
        clock->host()->setDockClient(false);
        TTorvelDockGroup* spots = w.toolWindow("PacketSpots");
        w.action("ViewPacketSpots")->trigger();
        spots->host()->systemCommand(TTorvelDockForm::CmdAlwaysOnTop); // off again
        w.action("ViewPartial")->trigger();                            // hidden
        for (TTorvelDockGroup* g : w.toolWindows())
            before[g->IniSection()] = stateOf(g);
        w.close();
    }
    const IniFile ini(iniPath());
    QStringList order;
    for (const QString& s : ini.sections())
        if (s != "GeneralOptions" && ini.valueExists(s, "Floating") && !s.startsWith('_'))
            order << s;
    EXPECT_EQ(order, QStringList({"Clock", "KeyerStatus", "QSOMap", "PacketSpots",
                                  "ParitalCallSearch", "ChatForm", "BandMap", "LogForm"}));
    EXPECT_EQ(ini.readString("BandMap", "FormParent"), "DockSite1");
    EXPECT_FALSE(ini.valueExists("GeneralOptions", "EdgeSize")); // read, never written
    EXPECT_FALSE(ini.valueExists("Clock", "FormParent"));
    EXPECT_FALSE(ini.readBool("Clock", "Dockable"));

    T_Ostrelog w;
    w.show();
    w.firstShow();
    for (TTorvelDockGroup* g : w.toolWindows()) {
        const DockState& was = before[g->IniSection()];
        const DockState now = stateOf(g);
        EXPECT_TRUE(now == was) << g->IniSection().toStdString() << " floating " << now.floating
                                << " visible " << now.visible << " on top " << now.onTop;
    }
}

// The main window and the statistics window keep their normal bounds and window state under
// their form names; a window saved off the desktop comes back onto it.
TEST_F(DockLayoutTest, PlainWindowsKeepTheirPlaceAndState) {
    {
        T_Ostrelog w;
        w.setGeometry(QRect(60, 70, 700, 400));
        w.statistika()->setGeometry(QRect(200, 150, 500, 350));
        w.setWindowState(Qt::WindowMaximized);
    }
    {
        const IniFile ini(iniPath());
        EXPECT_EQ(ini.readInteger("_Ostrelog", "FormWindowState"), 2);
        EXPECT_TRUE(ini.readBool("_Ostrelog", "Floating"));
        EXPECT_EQ(QRect(ini.readInteger("_Ostrelog", "FormLeft"),
                        ini.readInteger("_Ostrelog", "FormTop"),
                        ini.readInteger("_Ostrelog", "FormWidth"),
                        ini.readInteger("_Ostrelog", "FormHeight")),
                  QRect(60, 70, 700, 400));
        EXPECT_EQ(ini.readInteger("_Statistika", "FormWindowState"), 0);
    }
    {
        T_Ostrelog w;
        EXPECT_TRUE(w.windowState().testFlag(Qt::WindowMaximized));
        EXPECT_EQ(w.statistika()->geometry(), QRect(200, 150, 500, 350));
    }
    IniFile(iniPath()).writeInteger("_Statistika", "FormLeft", -500);
    T_Ostrelog w;
    EXPECT_EQ(w.statistika()->geometry().left(), 0);
}

TEST(DockRules, DroppedGroupsGoWhollyInViewAndClearOfTheOthers) {
    const QRect view(0, 0, 1000, 600);
    const QRect log(0, 0, 800, 360);
    const struct {
        const char* what;
        QRect wanted;
        std::vector<QRect> others;
        QRect placed;
    } cases[] = {
        {"free and in view: where dropped", {100, 400, 200, 150}, {log}, {100, 400, 200, 150}},
        {"low: up into view", {100, 560, 200, 150}, {log}, {100, 450, 200, 150}},
        {"far right: back into view", {950, 400, 200, 150}, {log}, {800, 400, 200, 150}},
        {"before the start: at the start", {-40, 380, 200, 150}, {}, {0, 380, 200, 150}},
        {"on another: the nearest free place", {100, 300, 200, 150}, {log}, {100, 360, 200, 150}},
        {"beside it where that is nearer", {700, 20, 150, 100}, {log}, {800, 20, 150, 100}},
        {"no room in view: below them all", {100, 100, 300, 400}, {log}, {100, 360, 300, 400}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceDocked(c.wanted, view, c.others), c.placed) << c.what;
    // A view scrolled down places in what is seen.
    EXPECT_EQ(PlaceDocked({10, 900, 100, 100}, {0, 500, 1000, 600}, {}), QRect(10, 900, 100, 100));
    EXPECT_EQ(PlaceDocked({10, 50, 100, 100}, {0, 500, 1000, 600}, {}), QRect(10, 500, 100, 100));
}

TEST(DockRules, ResizedGroupStopsAtItsNeighboursAndFloatingWindowsStayOnTheScreen) {
    const QRect start(100, 100, 200, 100);
    const std::vector<QRect> others{{400, 100, 100, 100}, {100, 300, 100, 100}, {0, 0, 50, 50}};
    EXPECT_EQ(ClipToNeighbours(start, {100, 100, 400, 100}, others), QRect(100, 100, 300, 100));
    EXPECT_EQ(ClipToNeighbours(start, {100, 100, 200, 300}, others), QRect(100, 100, 200, 200));
    EXPECT_EQ(ClipToNeighbours(start, {20, 20, 280, 180}, others), QRect(50, 20, 250, 180));
    EXPECT_EQ(ClipToNeighbours(start, {100, 100, 250, 150}, others), QRect(100, 100, 250, 150));

    const QRect desk(0, 0, 1920, 1080);
    EXPECT_EQ(KeepWhollyInside({1800, 1000, 300, 200}, desk), QRect(1620, 880, 300, 200));
    EXPECT_EQ(KeepWhollyInside({-100, -50, 300, 200}, desk), QRect(0, 0, 300, 200));
    EXPECT_EQ(KeepWhollyInside({500, 500, 300, 200}, desk), QRect(500, 500, 300, 200));
    EXPECT_EQ(KeepWhollyInside({-10, 10, 2500, 200}, desk), QRect(0, 10, 2500, 200));
}

// Docked windows show their border and are taken by it or by their title; a window let go
// over the main window docks in view and clear of the others; one let go beyond the screen
// stays on it.
TEST_F(DockLayoutTest, WindowsStayWhollyReachable) {
    T_Ostrelog w;
    w.resize(1000, 800);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TDockSite* site = w.dockSite();
    QWidget* viewport = site->viewport();
    const QRect view = site->visibleArea();
    const QRect log = w.logGroup()->geometry();
    ASSERT_EQ(log.topLeft(), QPoint(0, 0));
    ASSERT_GT(view.height(), log.height() + 200);

    // Docked: a border as wide as the edge zone at the sides and bottom.
    const QRect content = w.logGroup()->widget()->geometry();
    EXPECT_GE(content.left(), 8);
    EXPECT_GE(w.logGroup()->width() - 1 - content.right(), 8);
    EXPECT_GE(w.logGroup()->height() - 1 - content.bottom(), 8);

    TTorvelDockGroup* clock = w.toolWindow("Clock");
    w.action("ViewClock")->trigger();
    TTorvelDockForm* host = clock->host();
    const QPoint title(clock->width() / 2, clock->titleHeight() / 2);
    // Let go low at the right of the main window: docked wholly in view.
    host->move(viewport->mapToGlobal(
                   QPoint(view.width() - clock->width() / 2 - 20, view.height() - title.y() - 4)) -
               title);
    drag(clock, title, QPoint(1, 1));
    ASSERT_FALSE(clock->floating());
    EXPECT_TRUE(view.contains(clock->geometry())) << clock->geometry().y();
    EXPECT_FALSE(clock->geometry().intersects(log));

    // Taken by its title while docked, and dropped onto the log window: clear of it.
    const QPoint onLog = viewport->mapToGlobal(QPoint(100, 100));
    drag(clock, title, onLog - clock->mapToGlobal(title));
    ASSERT_FALSE(clock->floating());
    EXPECT_FALSE(clock->geometry().intersects(log));
    EXPECT_TRUE(view.contains(clock->geometry()));

    // Resized by a corner up to another docked window: it stops at its edge.
    TTorvelDockGroup* bandMap = w.toolWindow("BandMap");
    w.action("ViewBandMap")->trigger();
    site->dock(bandMap, QRect(clock->geometry().right() + 40, clock->y(), 150, 150));
    const QPoint corner(clock->width() - 2, clock->height() - 2);
    drag(clock, corner, QPoint(120, 10));
    EXPECT_EQ(clock->geometry().right(), bandMap->geometry().left() - 1);

    // A floating window let go beyond the screen's corner comes back wholly on it.
    TTorvelDockGroup* chat = w.toolWindow("ChatForm");
    w.action("ViewChat")->trigger();
    ASSERT_TRUE(chat->floating());
    chat->host()->setDockClient(false);
    const QRect desk = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    const QPoint chatTitle(chat->width() / 2, chat->titleHeight() / 2);
    drag(chat, chatTitle, desk.bottomRight() - chat->mapToGlobal(chatTitle));
    EXPECT_TRUE(desk.contains(chat->host()->geometry())) << chat->host()->geometry().x();
}
