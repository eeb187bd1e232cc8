// The timer that keeps its time on the program's clock, driven by a hand-moved clock.
#include "platform/ClockTimer.h"
#include "platform/Clock.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(ClockTimerTest, FiresWhenTheClockReachesEachPeriod) {
    ManualClock clock;
    ClockTimer timer(clock);
    int fired = 0;
    QObject::connect(&timer, &ClockTimer::timeout, [&] { ++fired; });
    timer.setInterval(1000);
    timer.poll();
    EXPECT_EQ(timer.remaining(), -1); // stopped: never due
    timer.start();
    clock.advance(999);
    timer.poll();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(timer.remaining(), 1);
    clock.advance(1);
    timer.poll();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer.remaining(), 1000);
    // Late by three periods: one tick, and the next period counts from now.
    clock.advance(3500);
    timer.poll();
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(timer.remaining(), 1000);
    timer.stop();
    clock.advance(5000);
    timer.poll();
    EXPECT_EQ(fired, 2);
}

TEST(ClockTimerTest, ANewIntervalSetInItsTickCountsFromThatTick) {
    ManualClock clock;
    ClockTimer timer(clock);
    QObject::connect(&timer, &ClockTimer::timeout, [&] { timer.setInterval(7000); });
    timer.setInterval(1000);
    timer.start();
    clock.advance(1000);
    timer.poll();
    EXPECT_EQ(timer.interval(), 7000);
    EXPECT_EQ(timer.remaining(), 7000);
    // Set while running and outside a tick: the period starts again.
    clock.advance(3000);
    timer.setInterval(2000);
    EXPECT_EQ(timer.remaining(), 2000);
}

TEST(ClockTimerTest, OnTheSystemClockItWakesItselfFromTheEventLoop) {
    SystemClock clock;
    ClockTimer timer(clock);
    int fired = 0;
    QObject::connect(&timer, &ClockTimer::timeout, [&] { ++fired; });
    timer.setInterval(5);
    timer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 3; }, 10000));
    timer.stop();
}
