#include "PttKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <xcb/xcb.h>

namespace {
// The key code of the key left of "1" (evdev's KEY_GRAVE plus 8), whatever the layout.
constexpr quint32 PttKeyCode = 49;
// Caps Lock's bit in the modifier state of X11 and of Wayland's xkb.
constexpr quint32 LockMask = 0x2;
} // namespace

bool IsPttKey(const QKeyEvent& e) {
    return e.key() == Qt::Key_QuoteLeft || e.nativeScanCode() == PttKeyCode;
}

std::optional<bool> CapsLockAfterPress(const QKeyEvent& e) {
    if (e.nativeScanCode() == 0) return std::nullopt;
    return !(e.nativeModifiers() & LockMask);
}

TPttKeys::TPttKeys(QWidget* callField, const std::vector<QWidget*>& fields,
                   std::function<void(bool)> setPtt, QObject* parent)
    : QObject(parent), call_(callField), setPtt_(std::move(setPtt)) {
    for (QWidget* w : fields)
        w->installEventFilter(this);
    if (QGuiApplication::platformName() == "xcb") qApp->installNativeEventFilter(this);
}

TPttKeys::~TPttKeys() {
    if (qApp) qApp->removeNativeEventFilter(this);
}

bool TPttKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto* k = static_cast<QKeyEvent*>(event);
    const bool press = event->type() == QEvent::KeyPress;
    if (watched == call_ && IsPttKey(*k)) {
        // Held down, the key repeats: PTT is switched once each way.
        if (!k->isAutoRepeat()) setPtt_(press);
        return true;
    }
    if (k->key() == Qt::Key_CapsLock && press) {
        capsLock_ = CapsLockAfterPress(*k).value_or(!capsLock_);
        setPtt_(capsLock_);
        return true;
    }
    return false;
}

// The display repeats a held key as a release and a press with the same time stamp, both
// read in one go: a release stands only when no such press has followed it.
bool TPttKeys::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const int kind = e->response_type & ~0x80;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(e);
    if (key->detail != PttKeyCode) return false;
    if (kind == XCB_KEY_PRESS) {
        // Only in the call field; elsewhere the key types what it types.
        if (QApplication::focusWidget() != call_ && !held_) return false;
        if (releasedAt_ == key->time) {
            releasedAt_.reset();
            return true;
        }
        if (!held_) {
            held_ = true;
            setPtt_(true);
        }
        return true;
    }
    if (!held_) return false;
    releasedAt_ = key->time;
    const quint32 time = key->time;
    QMetaObject::invokeMethod(
        this, [this, time] { releaseUnlessRepeated(time); }, Qt::QueuedConnection);
    return true;
}

void TPttKeys::releaseUnlessRepeated(quint32 time) {
    if (releasedAt_ != time) return;
    releasedAt_.reset();
    held_ = false;
    setPtt_(false);
}
