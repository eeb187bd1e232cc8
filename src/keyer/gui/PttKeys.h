#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

// The key left of "1" on a PC keyboard: by its place (key code 49 under X11 and Wayland) as well
// as by the grave accent it types on a US layout. On a Slovenian layout it types a cedilla, on a
// German one it is a dead key; its character alone would miss it there.
bool IsPttKey(const QKeyEvent& e);

// Caps Lock's state after this press of it. The system hands the modifier state over with the
// event, as it was before the press; its lock bit is the lock's real state, wherever it was
// last switched. Nothing when the event carries no state of the system (a made-up event).
std::optional<bool> CapsLockAfterPress(const QKeyEvent& e);

// The PTT keys of the entry line: the key left of "1", held down in the call field, keys PTT
// until it is released; Caps Lock, in any entry field, switches PTT to the lock's state.
//
// Under X11 the key left of "1" is taken from the display's own key events: where it is a
// dead key, the input method swallows its press before any window sees it.
class TPttKeys : public QObject, public QAbstractNativeEventFilter {
  public:
    TPttKeys(QWidget* callField, const std::vector<QWidget*>& fields,
             std::function<void(bool on)> setPtt, QObject* parent = nullptr);
    ~TPttKeys() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void releaseUnlessRepeated(quint32 time);

    QWidget* call_;
    std::function<void(bool)> setPtt_;
    bool capsLock_ = false; // followed for events that bring no state of the system
    bool held_ = false;     // the key left of "1", as the display reports it
    std::optional<quint32> releasedAt_;
};
