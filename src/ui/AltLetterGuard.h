#pragma once
#include <QObject>

// Alt with a key never types text anywhere in the program. Alt+letters are commands; one that
// is not a command where the focus is (or not built yet) must not leave its letter in a call
// or host field. The key still reaches the focused control, only without its text, so the
// controls' own Alt keys and the menus' shortcuts work as before.
class TAltLetterGuard : public QObject {
  public:
    // Watches every key of the application while it lives.
    explicit TAltLetterGuard(QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
