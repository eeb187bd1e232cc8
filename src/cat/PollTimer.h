#pragma once
#include <QTimer>
#include <cstdint>
#include <functional>

class Clock;

// A repeating tick that keeps time by our Clock, so that tests move it by advancing a manual
// clock; the Qt timer only looks at the clock often.
class PollTimer {
  public:
    PollTimer(Clock& clock, std::function<void()> tick);
    // 0 stops it.
    void setInterval(unsigned ms);
    unsigned interval() const { return interval_; }
    // Runs the tick when the clock says it is due.
    void tickIfDue();

  private:
    Clock& clock_;
    std::function<void()> tick_;
    unsigned interval_ = 0;
    std::int64_t next_ = 0;
    QTimer timer_;
};
