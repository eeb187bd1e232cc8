#pragma once
#include <Qt>
#include <functional>

// A key that reaches the program whichever program has the keyboard: the operator, busy in
// another window, presses it and is back in the call field.
class HotKey {
  public:
    virtual ~HotKey() = default;
    // False where the desktop offers no such key (no X11) or another program holds it.
    virtual bool grab(Qt::Key key, Qt::KeyboardModifiers modifiers) = 0;
    virtual void release() = 0;
    virtual bool grabbed() const = 0;

    // On the user-interface thread, at every press of the key.
    std::function<void()> onPressed;
};
