#pragma once
#include <QString>
#include <sys/types.h>

// An Xvfb of the test program's own, on a display number it picks itself, stopped with this
// object. start() sets DISPLAY and gives an empty text, or says why there is no X server.
class PrivateXvfb {
  public:
    PrivateXvfb() = default;
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;
    ~PrivateXvfb();
    QString start(const char* screen);

  private:
    pid_t pid_ = -1;
};
