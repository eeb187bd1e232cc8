// The PTT keys as the display delivers them: Caps Lock with the lock's real state, and the key
// left of "1" held down while the display repeats it.
#include "X11Display.h"
#include "app/gui/OstrelogUnit.h"
#include "common/HomeFixture.h"
#include "common/PtyPair.h"
#include "keyer/gui/KeyerControl.h"
#include "log/gui/LogUnit.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>
#include <xcb/xcb.h>

namespace {
bool xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

// Caps Lock as the display has it.
bool capsLockOn() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    const bool on = r && (r->mask & XCB_MOD_MASK_LOCK);
    std::free(r);
    xcb_disconnect(c);
    return on;
}

struct PttKeysTest : HomeFixture {
    std::mutex mutex;
    QList<bool> ptt;

    void SetUp() override {
        if (!X11Display::why().isEmpty()) GTEST_SKIP() << X11Display::why().toStdString();
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        HomeFixture::SetUp();
        const QString path = home.filePath("c.vhf");
        ContestFile c;
        ASSERT_TRUE(c.create(path));
        ASSERT_TRUE(c.open(path));
        c.header.PCall = "Q9ABC";
        c.header.PWWL = "JN75DS";
        c.header.bands[2].Band = true;
        c.writeDescriptor();
        IniFile(iniPath()).writeString("Main", "LastOpened", path);
    }
    void TearDown() override {
        // The next test starts with Caps Lock off.
        if (capsLockOn()) xdotool({"key", "Caps_Lock"});
        HomeFixture::TearDown();
    }
    void follow(T_Ostrelog& w) {
        w.keyerControl()->keyer().lineSwitched = [this](char line, bool on) {
            std::lock_guard lock(mutex);
            if (line == 'p') ptt << on;
        };
    }
    QList<bool> switches() {
        std::lock_guard lock(mutex);
        return ptt;
    }
    void type(T_Ostrelog& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.logForm()->Call->setFocus();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == w.logForm()->Call; }));
    }
};
} // namespace

// Caps Lock on before the program started: its first press turns the lock off, and PTT with it.
TEST_F(PttKeysTest, CapsLockPttFollowsTheLockOnTheDisplay) {
    ASSERT_TRUE(xdotool({"key", "Caps_Lock"}));
    ASSERT_TRUE(capsLockOn());
    T_Ostrelog w;
    w.firstShow();
    type(w);
    follow(w);
    ASSERT_TRUE(xdotool({"key", "Caps_Lock"}));
    EXPECT_TRUE(waitUntil([&] { return switches().size() == 1; }));
    EXPECT_FALSE(capsLockOn());
    ASSERT_TRUE(xdotool({"key", "Caps_Lock"}));
    EXPECT_TRUE(waitUntil([&] { return switches().size() == 2; }));
    EXPECT_EQ(switches(), (QList<bool>{false, true}));
    ASSERT_TRUE(xdotool({"key", "Caps_Lock"}));
    EXPECT_TRUE(waitUntil([&] { return switches().size() == 3; }));
    EXPECT_EQ(switches(), (QList<bool>{false, true, false}));
    w.close();
}

// Held for most of a second the display repeats the key many times: PTT goes on once and off
// once, and nothing is typed into the call.
TEST_F(PttKeysTest, HeldPttKeyKeysOnceAndDropsOnRelease) {
    T_Ostrelog w;
    w.firstShow();
    type(w);
    follow(w);
    ASSERT_TRUE(xdotool({"keydown", "grave", "sleep", "0.8", "keyup", "grave"}));
    EXPECT_TRUE(waitUntil([&] { return switches().size() >= 2; }));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(switches(), (QList<bool>{true, false}));
    EXPECT_EQ(w.logForm()->Call->text(), "");
    // In another field the key types as any key does.
    w.logForm()->Received_WWL->setFocus();
    ASSERT_TRUE(xdotool({"key", "grave"}));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(switches().size(), 2);
    w.close();
}
