#include "gui/DockFixture.h"
#include "ui/DockSite.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <map>

namespace {
using XDeskTest = DockLayoutTest;

QRect desktop() {
    return QGuiApplication::primaryScreen()->virtualGeometry();
}

// The layer the X window was made in: no window manager runs here to keep it, so the
// window's own flags are what can be checked.
bool onTopLayer(QWidget* w) {
    return w->windowHandle() && w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}
} // namespace

TEST_F(XDeskTest, LayoutRoundTripsThroughARestart) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    std::map<QString, DockState> before;
    {
        T_Ostrelog w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.firstShow();
        // The spot list floated, then docked by dragging it onto the main window.
        TTorvelDockGroup* spots = w.toolWindow("PacketSpots");
        w.action("ViewPacketSpots")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(spots->host()));
        const QPoint title(spots->width() / 2, spots->titleHeight() / 2);
        const QPoint target = w.dockSite()->viewport()->mapToGlobal(QPoint(420, 30));
        drag(spots, title, target - spots->host()->pos());
        ASSERT_FALSE(spots->floating());
        // Resized by its corner while docked.
        drag(spots, QPoint(spots->width() - 2, spots->height() - 2), QPoint(40, 25));
        // The clock floats on top, moved and resized; the band map floats, not dockable.
        TTorvelDockGroup* clock = w.toolWindow("Clock");
        w.action("ViewClock")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(clock->host()));
        clock->host()->setGeometry(700, 300, 260, 130);
        EXPECT_TRUE(clock->AlwaysOnTop());
        EXPECT_TRUE(onTopLayer(clock->host()));
        TTorvelDockGroup* bandMap = w.toolWindow("BandMap");
        w.action("ViewBandMap")->trigger();
        bandMap->host()->systemCommand(TTorvelDockForm::CmdDock);
        bandMap->host()->systemCommand(TTorvelDockForm::CmdAlwaysOnTop);
        // The partial call search hidden by its close box.
        w.toolWindow("ParitalCallSearch")->host()->close();
        for (TTorvelDockGroup* g : w.toolWindows())
            before[g->IniSection()] = stateOf(g);
        EXPECT_FALSE(before["ParitalCallSearch"].visible);
        EXPECT_FALSE(w.action("ViewPartial")->isChecked());
        w.close();
    }
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.firstShow();
    for (TTorvelDockGroup* g : w.toolWindows()) {
        const DockState now = stateOf(g);
        const DockState& was = before[g->IniSection()];
        EXPECT_TRUE(now == was) << g->IniSection().toStdString() << " floating " << now.floating
                                << " visible " << now.visible << " on top " << now.onTop;
    }
    EXPECT_EQ(w.toolWindow("PacketSpots")->site(), w.dockSite());
    EXPECT_TRUE(w.action("ViewClock")->isChecked());
    TTorvelDockForm* clockHost = w.toolWindow("Clock")->host();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(clockHost));
    EXPECT_TRUE(onTopLayer(clockHost));
    EXPECT_FALSE(onTopLayer(w.toolWindow("BandMap")->host()));
}

// Beyond the far edge comes back touching it, before the start comes back at the start.
TEST_F(XDeskTest, WindowsLeftBeyondTheDesktopComeBackClamped) {
    const QRect desk = desktop();
    EXPECT_EQ(desk, QRect(0, 0, 1824, 768));
    {
        IniFile s(iniPath());
        s.writeInteger("Clock", "FormLeft", desk.right() + 500);
        s.writeInteger("Clock", "FormTop", 50);
        s.writeInteger("Clock", "FormWidth", 240);
        s.writeInteger("Clock", "FormHeight", 120);
        s.writeBool("Clock", "Visible", true);
        s.writeInteger("BandMap", "FormLeft", desk.left() - 300);
        s.writeInteger("BandMap", "FormTop", desk.bottom() + 100);
        s.writeInteger("BandMap", "FormWidth", 200);
        s.writeInteger("BandMap", "FormHeight", 300);
        s.writeBool("BandMap", "Visible", true);
    }
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TTorvelDockForm* clock = w.toolWindow("Clock")->host();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(clock));
    EXPECT_EQ(clock->geometry(), QRect(desk.right() + 1 - 240, 50, 240, 120));
    TTorvelDockForm* bandMap = w.toolWindow("BandMap")->host();
    EXPECT_EQ(bandMap->geometry(), QRect(desk.left(), desk.bottom() + 1 - 300, 200, 300));
    // The X server has the windows where they were put.
    EXPECT_EQ(clock->windowHandle()->geometry(), clock->geometry());
}
