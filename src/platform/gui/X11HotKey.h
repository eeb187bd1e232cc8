#pragma once
#include "platform/HotKey.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

// The hot key as a passive key grab on the X11 root window. Under any other display
// (Wayland, offscreen) grab() says no and nothing else happens.
class X11HotKey : public HotKey, private QAbstractNativeEventFilter {
  public:
    X11HotKey() = default;
    ~X11HotKey() override;
    X11HotKey(const X11HotKey&) = delete;
    X11HotKey& operator=(const X11HotKey&) = delete;

    bool grab(Qt::Key key, Qt::KeyboardModifiers modifiers) override;
    void release() override;
    bool grabbed() const override { return keycode_ != 0; }

    // The X keysym of a Qt key; 0 for a key this layer does not offer.
    static std::uint32_t KeySym(Qt::Key key);

  private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    std::uint8_t keycode_ = 0;
    std::uint16_t modifiers_ = 0;
    std::uint32_t root_ = 0;
    QObject context_; // the press reaches onPressed through the event loop while this lives
};
