/*
 * Checks X11HotKey, the global key grab, against a real X display. A test grabs a key, types it
 * with xdotool and counts the presses. OtherClient opens its own xcb connection and acts as
 * another program trying to grab the same key on the root window. The later tests start T_Ostrelog
 * with settings the fixture writes, and check two things: Esc pressed in another program brings
 * back the log's call field, and with the setting off no key is held. Tests are skipped when the
 * display or xdotool is missing.
 */
#include "X11Display.h"
#include "app/gui/OstrelogUnit.h"
#include "common/HomeFixture.h"
#include "common/PtyPair.h"
#include "common/TestSupport.h"
#include "log/gui/LogUnit.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "platform/gui/X11HotKey.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {
// True only when xdotool ends within ten seconds with exit code 0.
bool xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

// Another program on the display, asking for keys itself.
struct OtherClient {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    ~OtherClient() { xcb_disconnect(c); }

    // Looks through the keyboard mapping for the first keycode whose first keysym is sym; the
    // result is 0 when no keycode carries it.
    xcb_keycode_t keycode(std::uint32_t sym) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* mapping = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
        xcb_keycode_t code = 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        // Each keycode owns keysyms_per_keycode symbols, so index k times that width is the first
        // symbol of keycode min_keycode plus k.
        for (int k = 0; k < count && !code; ++k)
            if (syms[k * mapping->keysyms_per_keycode] == sym)
                code = xcb_keycode_t(setup->min_keycode + k);
        std::free(mapping);
        return code;
    }
    // True when the key was free; kept only when asked to.
    bool grab(Qt::Key key, bool keep = false) {
        // The checked grab, with no modifiers, returns an error when another client already holds
        // the key. On success the grab is dropped again unless keep is set, so asking leaves the
        // key as it was.
        const xcb_keycode_t code = keycode(X11HotKey::KeySym(key));
        xcb_generic_error_t* error = xcb_request_check(
            c, xcb_grab_key_checked(c, 1, root, 0, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        if (!error && !keep) {
            xcb_ungrab_key(c, code, root, 0);
            xcb_flush(c);
        }
        return !error;
    }
};

struct HotKeyTest : HomeFixture {
    void SetUp() override {
        // GTEST_SKIP returns from SetUp here, so a skipped test never sets up the home.
        if (!X11Display::why().isEmpty()) GTEST_SKIP() << X11Display::why().toStdString();
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        HomeFixture::SetUp();
    }
    // A contest to type into, and the global key switched on or off.
    void settings(bool globalKey) {
        // A contest with call, locator and one band switched on, recorded as the last one opened.
        const QString path = home.filePath("c.vhf");
        ContestFile c;
        ASSERT_TRUE(c.create(path));
        ASSERT_TRUE(c.open(path));
        c.header.PCall = "Q9ABC";
        c.header.PWWL = "JN75DS";
        c.header.bands[2].Band = true;
        c.writeDescriptor();
        IniFile ini(home.filePath("Ostrelog.ini"));
        ini.writeString("Main", "LastOpened", path);
        // The key grab follows this setting.
        ini.writeBool("General", "BringToCallGlobaly", globalKey);
    }
};
} // namespace

TEST_F(HotKeyTest, GrabbedKeyArrivesFromAnyWindowAndIsFreeAgainAfterRelease) {
    X11HotKey key;
    int presses = 0;
    key.onPressed = [&] { ++presses; };
    // Key_Launch0 has no keycode on this display, so the grab fails.
    EXPECT_FALSE(key.grab(Qt::Key_Launch0, Qt::NoModifier)); // no such key here
    ASSERT_TRUE(key.grab(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(key.grabbed());
    OtherClient other;
    EXPECT_FALSE(other.grab(Qt::Key_Escape)); // ours while we hold it

    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(waitUntil([&] { return presses == 1; }));
    // Caps Lock on does not hide the key; Shift+Esc is another key.
    ASSERT_TRUE(xdotool({"key", "Caps_Lock", "Escape", "Caps_Lock", "shift+Escape", "Escape"}));
    // Of the five keys, the two plain Escapes count, one with Caps Lock on and one after it;
    // Shift+Escape does not, so presses goes from 1 to 3.
    EXPECT_TRUE(waitUntil([&] { return presses == 3; }));
    // Checked again after the wait, so a fourth press or a timeout shows up as a failure.
    EXPECT_EQ(presses, 3);

    key.release();
    EXPECT_FALSE(key.grabbed());
    // After release the other client can take Escape.
    EXPECT_TRUE(other.grab(Qt::Key_Escape));
}

TEST_F(HotKeyTest, KeyHeldByAnotherProgramIsNotTaken) {
    OtherClient other;
    ASSERT_TRUE(other.grab(Qt::Key_F9, true));
    X11HotKey key;
    EXPECT_FALSE(key.grab(Qt::Key_F9, Qt::NoModifier));
    EXPECT_FALSE(key.grabbed());
}

// The operator is in another program: Esc brings the log back with the focus in the call
// field. Switched off, Esc stays the other program's.
TEST_F(HotKeyTest, EscInAnotherProgramBringsTheCallFieldBack) {
    settings(true);
    T_Ostrelog w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(w.hotKey().grabbed());
    // Focus starts in another field, so its move to Call shows the key worked.
    w.logForm()->Received_WWL->setFocus();

    QProcess other;
    other.start("xmessage", {"-name", "otherprogram", "another program"});
    ASSERT_TRUE(other.waitForStarted(5000)) << "xmessage (x11-utils) is not installed";
    ASSERT_TRUE(
        xdotool({"search", "--sync", "--classname", "otherprogram", "windowfocus", "--sync"}));
    // Waiting until no window of ours is active makes the next Esc arrive while another program
    // has focus.
    ASSERT_TRUE(waitUntil([] { return QApplication::activeWindow() == nullptr; }));

    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(waitUntil([&] {
        return QApplication::activeWindow() == &w &&
               QApplication::focusWidget() == w.logForm()->Call;
    }));

    // In our own dialog Esc is still the dialog's own key.
    QDialog dialog(&w);
    // Esc is sent from a detached process once exec has started its loop, so the dialog receives
    // it. Rejected shows Esc reached the dialog; otherwise the timer ends exec with Accepted after
    // ten seconds.
    QTimer::singleShot(0, [] { QProcess::startDetached("xdotool", {"key", "Escape"}); });
    QTimer::singleShot(10000, &dialog, &QDialog::accept); // never left hanging
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);

    w.close();
    // Closing the window releases the grab.
    EXPECT_FALSE(w.hotKey().grabbed());
    other.kill();
    other.waitForFinished();
}

TEST_F(HotKeyTest, SwitchedOffTheKeyStaysWithOtherPrograms) {
    settings(false);
    T_Ostrelog w;
    w.show();
    w.firstShow();
    // With the setting off no grab is made, and another client can then take Escape.
    EXPECT_FALSE(w.hotKey().grabbed());
    OtherClient other;
    EXPECT_TRUE(other.grab(Qt::Key_Escape));
}
