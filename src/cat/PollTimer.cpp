/*
 * Keeps ticks on the Clock: the QTimer fires every 25 ms at most, and tickIfDue runs the callback
 * only once the clock passes next_.
 */
#include "PollTimer.h"

#include "platform/Clock.h"

#include <algorithm>

PollTimer::PollTimer(Clock& clock, std::function<void()> tick)
    : clock_(clock), tick_(std::move(tick)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { tickIfDue(); });
}

void PollTimer::setInterval(unsigned ms) {
    interval_ = ms;
    // A zero interval means no ticks at all, not a busy timer.
    if (ms == 0) {
        timer_.stop();
        return;
    }
    next_ = clock_.ticks() + ms;
    timer_.setInterval(int(std::min(ms, 25u)));
    timer_.start();
}

void PollTimer::tickIfDue() {
    if (interval_ == 0 || clock_.ticks() < next_) return;
    // Counted from now, so a late check does not bunch the following ticks.
    next_ = clock_.ticks() + interval_;
    tick_();
}
