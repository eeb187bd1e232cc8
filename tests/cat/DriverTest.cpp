// The drivers' telegrams and reply parsing, byte for byte.
#include "CatTestSupport.h"
#include "cat/CATFunctions.h"
#include "cat/IC.h"
#include "cat/YAESU.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <map>

namespace {
// Builds a driver through the factory and checks it really is the named model, because an unknown
// name falls back to "NONE", as the KENWOOD case shows.
std::unique_ptr<TStation> driver(const char* model, ManualClock& clock) {
    auto s = CATFunctions::CreateStation(model, &clock);
    EXPECT_EQ(s->name(), model);
    return s;
}

// FT-920 and FT-1000MP status records: 5 flag bytes, then VFO A, then VFO B.
QByteArray ftRecord(int length, const char* freq, std::uint8_t mode) {
    QByteArray r(length, '\0');
    const QByteArray f = hex(freq);
    for (int i = 0; i < 4; ++i)
        r[1 + i] = f[i];
    r[7] = char(mode);
    return r;
}
// The reply is five flag bytes, the first set to flag, followed by the record for VFO A and then
// the one for VFO B.
QByteArray ft920Reply(std::uint8_t flag, const QByteArray& a, const QByteArray& b) {
    QByteArray flags(5, '\0');
    flags[0] = char(flag);
    return flags + a + b;
}
} // namespace

// One row per model, operation and value. In the CI-V rows the frequency is packed least first,
// for example 144300 kHz gives 00 00 30 44 01, and 144300.0004 truncates to the same field.
// Four-byte fields fit eight digits: 99999.99 kHz is 99999990 Hz, while 144300 kHz cannot be
// built. In the rows with the opcode last, the frequency goes most first in tens of Hz: 144300 kHz
// is 14430000, sent as 14 43 00 00 01. Mode code 128 + 5 gives the same byte as 5.
TEST(DriverTelegrams, SetFrequencySetModeAndPoll) {
    struct Case {
        const char* model;
        char op; // 'f' set frequency, 'm' set mode, 'p' poll
        double value;
        const char* telegram; // empty: nothing can be built
    };
    const Case cases[] = {
        {"IC-275", 'p', 0, "FE FE 10 E0 03 FD"},
        {"IC-275", 'f', 144300, "FE FE 10 E0 05 00 00 30 44 01 FD"},
        {"IC-275", 'f', 432200, "FE FE 10 E0 05 00 00 20 32 04 FD"},
        {"IC-275", 'f', 144300.0004, "FE FE 10 E0 05 00 00 30 44 01 FD"},
        {"IC-275", 'f', 2304100, "FE FE 10 E0 05 00 00 10 04 23 FD"},
        {"IC-275", 'm', 5, "FE FE 10 E0 06 03 FD"},
        {"IC-275", 'm', 13, "FE FE 10 E0 06 11 FD"},
        {"IC-275", 'm', 0, "FE FE 10 E0 06 FD FD"},
        {"IC-735", 'p', 0, "FE FE 04 E0 03 FD"},
        {"IC-735", 'f', 14200, "FE FE 04 E0 05 00 00 20 14 FD"},
        {"IC-735", 'f', 99999.99, "FE FE 04 E0 05 90 99 99 99 FD"},
        {"IC-735", 'f', 144300, ""},
        {"IC-735", 'm', 2, "FE FE 04 E0 06 01 FD"},
        {"FT-817", 'p', 0, "00 00 00 00 03"},
        {"FT-817", 'f', 144300, "14 43 00 00 01"},
        {"FT-817", 'f', 50150, "05 01 50 00 01"},
        {"FT-817", 'f', 1296200, ""},
        {"FT-817", 'm', 9, "08 00 00 00 07"},
        {"FT-817", 'm', 1, "00 00 00 00 07"},
        {"FT-817", 'm', 18, "0A 00 00 00 07"},
        {"FT-817", 'm', 128 + 5, "02 00 00 00 07"},
        {"FT-847", 'p', 0, "00 00 00 00 00 00 00 00 00 03"},
        {"FT-847", 'f', 144300, "00 00 00 00 00 14 43 00 00 01"},
        {"FT-847", 'f', 432200.12, "00 00 00 00 00 43 22 00 12 01"},
        {"FT-847", 'm', 9, "00 00 00 00 00 08 00 00 00 07"},
        {"FT-847", 'm', 1, "00 00 00 00 00 00 00 00 00 07"},
        {"FT-847", 'm', 11, "00 00 00 00 00 03 00 00 00 07"},
        {"FT-847", 'm', 17, ""},
        // Before the first status record the VFO-B forms go out.
        {"FT-920", 'p', 0, "00 00 00 00 FA 00 00 00 03 10"},
        {"FT-920", 'f', 144300, "00 00 43 14 8A"},
        {"FT-920", 'm', 5, "00 00 00 82 0C"},
        {"FT-920", 'm', 9, "00 00 00 86 0C"},
        {"FT-1000MP", 'p', 0, "00 00 00 00 FA 00 00 00 03 10"},
        {"FT-1000MP", 'f', 50150, "00 50 01 05 8A"},
        {"FT-1000MP", 'm', 1, "00 00 00 80 0C"},
    };
    // A fresh clock and driver for each row, so no state carries over from one row to the next,
    // such as the alternating CI-V poll or a VFO choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.op + " " + std::to_string(c.value));
        ManualClock clock;
        auto s = driver(c.model, clock);
        const QByteArray t = c.op == 'p'   ? s->BuildPoll()
                             : c.op == 'f' ? s->BuildSetFrequency(c.value)
                                           : s->BuildSetMode(int(c.value));
        EXPECT_EQ(spaced(t), c.telegram);
        if (c.op == 'f') {
            // CannotTune must agree with the builder: an empty reason exactly when a telegram
            // could be built.
            EXPECT_EQ(s->CannotTune(c.value).isEmpty(), *c.telegram != 0);
        }
    }
}

// Successive polls alternate between reading the frequency (03) and reading the mode (04).
TEST(DriverTelegrams, IcomPollsFrequencyAndModeInTurn) {
    ManualClock clock;
    TIC_275 s(&clock);
    EXPECT_EQ(spaced(s.BuildPoll()), "FE FE 10 E0 03 FD");
    EXPECT_EQ(spaced(s.BuildPoll()), "FE FE 10 E0 04 FD");
    EXPECT_EQ(spaced(s.BuildPoll()), "FE FE 10 E0 03 FD");
}

// A status record with flag 0x00 switches both models to the VFO-A forms: opcode 0A and the mode
// byte without 0x80. On the model with 14-byte records, flag 0x01 keeps the VFO-B forms (8A,
// 0x82).
TEST(DriverTelegrams, VfoAFormsAfterAStatusRecordSaysSo) {
    ManualClock clock;
    struct Case {
        const char* model;
        QByteArray reply;
        const char* setFreq;
        const char* setMode;
    };
    const QByteArray mpA =
        ft920Reply(0x00, ftRecord(16, "00 00 00 00", 0), ftRecord(16, "00 00 00 00", 0));
    const QByteArray f920A =
        ft920Reply(0x00, ftRecord(14, "00 00 00 00", 0), ftRecord(14, "00 00 00 00", 0));
    const QByteArray f920B =
        ft920Reply(0x01, ftRecord(14, "00 00 00 00", 0), ftRecord(14, "00 00 00 00", 0));
    const Case cases[] = {{"FT-1000MP", mpA, "00 00 43 14 0A", "00 00 00 02 0C"},
                          {"FT-920", f920A, "00 00 43 14 0A", "00 00 00 02 0C"},
                          {"FT-920", f920B, "00 00 43 14 8A", "00 00 00 82 0C"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        auto s = driver(c.model, clock);
        s->ReceiveData(c.reply);
        EXPECT_EQ(spaced(s->BuildSetFrequency(144300)), c.setFreq);
        EXPECT_EQ(spaced(s->BuildSetMode(5)), c.setMode);
    }
}

namespace {
// kHz and mode are the values the driver must hold after the reply, and answered is whether the
// reply counts as an answer to the poll.
struct ReplyCase {
    const char* model;
    QByteArray reply;
    double kHz; // 0: nothing parsed
    int mode;   // 0: none reported
    bool answered;
};

// The records with 16-byte entries count the frequency in tens of Hz times 16. For b1000,
// 0x04C85D80 = 5015000 × 16, which is 50150 kHz. Its mode byte 0xF4 is read by its low three bits
// only, and 4 gives code 9.
std::vector<ReplyCase> replyCases() {
    const QByteArray a920 = ftRecord(14, "08 9A CB E0", 0x05); // 144362464 Hz, USB
    const QByteArray b920 = ftRecord(14, "03 2C 37 B8", 0x01); // 53229496 Hz, CW
    // FT-1000MP: 14430000 x 16 = 0x0DC2F300 with a stray top nibble set.
    const QByteArray a1000 = ftRecord(16, "FD C2 F3 00", 0x02);
    const QByteArray b1000 = ftRecord(16, "04 C8 5D 80", 0xF4); // 5015000 x 16, FM
    // In the CI-V rows, a five-byte report to the four-byte model parses nothing but still counts
    // as an answer. Junk before two frames still gives both reports. A frame cut before its FD is
    // neither parsed nor an answer.
    return {
        {"IC-275", hex("FE FE E0 10 03 00 00 30 44 01 FD"), 144300, 0, true},
        {"IC-735", hex("FE FE E0 10 03 00 00 30 44 01 FD"), 0, 0, true},
        {"IC-735", hex("FE FE E0 04 00 00 00 51 10 FD"), 10510, 0, true},
        {"IC-275", hex("FE FE E0 10 04 03 FD"), 0, 5, true},
        {"IC-275", hex("11 22 33 FE FE E0 10 04 05 FD FE FE E0 10 03 00 00 20 32 04 FD"), 432200, 9,
         true},
        {"IC-275", hex("FE FE E0 10 03 00 00 30 44"), 0, 0, false},
        {"FT-817", hex("14 43 00 00 01"), 144300, 2, true},
        {"FT-817", hex("05 01 50 00 0C"), 50150, 17, true},
        {"FT-847", hex("14 43 00 00 88"), 144300, 9, true},
        {"FT-847", hex("43 22 00 00 02"), 432200, 5, true},
        {"FT-920", ft920Reply(0x10, a920, b920), 53229.496, 5, true},
        {"FT-920", ft920Reply(0x00, a920, b920), 144362.464, 2, true},
        {"FT-1000MP", ft920Reply(0x00, a1000, b1000), 144300, 5, true},
        {"FT-1000MP", ft920Reply(0x01, a1000, b1000), 50150, 9, true},
        // Bit 0x10 is the FT-920's VFO-B flag only: the FT-1000MP stays on VFO A.
        {"FT-1000MP", ft920Reply(0x10, a1000, b1000), 144300, 5, true},
        {"FT-1000MP", ft920Reply(0xFE, a1000, b1000), 144300, 5, true},
        {"FT-1000MP", ft920Reply(0x00, a1000, b1000).left(36), 0, 0, false},
    };
}
} // namespace

// Each reply is fed in two chunks, split at every possible byte, and must parse the same as when
// whole. The driver's buffer must join the chunks.
TEST(DriverReplies, ParsedWholeAndSplitAtEveryByte) {
    for (const ReplyCase& c : replyCases()) {
        // Split at 0 is the whole reply in one chunk.
        for (int at = 0; at < c.reply.size(); ++at) {
            SCOPED_TRACE(std::string(c.model) + " " + spaced(c.reply).toStdString() + " split at " +
                         std::to_string(at));
            ManualClock clock;
            auto s = driver(c.model, clock);
            StationEvents e;
            e.attach(*s);
            // PollTick clears the answered flag, so answered() shows only what the reply itself
            // did.
            s->PollTick(); // sets no answer, as before a real reply
            s->ReceiveData(c.reply.left(at));
            s->ReceiveData(c.reply.mid(at));
            EXPECT_EQ(s->frequency(), c.kHz);
            EXPECT_EQ(s->mode(), c.mode);
            EXPECT_EQ(s->answered(), c.answered);
        }
    }
}

// One stray trailing byte makes the length wrong, so neither the frequency nor the answer is
// taken.
TEST(DriverReplies, AnswerOfTheWrongLengthIsNotParsed) {
    // A Yaesu reply is known by its length alone: one byte too many and it is noise.
    ManualClock clock;
    TFT_817 s(&clock);
    s.PollTick();
    s.ReceiveData(hex("14 43 00 00 01 00"));
    EXPECT_EQ(s.frequency(), 0);
    EXPECT_FALSE(s.answered());
}

// A poll tick between two chunks throws away the first part, so the tail alone gives no frequency.
// Here the tail is just the last byte, which in every CI-V reply is the FD end byte.
TEST(DriverReplies, SplitAcrossATickIsLost) {
    for (const ReplyCase& c : replyCases()) {
        if (c.kHz == 0) continue;
        SCOPED_TRACE(c.model);
        ManualClock clock;
        auto s = driver(c.model, clock);
        const qsizetype half = c.reply.size() - 1;
        s->ReceiveData(c.reply.left(half));
        s->PollTick();
        s->ReceiveData(c.reply.mid(half));
        EXPECT_EQ(s->frequency(), 0);
        // A lone CI-V end byte still counts as an answer; a Yaesu tail does not.
        EXPECT_EQ(s->answered(), QString(c.model).startsWith("IC"));
        // The next poll asks again and the whole reply is read.
        s->PollTick();
        s->ReceiveData(c.reply);
        EXPECT_EQ(s->frequency(), c.kHz);
    }
}

// The noise comes from a fixed-seed linear congruential step, so every run sees the same bytes.
// Without end bytes, 0xFD is replaced by 0 so no CI-V frame ever ends. After each 997-byte chunk
// the buffer must stay within receiveLimit, and that limit must stay under 4096 for every model.
TEST(DriverReplies, NoiseNeverGrowsTheBufferPastOneInterval) {
    std::uint32_t seed = 12345;
    auto noise = [&](int n, bool withEnd) {
        QByteArray b(n, '\0');
        for (char& c : b) {
            seed = seed * 1664525u + 1013904223u;
            c = char(seed >> 24);
            if (!withEnd && c == char(0xFD)) c = 0;
        }
        return b;
    };
    for (const char* model : {"IC-275", "IC-735", "FT-817", "FT-847", "FT-920", "FT-1000MP"}) {
        SCOPED_TRACE(model);
        ManualClock clock;
        auto s = driver(model, clock);
        for (bool withEnd : {false, true}) {
            for (int i = 0; i < 200; ++i) {
                s->ReceiveData(noise(997, withEnd));
                ASSERT_LE(s->receivedBytes().size(), s->receiveLimit());
            }
        }
        EXPECT_LT(s->receiveLimit(), 4096);
    }
    // An Icom reply still comes through after a long run of noise without an end byte.
    ManualClock clock;
    TIC_275 ic(&clock);
    for (int i = 0; i < 50; ++i)
        ic.ReceiveData(noise(1000, false));
    // After 50000 bytes with no end byte, a whole frame still parses, because trimming keeps the
    // newest bytes.
    ic.ReceiveData(hex("FE FE E0 10 03 00 00 30 44 01 FD"));
    EXPECT_EQ(ic.frequency(), 144300);
}

// The first poll waits a full 400 ms interval, and a frequency report alone does not slow polling.
// Only the first mode report moves the interval to 5000 ms, which the tick at 4999 and 5000 ms
// confirms. Every tick reports true because every poll before it was answered.
TEST(Station, IcomPollsFastUntilTheFirstModeReportThenSlowly) {
    ManualClock clock;
    TIC_275 s(&clock);
    StationEvents e;
    e.attach(s);
    EXPECT_EQ(s.pollInterval(), 400u);
    s.PollIfDue();
    EXPECT_TRUE(e.sent.empty());
    clock.advance(400);
    s.PollIfDue();
    ASSERT_EQ(e.sent.size(), 1u);
    EXPECT_EQ(spaced(e.sent[0]), "FE FE 10 E0 03 FD");
    // The first tick reports an answer: no answer starts cleared.
    EXPECT_EQ(e.ticks, std::vector<bool>{true});
    s.ReceiveData(hex("FE FE E0 10 03 00 00 30 44 01 FD"));
    EXPECT_EQ(s.pollInterval(), 400u);
    clock.advance(400);
    s.PollIfDue();
    ASSERT_EQ(e.sent.size(), 2u);
    EXPECT_EQ(spaced(e.sent[1]), "FE FE 10 E0 04 FD");
    s.ReceiveData(hex("FE FE E0 10 04 03 FD"));
    EXPECT_EQ(s.pollInterval(), 5000u);
    clock.advance(4999);
    s.PollIfDue();
    EXPECT_EQ(e.sent.size(), 2u);
    clock.advance(1);
    s.PollIfDue();
    EXPECT_EQ(e.sent.size(), 3u);
    EXPECT_EQ(e.ticks, (std::vector<bool>{true, true, true}));
}

// Three identical replies give one frequency event (144300) and one mode event (2). The three sent
// telegrams are the polls, so setting the frequency and mode the radio already reports sends
// nothing.
TEST(Station, ReportsFireOnlyOnChange) {
    ManualClock clock;
    TFT_817 s(&clock);
    StationEvents e;
    e.attach(s);
    for (int i = 0; i < 3; ++i) {
        s.PollTick();
        s.ReceiveData(hex("14 43 00 00 01"));
    }
    EXPECT_EQ(e.frequencies, std::vector<double>{144300});
    EXPECT_EQ(e.modes, std::vector<int>{2});
    // Asking for what the radio already has sends nothing.
    s.SetFrequency(144300);
    s.SetMode(2);
    EXPECT_EQ(e.sent.size(), 3u);
    s.SetFrequency(144310.5);
    // 144310.5 kHz is 14431050 tens of Hz, sent most first.
    EXPECT_EQ(spaced(e.sent.back()), "14 43 10 50 01");
    EXPECT_EQ(s.frequency(), 144300); // until the radio reports it
}

// The "NONE" station needs no radio: a set value is reported at once, its poll interval is 0, and
// no poll goes out even after 60 s.
TEST(Station, BaseDriverAppliesAtOnceAndNeverPolls) {
    ManualClock clock;
    auto s = CATFunctions::CreateStation("NONE", &clock);
    StationEvents e;
    e.attach(*s);
    s->SetFrequency(144300);
    s->SetMode(5);
    EXPECT_EQ(e.frequencies, std::vector<double>{144300});
    EXPECT_EQ(e.modes, std::vector<int>{5});
    clock.advance(60000);
    s->PollIfDue();
    EXPECT_TRUE(e.sent.empty());
    EXPECT_TRUE(e.ticks.empty());
    EXPECT_EQ(s->pollInterval(), 0u);
}

// Values too high for a model's field, and negative ones, each give a single status naming the
// model, no telegram and no frequency event. The driver's frequency stays 0.
TEST(Station, AFrequencyTheRadioCannotTakeIsNotSentAndSaysWhy) {
    ManualClock clock;
    for (const auto& [model, kHz] : std::vector<std::pair<const char*, double>>{{"IC-735", 144300},
                                                                                {"FT-817", 1296200},
                                                                                {"FT-920", 2320100},
                                                                                {"FT-817", -2000},
                                                                                {"IC-275", -0.5}}) {
        SCOPED_TRACE(model);
        auto s = driver(model, clock);
        StationEvents e;
        e.attach(*s);
        s->SetFrequency(kHz);
        EXPECT_TRUE(e.sent.empty());
        EXPECT_TRUE(e.frequencies.empty());
        ASSERT_EQ(e.status.size(), 1u);
        EXPECT_TRUE(e.status[0].contains(model));
        EXPECT_EQ(s->frequency(), 0);
    }
}

// Without an answer, each step fades from green towards red: 008000, 008040, 808000, FF8080, then
// FF0000, where it stays. Black, which is not on that path, stays black. Any answer goes straight
// back to 008000.
TEST(Station, CaptionColourFadesToRedAndAnAnswerMakesItGreen) {
    struct Case {
        std::uint32_t from;
        bool answered;
        std::uint32_t to;
    };
    const Case cases[] = {{0x008000, false, 0x008040}, {0x008040, false, 0x808000},
                          {0x808000, false, 0xFF8080}, {0xFF8080, false, 0xFF0000},
                          {0xFF0000, false, 0xFF0000}, {0x000000, false, 0x000000},
                          {0xFF0000, true, 0x008000},  {0x808000, true, 0x008000}};
    for (const Case& c : cases)
        EXPECT_EQ(NextRigColour(c.from, c.answered), c.to) << std::hex << c.from;
}

// An unknown manufacturer lists only "NONE", while KENWOOD lists no models, and creating a
// "KENWOOD" station gives the NONE driver. AllModels is the seven built-in names followed by the
// Hamlib list. stopBits is 0 for the IC models and 2 for the others, and parity is 0 for all of
// them.
TEST(CATFunctions, ManufacturersModelsAndBaudRates) {
    using namespace CATFunctions;
    EXPECT_EQ(Manufacturers(), (QStringList{"NONE", "ICOM", "YAESU", "KENWOOD", "Hamlib"}));
    EXPECT_EQ(Models("ICOM"), (QStringList{"IC-275", "IC-735"}));
    EXPECT_EQ(Models("YAESU"), (QStringList{"FT-817", "FT-847", "FT-920", "FT-1000MP"}));
    EXPECT_EQ(Models("KENWOOD"), QStringList{});
    EXPECT_EQ(Models("ALINCO"), QStringList{"NONE"});
    // Our own models first, then Hamlib's.
    EXPECT_EQ(AllModels().mid(0, 7),
              (QStringList{"NONE", "IC-275", "IC-735", "FT-817", "FT-847", "FT-920", "FT-1000MP"}));
    EXPECT_EQ(AllModels().mid(7), Models("Hamlib"));
    struct Case {
        const char* model;
        QStringList rates;
        const char* def;
        int stopBits;
    };
    const Case cases[] = {{"IC-275", {"300", "1200", "4800", "9600"}, "1200", 0},
                          {"IC-735", {"1200"}, "1200", 0},
                          {"FT-817", {"4800", "9600", "38400"}, "4800", 2},
                          {"FT-847", {"4800", "9600", "57600"}, "4800", 2},
                          {"FT-920", {"4800"}, "4800", 2},
                          {"FT-1000MP", {"4800"}, "4800", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(BaudRates(c.model), c.rates);
        EXPECT_EQ(DefaultBaudRate(c.model), c.def);
        EXPECT_EQ(CreateStation(c.model)->stopBits, c.stopBits);
        EXPECT_EQ(CreateStation(c.model)->parity, 0);
    }
    EXPECT_EQ(CreateStation("KENWOOD")->name(), "NONE");
}

namespace {
// The mode tables of the Yaesu radios, written out from their manuals' order: every rig mode
// code a model is asked for, and every mode byte it may report.
struct YaesuTables {
    // The model name compared against the driver's name and used to shape status replies and
    // telegrams.
    const char* model;
    // Code -> mode byte sent; codes not listed send the fallback byte (-1: nothing).
    std::map<int, int> sent;
    // The byte sent for codes not listed in sent. -1 means no telegram at all.
    int otherSent;
    // Mode byte (FT-920, FT-1000MP: its low three bits) -> code; others report nothing (0).
    std::map<int, int> received;
};

// In these tables the FT-817 sends 0x08 for both codes 9 and 17. The FT-847 sends nothing for
// unlisted codes and also reads mode bytes with bit 7 set. The FT-920 and the FT-1000MP send the
// same bytes but read them as different codes.
std::vector<YaesuTables> yaesuTables() {
    return {
        {"FT-817",
         {{2, 0x01}, {3, 0x04}, {5, 0x02}, {9, 0x08}, {11, 0x03}, {17, 0x08}, {18, 0x0A}},
         0x00,
         {{0x00, 1},
          {0x01, 2},
          {0x02, 5},
          {0x03, 5},
          {0x04, 3},
          {0x06, 10},
          {0x08, 9},
          {0x0A, 18},
          {0x0C, 17}}},
        {"FT-847",
         {{1, 0x00}, {2, 0x01}, {3, 0x04}, {5, 0x02}, {9, 0x08}, {11, 0x03}},
         -1,
         {{0x00, 1},
          {0x01, 2},
          {0x02, 5},
          {0x03, 11},
          {0x04, 3},
          {0x08, 9},
          {0x82, 5},
          {0x83, 11},
          {0x84, 3},
          {0x88, 9}}},
        {"FT-920",
         {{2, 0x01}, {3, 0x04}, {5, 0x02}, {9, 0x06}, {11, 0x03}, {17, 0x00}, {18, 0x00}},
         0x00,
         {{0, 14}, {1, 5}, {2, 3}, {3, 9}, {4, 1}, {5, 2}, {6, 9}, {7, 0}}},
        {"FT-1000MP",
         {{2, 0x01}, {3, 0x04}, {5, 0x02}, {9, 0x06}, {11, 0x03}, {17, 0x00}, {18, 0x00}},
         0x00,
         {{0, 1}, {1, 2}, {2, 5}, {3, 3}, {4, 9}, {5, 8}, {6, 17}, {7, 0}}},
    };
}

// A status reply of the model with this mode byte, on VFO A.
QByteArray yaesuStatus(const QString& model, std::uint8_t modeByte) {
    // The four-byte models answer with the frequency and then the mode byte. The others get flag
    // 0x00, so the mode is read from the VFO A record.
    if (model == "FT-817" || model == "FT-847") return hex("14 43 00 00") + char(modeByte);
    const int record = model == "FT-920" ? 14 : 16;
    return ft920Reply(0x00, ftRecord(record, "00 00 00 00", modeByte),
                      ftRecord(record, "00 00 00 00", 0));
}

// The set-mode telegram of the model for this mode byte.
QString yaesuSetMode(const QString& model, int byte, bool vfoA) {
    // -1 expects an empty telegram. The two-VFO models add 0x80 to the byte while the VFO-B forms
    // are in use.
    if (byte < 0) return "";
    if (model == "FT-817") return spaced(QByteArray(1, char(byte)) + hex("00 00 00 07"));
    if (model == "FT-847") return spaced(hex("00 00 00 00 00") + char(byte) + hex("00 00 00 07"));
    return spaced(hex("00 00 00") + char(byte + (vfoA ? 0 : 0x80)) + hex("0C"));
}
} // namespace

// For each model, and for the two-VFO models both before any status (VFO-B forms) and after a
// VFO-A status, every code from 0 to 255 is tried. Then every mode byte from 0 to 255 is fed in a
// status reply.
TEST(YaesuModes, EveryCodeSentAndEveryByteReceivedPerModel) {
    ManualClock clock;
    for (const YaesuTables& t : yaesuTables()) {
        SCOPED_TRACE(t.model);
        const bool twoVfos = QString(t.model) == "FT-920" || QString(t.model) == "FT-1000MP";
        for (const bool vfoA : twoVfos ? std::vector<bool>{false, true} : std::vector<bool>{true}) {
            auto s = driver(t.model, clock);
            // A status record with flag 0x00 switches the driver to the VFO-A forms before the
            // codes are tried.
            if (vfoA) s->ReceiveData(yaesuStatus(t.model, 0));
            for (int code = 0; code < 256; ++code) {
                SCOPED_TRACE("code " + std::to_string(code) + (vfoA ? " VFO A" : " VFO B"));
                // Bit 7 of the code is masked off in the expectation, so 128 + n must give the
                // same telegram as n.
                const int c = code & 0x7F;
                const auto listed = t.sent.find(c);
                // "No mode" is never sent as some mode.
                const int byte = c == 0                   ? -1
                                 : listed != t.sent.end() ? listed->second
                                                          : t.otherSent;
                EXPECT_EQ(spaced(s->BuildSetMode(code)), yaesuSetMode(t.model, byte, vfoA));
            }
        }
        for (int byte = 0; byte < 256; ++byte) {
            SCOPED_TRACE("byte " + std::to_string(byte));
            auto s = driver(t.model, clock);
            s->ReceiveData(yaesuStatus(t.model, std::uint8_t(byte)));
            // The two-VFO models read only the low three bits of the mode byte, so the expectation
            // uses the same mask.
            const auto listed = t.received.find(twoVfos ? byte & 0x07 : byte);
            EXPECT_EQ(s->mode(), listed != t.received.end() ? listed->second : 0);
            // Every status of the right length counts as an answer, whether or not its mode byte
            // is known.
            EXPECT_TRUE(s->answered());
        }
    }
}

// Modes the FT-847 has no byte for go nowhere and are not taken as the radio's mode.
TEST(YaesuModes, AModeTheDriverCannotExpressChangesNothing) {
    // After the radio reports USB (code 2), codes 17, 18, 8 and 0 send nothing, fire no mode event
    // and leave the mode at 2. Code 0 alone also adds no status message, so only three messages
    // are expected.
    ManualClock clock;
    auto s = driver("FT-847", clock);
    StationEvents e;
    e.attach(*s);
    s->ReceiveData(hex("14 43 00 00 01"));
    ASSERT_EQ(s->mode(), 2);
    e.modes.clear();
    for (const int code : {17, 18, 8, 0}) {
        SCOPED_TRACE(code);
        s->SetMode(code);
        EXPECT_TRUE(e.sent.empty());
        EXPECT_TRUE(e.modes.empty());
        EXPECT_EQ(s->mode(), 2);
    }
    EXPECT_EQ(e.status, (std::vector<QString>{"The FT-847 cannot be set to PKT",
                                              "The FT-847 cannot be set to DIG",
                                              "The FT-847 cannot be set to RTTY"}));
    // The next status of the radio's own USB changes nothing either.
    s->PollTick();
    // The same USB status as before is no change, so no mode event fires.
    s->ReceiveData(hex("14 43 00 00 01"));
    EXPECT_TRUE(e.modes.empty());
}
