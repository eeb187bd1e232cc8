// Radios of the installed Hamlib as station drivers: the model lists, the modes, and the
// driver against real peers (rigctld with Hamlib's dummy radio, a simulated IC-275 on a
// pseudo-terminal).
#include "cat/Hamlib.h"
#include "CatTestSupport.h"
#include "cat/CATFunctions.h"
#include "cat/IC.h"
#include "common/HamlibDaemon.h"
#include "common/PtyPair.h"
#include "common/RadioSimulator.h"
#include "core/Bands.h"
#include "platform/Clock.h"

#include <QSet>
#include <atomic>
#include <gtest/gtest.h>
#include <hamlib/rig.h>
#include <thread>

TEST(HamlibModels, OfferedBesideOurOwnDriversWhichStayTheDefault) {
    EXPECT_EQ(CATFunctions::Manufacturers().last(), "Hamlib");
    const QStringList hamlib = CATFunctions::Models("Hamlib");
    for (const char* name : {"Hamlib NET rigctl", "Hamlib Dummy", "Icom IC-275", "Icom IC-9700",
                             "Yaesu FT-991", "Kenwood TS-2000"})
        EXPECT_TRUE(hamlib.contains(name)) << name;
    EXPECT_GT(hamlib.size(), 200);
    // Every name once, so that a stored name finds one model.
    EXPECT_EQ(QSet<QString>(hamlib.begin(), hamlib.end()).size(), hamlib.size());
    EXPECT_TRUE(CATFunctions::AllModels().contains("Icom IC-9700"));

    ManualClock clock;
    struct Case {
        const char* model;
        const char* driver;    // name() of the driver made
        bool hamlib;           // a Hamlib driver
        QStringList baudRates; // offered
        const char* defaultRate;
    };
    const Case cases[] = {
        {"IC-275", "IC-275", false, {"300", "1200", "4800", "9600"}, "1200"},
        {"Icom IC-275", "Icom IC-275", true, {"1200", "2400", "4800", "9600"}, "9600"},
        {"Hamlib NET rigctl", "Hamlib NET rigctl", true, {}, "Custom"},
        {"no such radio",
         "NONE",
         false,
         {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000",
          "57600", "115200", "128000", "256000"},
         "1200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const auto s = CATFunctions::CreateStation(c.model, &clock);
        EXPECT_EQ(s->name(), c.driver);
        EXPECT_EQ(s->OpensOwnLine(), c.hamlib);
        EXPECT_EQ(CATFunctions::BaudRates(c.model), c.baudRates);
        EXPECT_EQ(CATFunctions::DefaultBaudRate(c.model), c.defaultRate);
    }
    EXPECT_EQ(CATFunctions::CreateHamlibStation(3004)->name(), "Icom IC-275");
    EXPECT_EQ(CATFunctions::CreateHamlibStation(987654), nullptr);
}

TEST(HamlibModes, OurModesGoToHamlibAndComeBack) {
    // Every code that names a radio mode comes back as itself.
    for (int code :
         {RigMode::LSB, RigMode::USB, RigMode::AM, RigMode::CW, RigMode::RTTY, RigMode::FM,
          RigMode::WideFM, RigMode::CWReverse, RigMode::RTTYReverse, RigMode::Packet}) {
        SCOPED_TRACE(code);
        ASSERT_NE(Hamlib::HamlibMode(code), 0u);
        EXPECT_EQ(Hamlib::RigModeCode(Hamlib::HamlibMode(code)), code);
    }
    // Codes without a radio mode are not sent.
    for (int code : {RigMode::None, RigMode::Other, RigMode::Other920, 99})
        EXPECT_EQ(Hamlib::HamlibMode(code), 0u) << code;
    // The radio's narrow and data forms are logged as the mode they are a form of.
    struct Case {
        std::uint64_t hamlib;
        int code;
    };
    const Case received[] = {{RIG_MODE_FMN, RigMode::FM},        {RIG_MODE_CWN, RigMode::CW},
                             {RIG_MODE_PKTLSB, RigMode::Packet}, {RIG_MODE_C4FM, RigMode::Digital},
                             {RIG_MODE_SAM, RigMode::AM},        {RIG_MODE_FAX, RigMode::None}};
    for (const Case& c : received)
        EXPECT_EQ(Hamlib::RigModeCode(c.hamlib), c.code) << c.hamlib;
}

namespace {
// Runs the event loop (answers come through it) until the condition holds.
bool settle(const std::function<bool()>& condition) {
    return waitUntil(condition, 10000);
}
} // namespace

TEST(HamlibStation, FollowsRigctldAndTunesTheRadioBehindIt) {
    HamlibDaemon daemon(HamlibDaemon::Rig);
    if (!daemon.ok()) GTEST_SKIP() << daemon.why().toStdString();
    ManualClock clock;
    auto s = CATFunctions::CreateStation("Hamlib NET rigctl", &clock);
    StationEvents events;
    events.attach(*s);
    ASSERT_EQ(daemon.client({"F", "144300000", "M", "USB", "0"}), "");
    s->Open(daemon.address(), 0);
    ASSERT_TRUE(settle([&] { return s->frequency() == 144300 && s->mode() == RigMode::USB; }));
    EXPECT_TRUE(s->answered());

    // Another program turns the dial: the next poll sees it.
    daemon.client({"F", "432200000", "M", "CW", "0"});
    clock.advance(s->pollInterval());
    ASSERT_TRUE(settle([&] { return s->frequency() == 432200; })) << s->frequency();
    EXPECT_EQ(s->mode(), RigMode::CW);

    // Our requests reach the radio; a frequency with a fraction of a kHz keeps its hertz.
    s->SetFrequency(1296150.5);
    s->SetMode(RigMode::FM);
    ASSERT_TRUE(settle([&] { return s->frequency() == 1296150.5 && s->mode() == RigMode::FM; }));
    EXPECT_EQ(daemon.client({"f", "m"}).split('\n').mid(0, 2), QStringList({"1296150500", "FM"}));
    // The events came in the order the radio reported.
    EXPECT_EQ(events.frequencies, (std::vector<double>{144300, 432200, 1296150.5}));
    EXPECT_TRUE(events.sent.empty()); // no telegrams: Hamlib talks to the radio
    EXPECT_EQ(s->CannotTune(0), "The Hamlib NET rigctl cannot be set to 0 kHz");
}

TEST(HamlibStation, IC275FramesEqualOurOwnDriversFrames) {
    PtyPair pair;
    if (!pair.ok()) GTEST_SKIP() << pair.why().toStdString();
    RadioSimulator radio("IC-275", pair.endB());
    ASSERT_TRUE(radio.ok()) << radio.why().toStdString();
    radio.hz = 145000000;
    ManualClock clock;
    TIC_275 ours(&clock);
    const QByteArray readFrequency = ours.BuildPoll();
    const QByteArray set144300 = ours.BuildSetFrequency(144300);
    ASSERT_EQ(spaced(set144300), "FE FE 10 E0 05 00 00 30 44 01 FD");

    auto hamlib = CATFunctions::CreateHamlibStation(3004, &clock);
    ASSERT_NE(hamlib, nullptr);
    // The simulated radio, like ours, runs at 1200 baud.
    hamlib->Open(pair.endA(), 1200);
    ASSERT_TRUE(settle([&] { return hamlib->frequency() == 145000; })) << hamlib->frequency();
    hamlib->SetFrequency(144300);
    ASSERT_TRUE(settle([&] { return radio.hz == 144300000; })) << radio.hz;
    ASSERT_TRUE(settle([&] { return hamlib->frequency() == 144300; }));
    // Hamlib's reading of the frequency and its setting of 144300 kHz are our frames.
    EXPECT_TRUE(radio.heard.startsWith(readFrequency)) << spaced(radio.heard).toStdString();
    EXPECT_TRUE(radio.heard.contains(set144300)) << spaced(radio.heard).toStdString();
}

// The radio's and the rotator's threads fail at the same moment: each gets its own words.
TEST(HamlibErrors, TextsFromTwoThreadsAtOnceStayWhole) {
    const QString timeout = Hamlib::ErrorText(RIG_ETIMEOUT);
    const QString io = Hamlib::ErrorText(RIG_EIO);
    ASSERT_FALSE(timeout.isEmpty());
    ASSERT_NE(timeout, io);
    std::atomic<int> wrong{0};
    std::atomic<bool> go{false};
    auto fail = [&](int code, const QString& expected) {
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < 20000; ++i)
            if (Hamlib::ErrorText(code) != expected) ++wrong;
    };
    std::thread radio(fail, RIG_ETIMEOUT, timeout);
    std::thread rotator(fail, RIG_EIO, io);
    go = true;
    radio.join();
    rotator.join();
    EXPECT_EQ(wrong, 0);
}
