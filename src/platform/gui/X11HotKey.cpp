/*
 * Registers a system-wide hot key as a passive grab on the X11 root window, using the xcb
 * connection obtained from Qt's native interface. grab() maps the Qt key to a keysym and finds a
 * keycode for it in the server's keyboard mapping. It grabs that keycode under each lock
 * combination and, only if all succeed, installs itself as a native event filter; release() undoes
 * both. The filter matches key presses against the stored keycode, root and modifiers and posts
 * onPressed to the event loop.
 */
#include "X11HotKey.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {
// Caps Lock and Num Lock must not keep the key from working, so each is grabbed with them too.
constexpr std::uint16_t LockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                       XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Only Shift, Control and Mod1 count when matching an event, so lock bits in the event state are
// masked off before comparing with modifiers_.
constexpr std::uint16_t Relevant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Scans every keysym column of every keycode from min_keycode to max_keycode and returns the first
// keycode holding the sym. It returns 0 when none does or the reply fails, and grab treats 0 as
// failure.
std::uint8_t keycodeFor(xcb_connection_t* c, std::uint32_t sym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr),
        &std::free);
    if (!reply) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int per = reply->keysyms_per_keycode;
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < per; ++i)
            if (syms[k * per + i] == sym) return std::uint8_t(first + k);
    return 0;
}

std::uint16_t maskFor(Qt::KeyboardModifiers m) {
    std::uint16_t mask = 0;
    if (m & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
    if (m & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
    if (m & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
    return mask;
}
} // namespace

X11HotKey::~X11HotKey() {
    release();
}

std::uint32_t X11HotKey::KeySym(Qt::Key key) {
    if (key == Qt::Key_Escape) return 0xff1b;
    if (key == Qt::Key_Pause) return 0xff13;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 0xffbe + (key - Qt::Key_F1);
    // Letters map to lowercase ASCII: Qt::Key_C gives 'a' + 2 = 'c'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'a' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    return 0;
}

bool X11HotKey::grab(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // Any earlier grab is dropped first, so one object holds at most one key.
    release();
    xcb_connection_t* c = connection();
    const std::uint32_t sym = KeySym(key);
    if (!c || !sym) return false;
    const std::uint8_t code = keycodeFor(c, sym);
    if (!code) return false;
    const std::uint16_t mods = maskFor(modifiers);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    bool ok = true;
    for (const std::uint16_t lock : LockMasks) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            c, 1, root, mods | lock, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // Another program holding the key answers with an error.
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            std::free(error);
            ok = false;
        }
    }
    // One refused combination undoes all four, so the key ends up grabbed under every lock state
    // or not at all.
    if (!ok) {
        for (const std::uint16_t lock : LockMasks)
            xcb_ungrab_key(c, code, root, mods | lock);
        xcb_flush(c);
        return false;
    }
    keycode_ = code;
    modifiers_ = mods;
    root_ = root;
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

void X11HotKey::release() {
    // A keycode_ of 0 marks the ungrabbed state, so a second release, or the destructor after a
    // failed grab, does nothing.
    if (!keycode_) return;
    if (xcb_connection_t* c = connection()) {
        for (const std::uint16_t lock : LockMasks)
            xcb_ungrab_key(c, keycode_, root_, modifiers_ | lock);
        xcb_flush(c);
    }
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    keycode_ = 0;
}

bool X11HotKey::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (!keycode_ || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type flags an event sent by another client; clearing it lets such
    // events match too.
    const std::uint8_t kind = event->response_type & ~0x80;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    const auto* k = static_cast<const xcb_key_press_event_t*>(message);
    if (k->detail != keycode_ || k->event != root_ || (k->state & Relevant) != modifiers_)
        return false;
    // Later, and the event goes on to Qt: it takes the event's time, without which the
    // server would refuse to give our window the focus as an answer to this press.
    if (kind == XCB_KEY_PRESS)
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                if (onPressed) onPressed();
            },
            Qt::QueuedConnection);
    return false;
}
