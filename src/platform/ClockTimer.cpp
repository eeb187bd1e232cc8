#include "ClockTimer.h"

#include "Clock.h"

#include <algorithm>

ClockTimer::ClockTimer(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, [this] {
        poll();
        // Woken early, or on a clock that stands still: wait for the rest.
        if (active_ && !wake_.isActive()) arm();
    });
}

void ClockTimer::setInterval(int ms) {
    interval_ = std::max(0, ms);
    if (!active_) return;
    due_ = clock_.ticks() + interval_;
    arm();
}

void ClockTimer::start() {
    active_ = true;
    due_ = clock_.ticks() + interval_;
    arm();
}

void ClockTimer::stop() {
    active_ = false;
    wake_.stop();
}

qint64 ClockTimer::remaining() const {
    if (!active_) return -1;
    return std::max<qint64>(0, due_ - clock_.ticks());
}

void ClockTimer::poll() {
    if (!active_ || clock_.ticks() < due_) return;
    // The next period counts from now; the handler may set another interval.
    due_ = clock_.ticks() + interval_;
    arm();
    emit timeout();
}

void ClockTimer::arm() {
    wake_.start(static_cast<int>(std::min<qint64>(remaining(), 24 * 3600 * 1000)));
}
