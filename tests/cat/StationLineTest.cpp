// The drivers against a simulated radio at the far end of a real serial line (a socat
// pseudo-terminal pair): polls go out, replies come back in the chunks the line delivers.
#include "CatTestSupport.h"
#include "cat/CATFunctions.h"
#include "common/PtyPair.h"
#include "common/RadioSimulator.h"
#include "platform/Clock.h"
#include "platform/SerialLine.h"

#include <gtest/gtest.h>

namespace {
// FollowsTheRadioAndTunesIt runs through every model here; the other tests each pick a subset.
const char* const AllRadios[] = {"IC-275", "IC-735", "FT-817", "FT-847", "FT-920", "FT-1000MP"};

// The program's side: the driver on a serial line, its poll timer on a manual clock.
struct CatLink {
    // The radio is built in the initializer list from pair.endB(), which works only because pair
    // is declared before radio; the station is made in the body, after clock exists.
    explicit CatLink(const QString& model) : radio(model, pair.endB()) {
        station = CATFunctions::CreateStation(model, &clock);
        events.attach(*station);
        // Each telegram is recorded in events.sent before it goes onto the line, so tests can see
        // what was sent even if the radio never answers.
        station->OnSendTelegram = [this](const QByteArray& b) {
            events.sent.push_back(b);
            line.write(b);
        };
        // bytesIn counts what reached the driver, so a test can wait until it equals
        // radio.bytesOut, meaning the whole reply has arrived.
        line.onReceived = [this](const QByteArray& b) {
            bytesIn += b.size();
            station->ReceiveData(b);
        };
        // The line takes its settings from the driver, with 8 data bits. opened holds the error
        // text and is empty on success.
        opened = line.open(pair.endA(), station->baudRate(), station->lineParity(), 8,
                           station->lineStopBits());
    }
    bool ready() const { return pair.ok() && radio.ok() && opened.isEmpty(); }
    // If the pair failed, only its reason is given, because the radio and the line depend on it.
    // Otherwise the radio's reason is followed by the open error.
    std::string why() const {
        return (pair.ok() ? radio.why() + opened : pair.why()).toStdString();
    }
    // Lets poll intervals pass on the clock until the condition holds.
    bool pollUntil(const std::function<bool()>& condition, int polls = 12) {
        // The condition is checked before each advance, so a state that already holds costs no
        // poll. With the default of 12, at most 12 intervals pass, and there is one last check
        // after the loop.
        for (int i = 0; i < polls; ++i) {
            if (condition()) return true;
            clock.advance(station->pollInterval());
            // Most polls are answered at once; a loaded machine gets time.
            if (waitUntil(condition, 1000)) return true;
        }
        return condition();
    }

    PtyPair pair;
    RadioSimulator radio;
    ManualClock clock;
    QtSerialLine line;
    QString opened;
    std::unique_ptr<TStation> station;
    StationEvents events;
    qsizetype bytesIn = 0;
};

// GTEST_SKIP returns from the test function, so a failed link inside a model loop skips all
// remaining models too.
#define NEED_LINK(link)                                                                            \
    if (!(link).ready()) GTEST_SKIP() << (link).why()
} // namespace

TEST(StationOnSerialLine, FollowsTheRadioAndTunesIt) {
    for (const char* model : AllRadios) {
        SCOPED_TRACE(model);
        CatLink link(model);
        NEED_LINK(link);
        TStation& s = *link.station;
        link.radio.hz = 14200000;
        link.radio.mode = "CW";
        // The radio is read...
        ASSERT_TRUE(link.pollUntil([&] { return s.frequency() == 14200 && s.mode() == 5; }))
            << s.frequency() << " " << s.mode();
        // ...turning its dial shows up at the next polls...
        link.radio.hz = 14250120;
        link.radio.mode = "USB";
        // 14250120 Hz reads as 14250.12 kHz, so the driver keeps the fraction of a kHz.
        ASSERT_TRUE(link.pollUntil([&] { return s.frequency() == 14250.12 && s.mode() == 2; }));
        // ...and the program tunes it.
        s.SetFrequency(50150);
        s.SetMode(9);
        ASSERT_TRUE(link.pollUntil([&] { return s.frequency() == 50150 && s.mode() == 9; }));
        EXPECT_EQ(link.radio.hz, 50150000);
        EXPECT_EQ(link.radio.mode, "FM");
        // At least one set command for the frequency and one for the mode.
        EXPECT_GE(link.radio.setCommands, 2);
    }
}

TEST(StationOnSerialLine, TwoMetresAndSeventyCentimetresOnTheVhfRadios) {
    for (const char* model : {"IC-275", "FT-817", "FT-847"}) {
        SCOPED_TRACE(model);
        CatLink link(model);
        NEED_LINK(link);
        TStation& s = *link.station;
        link.radio.hz = 144300000;
        ASSERT_TRUE(link.pollUntil([&] { return s.frequency() == 144300; })) << s.frequency();
        s.SetFrequency(432200);
        ASSERT_TRUE(link.pollUntil([&] { return s.frequency() == 432200; }));
        EXPECT_EQ(link.radio.hz, 432200000);
    }
}

TEST(StationOnSerialLine, SilenceIsReportedAtEveryTickUntilTheRadioAnswersAgain) {
    for (const char* model : {"IC-275", "FT-817", "FT-920"}) {
        SCOPED_TRACE(model);
        CatLink link(model);
        NEED_LINK(link);
        TStation& s = *link.station;
        // Both read, so that the Icom's slower polling has set in.
        ASSERT_TRUE(link.pollUntil([&] { return s.frequency() == 144300 && s.mode() == 2; }));
        link.radio.answering = false;
        // Polls keep going out; every tick after the last answer reports silence.
        const int heard = link.radio.polls;
        link.events.ticks.clear();
        // Each advance must add exactly one tick, since i is compared with the size of the tick
        // list.
        for (std::size_t i = 1; i <= 4; ++i) {
            link.clock.advance(s.pollInterval());
            ASSERT_TRUE(waitUntil([&] { return link.events.ticks.size() == i; }));
        }
        ASSERT_EQ(link.events.ticks.size(), 4u);
        // The first tick may still count the answer from before the silence, so only ticks from
        // the second on must all report silence.
        EXPECT_EQ(std::count(link.events.ticks.begin() + 1, link.events.ticks.end(), true), 0);
        EXPECT_TRUE(waitUntil([&] { return link.radio.polls > heard; }));
        link.radio.answering = true;
        link.radio.hz = 145500000;
        ASSERT_TRUE(link.pollUntil([&] { return s.frequency() == 145500; }));
        link.events.ticks.clear();
        link.clock.advance(s.pollInterval());
        ASSERT_TRUE(waitUntil([&] { return !link.events.ticks.empty(); }));
        EXPECT_EQ(link.events.ticks, std::vector<bool>{true});
    }
}

TEST(StationOnSerialLine, ReplyCutByATickIsLostAndTheNextPollReadsIt) {
    for (const char* model : {"IC-275", "FT-817", "FT-920"}) {
        SCOPED_TRACE(model);
        CatLink link(model);
        NEED_LINK(link);
        TStation& s = *link.station;
        // The radio sends 3 bytes of its reply and holds back the rest until release().
        link.radio.holdBackAfter = 3;
        link.radio.hz = 145500000;
        // The first part of the answer arrives, then the tick, then the rest.
        const int polls = link.radio.polls;
        link.clock.advance(s.pollInterval());
        ASSERT_TRUE(waitUntil([&] { return link.radio.polls > polls; }));
        ASSERT_TRUE(waitUntil([&] { return s.receivedBytes().size() >= 3; }));
        // This second tick falls while the reply in the buffer is still incomplete.
        link.clock.advance(s.pollInterval());
        ASSERT_TRUE(waitUntil([&] { return link.events.ticks.size() >= 2; }));
        link.radio.release();
        ASSERT_TRUE(waitUntil([&] { return link.bytesIn == link.radio.bytesOut; }));
        // Even with every byte delivered, the cut reply yields no frequency, so the value stays 0.
        EXPECT_EQ(s.frequency(), 0);
        // The next poll asks again.
        EXPECT_TRUE(link.pollUntil([&] { return s.frequency() == 145500; }));
    }
}

TEST(StationOnSerialLine, ReplySplitWithinOneIntervalIsRead) {
    for (const char* model : {"IC-275", "FT-847", "FT-1000MP"}) {
        SCOPED_TRACE(model);
        CatLink link(model);
        NEED_LINK(link);
        TStation& s = *link.station;
        link.radio.hz = 145500000;
        // Here the rest of the reply is released before any further tick, so the driver has to
        // join the two pieces.
        link.radio.holdBackAfter = 2;
        link.clock.advance(s.pollInterval());
        ASSERT_TRUE(waitUntil([&] { return s.receivedBytes().size() >= 2; }));
        link.radio.release();
        ASSERT_TRUE(waitUntil([&] { return s.frequency() == 145500; }));
    }
}

TEST(StationOnSerialLine, NoiseOnTheLineNeitherCrashesNorStallsTheDriver) {
    for (const char* model : {"IC-275", "FT-817", "FT-1000MP"}) {
        SCOPED_TRACE(model);
        CatLink link(model);
        NEED_LINK(link);
        TStation& s = *link.station;
        // The generator uses a fixed seed, so every run gets the same 64 KiB of noise; each byte
        // comes from bits 16 to 23 of the state.
        std::uint32_t seed = 7;
        QByteArray noise(64 * 1024, '\0');
        for (char& c : noise) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 16);
        }
        link.radio.inject(noise);
        int largest = 0;
        // This replaces the handler that counted bytesIn and records the largest size the receive
        // buffer reaches.
        link.line.onReceived = [&](const QByteArray& b) {
            s.ReceiveData(b);
            largest = std::max<int>(largest, int(s.receivedBytes().size()));
        };
        // The condition never holds, so this always waits the full 300 ms for the noise to arrive.
        waitUntil([] { return false; }, 300);
        EXPECT_LE(largest, s.receiveLimit());
        link.radio.hz = 145500000;
        // After the noise, a real reply must still be read within the usual polls.
        ASSERT_TRUE(link.pollUntil([&] { return s.frequency() == 145500; }));
    }
}
