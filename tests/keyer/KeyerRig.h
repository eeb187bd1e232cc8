#pragma once
#include "keyer/CWKeyerUnit.h"
#include "platform/Clock.h"
#include "platform/ParallelPort.h"
#include "platform/Speaker.h"

#include <QStringList>
#include <future>
#include <gtest/gtest.h>

// A manual clock that calls back at every step, from the thread that moves it: what the
// operator does at a given moment of a timeline.
struct SteppedClock : ManualClock {
    std::function<void(qint64 ticks)> atTick;
    void sleep(int ms) override {
        ManualClock::sleep(ms);
        if (atTick) atTick(ticks());
    }
    void spin() override {
        ManualClock::spin();
        if (atTick) atTick(ticks());
    }
};

// A keyer on a manual clock that moves on with every wait, so timelines are exact and
// immediate, with test doubles under its serial and parallel lines.
struct KeyerRig {
    SteppedClock clock;
    RecordingSpeaker speaker;
    FakeKeyerSerialPort serialPort;
    SerialKeyLine serial{serialPort};
    FakeParallelPort parallelPort;
    ParallelKeyLine parallel{parallelPort};
    KeyerTimeline timeline{clock};
    TCWKeyer keyer{clock, speaker, serial, parallel};
    std::function<void(char, bool)> onSwitch; // runs on the keyer's thread
    std::vector<bool> repeatDecisions;
    std::mutex mutex;
    std::promise<void> ended;
    int downs = 0;

    KeyerRig() {
        keyer.lineSwitched = [this](char line, bool on) {
            timeline.record(line, on);
            if (line == 'k' && on) ++downs;
            if (onSwitch) onSwitch(line, on);
        };
        keyer.repeatTimer = [this](bool run) {
            std::lock_guard lock(mutex);
            repeatDecisions.push_back(run);
        };
        keyer.messageEnded = [this] { ended.set_value(); };
    }

    // Sends one message and waits for its end; the timeline as "p1@0 k1@200 ...".
    QString send(const QString& text, bool repeatable = false) {
        ended = std::promise<void>();
        std::future<void> done = ended.get_future();
        keyer.start();
        keyer.AddText(text, repeatable);
        EXPECT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready)
            << "keyer hung";
        return events();
    }

    QString events() const {
        QStringList parts;
        for (const auto& e : timeline.events())
            parts << QString("%1%2@%3").arg(e.line).arg(e.on ? 1 : 0).arg(e.ms);
        return parts.join(' ');
    }
};
