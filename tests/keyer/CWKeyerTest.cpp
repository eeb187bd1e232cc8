#include "KeyerRig.h"
#include "keyer/Morse.h"
#include "platform/IniFile.h"
#include "settings/Options.h"

#include <QTemporaryDir>

TEST(Morse, CodesFollowTheTreeOrder) {
    const struct {
        QChar c;
        const char* code;
    } cases[] = {
        {'E', "."},      {'T', "-"},     {'A', ".-"},    {'5', "....."}, {'0', "-----"},
        {'?', "..--.."}, {'/', "-..-."}, {'=', "-...-"}, {'+', ".-.-."}, {'*', "..--"},
        {',', ""},       {'a', ""},      {'$', ""},      {' ', ".-..."}, {'Q', "--.-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MorseCode(c.c), c.code) << QString(c.c).toStdString();
}

TEST(Morse, TimingRoundsHalvesToEven) {
    const struct {
        int wpm, dot, dash, charGap, wordGap, shortPause;
    } cases[] = {
        {20, 62, 186, 186, 310, 279}, // 62.5 goes down to 62
        {24, 52, 156, 156, 260, 234}, {25, 50, 150, 150, 250, 225},
        {66, 19, 57, 57, 95, 86}, // 18.9; 85.5 goes up to 86
        {70, 18, 54, 54, 90, 81},
    };
    for (const auto& c : cases) {
        const KeyerTiming t = TimingFor(c.wpm, CWRatios{});
        EXPECT_EQ(t.dot, c.dot) << c.wpm;
        EXPECT_EQ(t.dash, c.dash) << c.wpm;
        EXPECT_EQ(t.elementGap, c.dot) << c.wpm;
        EXPECT_EQ(t.charGap, c.charGap) << c.wpm;
        EXPECT_EQ(t.wordGap, c.wordGap) << c.wpm;
        EXPECT_EQ(t.shortPause, c.shortPause) << c.wpm;
    }
    CWRatios odd;
    odd.dashDot = 25;   // 62 * 2.5 = 155
    odd.pauseChar = 35; // 217
    const KeyerTiming t = TimingFor(20, odd);
    EXPECT_EQ(t.dash, 155);
    EXPECT_EQ(t.GapLength('C'), 217);
    EXPECT_EQ(t.GapLength('^'), 279);
    EXPECT_EQ(t.GapLength('x'), 0);
}

TEST(Morse, RatiosComeFromTheSettingsFile) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("Ostrelog.ini"));
    Options o;
    o.Load(ini);
    EXPECT_EQ(o.cwRatios, CWRatios{});
    ini.writeInteger("CW", "DashDotRatio", 33);
    ini.writeInteger("CW", "PauseBetweenCharacters", 40);
    ini.writeString("CW", "SpecialPauseCharacter", "~");
    o.Load(ini);
    const CWRatios r = o.cwRatios;
    EXPECT_EQ(r.dashDot, 33);
    EXPECT_EQ(r.pauseChar, 40);
    EXPECT_EQ(r.pauseWords, 50);
    EXPECT_EQ(r.specialPause, '~');
    IniFile other(dir.filePath("other.ini"));
    o.Save(other);
    Options back;
    back.Load(other);
    EXPECT_EQ(back.cwRatios, r);
}

// 20 WPM with the default ratios and a PTT delay of 200 ms: dot 62, dash 186, element gap
// 62, character gap 186, word gap 310, short pause 279.
TEST(CWKeyer, TimelinesOfTexts) {
    const struct {
        const char* text;
        const char* timeline;
    } cases[] = {
        {"E", "p1@0 k1@200 k0@262 p0@262"},
        {"?", "p1@0 k1@200 k0@262 k1@324 k0@386 k1@448 k0@634 k1@696 k0@882 k1@944 k0@1006 "
              "k1@1068 k0@1130 p0@1130"},
        {"0", "p1@0 k1@200 k0@386 k1@448 k0@634 k1@696 k0@882 k1@944 k0@1130 k1@1192 k0@1378 "
              "p0@1378"},
        // Not in the table: nothing keyed, but the key-up and its gap.
        {",", "p1@0 k0@200 p0@200"},
        {",E", "p1@0 k0@200 k1@386 k0@448 p0@448"},
        // Character gap plus word gap between A and B; no gap after the last character.
        {"A B", "p1@0 k1@200 k0@262 k1@324 k0@510 k1@1006 k0@1192 k1@1254 k0@1316 k1@1378 "
                "k0@1440 k1@1502 k0@1564 p0@1564"},
        {" ", "p1@0 p0@200"},
        {"E^E", "p1@0 k1@200 k0@262 k1@727 k0@789 p0@789"},
        // "$Q" sends Q; a trailing "$" keys nothing but a key-up.
        {"$Q", "p1@0 k1@200 k0@386 k1@448 k0@634 k1@696 k0@758 k1@820 k0@1006 p0@1006"},
        {"E$", "p1@0 k1@200 k0@262 k0@448 p0@448"},
    };
    for (const auto& c : cases) {
        KeyerRig rig;
        EXPECT_EQ(rig.send(c.text), c.timeline) << c.text;
    }
}

TEST(CWKeyer, CallIsReadWhileSending) {
    const struct {
        const char* text;
        const char* timeline;
    } cases[] = {
        // The call's last character and the letter follow each other with no gap.
        {"$CT", "p1@0 k1@200 k0@262 k1@262 k0@448 p0@448"},
        // Only the word gap after the call.
        {"$C T", "p1@0 k1@200 k0@262 k1@572 k0@758 p0@758"},
    };
    for (const auto& c : cases) {
        KeyerRig rig;
        rig.keyer.setCallText("E");
        EXPECT_EQ(rig.send(c.text), c.timeline) << c.text;
    }
    KeyerRig rig;
    rig.keyer.setCallText("");
    EXPECT_EQ(rig.send("$C"), "p1@0 p0@200");
}

TEST(CWKeyer, SpeedsGiveTheirDots) {
    const struct {
        int wpm;
        const char* timeline;
    } cases[] = {
        {20, "p1@0 k1@200 k0@262 p0@262"},
        {24, "p1@0 k1@200 k0@252 p0@252"},
        {66, "p1@0 k1@200 k0@219 p0@219"},
    };
    for (const auto& c : cases) {
        KeyerRig rig;
        rig.keyer.setSpeed(c.wpm);
        EXPECT_EQ(rig.send("E"), c.timeline) << c.wpm;
    }
}

TEST(CWKeyer, TextAddedWhileSendingGoesInTheSameRun) {
    KeyerRig rig;
    rig.onSwitch = [&](char line, bool on) {
        if (line == 'k' && on && rig.downs == 1) rig.keyer.AddText("T");
    };
    EXPECT_EQ(rig.send("E"), "p1@0 k1@200 k0@262 k1@448 k0@634 p0@634");
    EXPECT_EQ(rig.keyer.PendingLength(), 0);
}

TEST(CWKeyer, AbortEndsAtTheNextElementAndKeepsLaterText) {
    KeyerRig rig;
    rig.keyer.setRepeat(true, 3000);
    rig.onSwitch = [&](char line, bool on) {
        if (line == 'k' && on && rig.downs == 2) rig.keyer.AbortSending();
    };
    // T, then the A's dot is keyed when the abort comes: its dash is never sent.
    EXPECT_EQ(rig.send("TAN"), "p1@0 k1@200 k0@386 k1@572 k0@634 p0@634");
    EXPECT_EQ(rig.keyer.PendingLength(), 0);
    EXPECT_TRUE(rig.repeatDecisions.empty()) << "an abort leaves the repeat timer alone";

    // Text handed over after an abort in the same run is not lost with the aborted text.
    KeyerRig again;
    again.onSwitch = [&](char line, bool on) {
        if (line == 'k' && on && again.downs == 1) {
            again.keyer.AbortSending();
            again.keyer.AddText("E");
        }
    };
    std::promise<void> second;
    int ends = 0;
    again.keyer.messageEnded = [&] {
        if (++ends == 2) second.set_value();
    };
    again.keyer.start();
    again.keyer.AddText("T");
    ASSERT_EQ(second.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // The new text follows in the buffer, so the aborted T keeps its character gap.
    EXPECT_EQ(again.events(), "p1@0 k1@200 k0@386 p0@572 p1@572 k1@772 k0@834 p0@834");
}

TEST(CWKeyer, AutoRepeatDecisionsAtTheEndOfAMessage) {
    const struct {
        bool on;
        int pause;
        bool repeatable; // the message that ended is the one that repeats
        const char* timeline;
        std::vector<bool> decisions;
    } cases[] = {
        {true, 0, true, "p1@0 k1@200 k0@262", {true}}, // PTT held for the next round
        // Any other message: nothing comes round again, so PTT drops and no repeat runs.
        {true, 0, false, "p1@0 k1@200 k0@262 p0@262", {false}},
        {true, 3000, true, "p1@0 k1@200 k0@262 p0@262", {true}},
        {true, 3000, false, "p1@0 k1@200 k0@262 p0@262", {true}},
        {false, 0, true, "p1@0 k1@200 k0@262 p0@262", {false}},
    };
    for (const auto& c : cases) {
        KeyerRig rig;
        rig.keyer.setRepeat(c.on, c.pause);
        EXPECT_EQ(rig.send("E", c.repeatable), c.timeline) << c.pause << ' ' << c.repeatable;
        EXPECT_EQ(rig.repeatDecisions, c.decisions) << c.pause << ' ' << c.repeatable;
    }
    // PTT is never dropped between rounds.
    KeyerRig rig;
    rig.keyer.setRepeat(true, 0);
    rig.send("E", true);
    EXPECT_EQ(rig.send("E", true), "p1@0 k1@200 k0@262 p1@262 k1@462 k0@524");

    // Another message handed over while the repeatable one is sent: the run ends with it.
    KeyerRig queued;
    queued.keyer.setRepeat(true, 0);
    queued.onSwitch = [&](char line, bool on) {
        if (line == 'k' && on && queued.downs == 1) queued.keyer.AddText(" T");
    };
    EXPECT_EQ(queued.send("E", true), "p1@0 k1@200 k0@262 k1@758 k0@944 p0@944");
    EXPECT_EQ(queued.repeatDecisions, std::vector<bool>{false});
}

// Tune raises PTT and keys only after the PTT delay, whatever came before: a fresh keyer, an
// Escape on an idle keyer (its abort is never taken back by a message). Ending it releases
// the key before PTT.
TEST(CWKeyer, PttDelayHoldsOnEveryPath) {
    const struct {
        bool running, escaped;
        KeyPortKind kind;
    } cases[] = {
        {false, false, KeyPortKind::None}, {true, false, KeyPortKind::None},
        {true, true, KeyPortKind::None},   {false, true, KeyPortKind::None},
        {true, true, KeyPortKind::Serial}, {true, true, KeyPortKind::Parallel},
    };
    for (const auto& c : cases) {
        KeyerRig rig;
        rig.keyer.setPortKind(c.kind);
        rig.keyer.setPttDelay(200);
        if (c.running) rig.keyer.start();
        if (c.escaped) rig.keyer.AbortSending();
        rig.keyer.SetTune(true);
        rig.keyer.SetTune(false);
        EXPECT_EQ(rig.events(), "p1@0 k1@200 k0@200 p0@200")
            << c.running << c.escaped << int(c.kind);
        // PTT on its own waits as long.
        rig.keyer.AbortSending();
        const qint64 before = rig.clock.ticks();
        rig.keyer.SetPTT(true);
        EXPECT_EQ(rig.clock.ticks() - before, 200);
        rig.keyer.stop();
    }
}

TEST(CWKeyer, ParallelPortRegistersAndPaddles) {
    KeyerRig rig;
    rig.keyer.setPortKind(KeyPortKind::Parallel);
    rig.parallel.openAt(0x278);
    EXPECT_EQ(rig.parallelPort.device(), "/dev/parport1");
    rig.send("E");
    EXPECT_EQ(rig.parallelPort.control, (std::vector<uint8_t>{12, 5, 12, 8}));

    // Ending tune writes key up and then PTT off: PTT is not left asserted.
    rig.parallelPort.control.clear();
    rig.keyer.SetTune(true);
    EXPECT_TRUE(rig.keyer.tune());
    rig.keyer.SetTune(false);
    EXPECT_FALSE(rig.keyer.tune());
    EXPECT_EQ(rig.parallelPort.control, (std::vector<uint8_t>{12, 5, 12, 8}));
    rig.keyer.stop();

    // Both contacts closed: dash, dot, dash, dot, each with an element gap, PTT untouched.
    KeyerRig paddles;
    paddles.keyer.setPortKind(KeyPortKind::Parallel);
    paddles.parallel.openAt(0x378);
    paddles.parallelPort.status = 0x00;
    std::promise<void> fourth;
    bool done = false;
    paddles.onSwitch = [&](char line, bool on) {
        if (line == 'k' && on && paddles.downs == 4) paddles.parallelPort.status = 0x30;
        if (line == 'k' && !on && paddles.downs == 4 && !done) {
            done = true;
            fourth.set_value();
        }
    };
    paddles.keyer.start();
    ASSERT_EQ(fourth.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    paddles.keyer.stop();
    EXPECT_TRUE(
        paddles.events().startsWith("k1@0 k0@186 k1@248 k0@310 k1@372 k0@558 k1@620 k0@682 "))
        << paddles.events().toStdString();
    EXPECT_EQ(std::vector<uint8_t>(paddles.parallelPort.control.begin(),
                                   paddles.parallelPort.control.begin() + 8),
              (std::vector<uint8_t>{5, 12, 5, 12, 5, 12, 5, 12}));
}

TEST(CWKeyer, SerialLinesAndPortOpening) {
    KeyerRig rig;
    rig.keyer.setPortKind(KeyPortKind::Serial);
    rig.keyer.setSerialPortName("/dev/ttyCW");
    rig.send("E");
    EXPECT_EQ(rig.serialPort.portName(), "/dev/ttyCW");
    EXPECT_EQ(rig.serialPort.opens, 1);
    using W = FakeKeyerSerialPort::Write;
    EXPECT_EQ(rig.serialPort.writes,
              (std::vector<W>{{'R', true}, {'D', true}, {'D', false}, {'R', false}}));
    // Another name closes the port and opens the new one with the next message.
    rig.keyer.setSerialPortName("/dev/ttyOther");
    rig.send("E");
    EXPECT_EQ(rig.serialPort.closes, 1);
    EXPECT_EQ(rig.serialPort.opens, 2);
    EXPECT_EQ(rig.serialPort.portName(), "/dev/ttyOther");

    // A port that does not open: reported; the key line is still set, PTT is not.
    KeyerRig closed;
    closed.keyer.setPortKind(KeyPortKind::Serial);
    closed.keyer.setSerialPortName("/dev/ttyMissing");
    closed.serialPort.failure = "no such port";
    QStringList errors;
    closed.keyer.portError = [&](const QString& e) { errors << e; };
    EXPECT_EQ(closed.send("E"), "p1@0 k1@200 k0@262 p0@262");
    EXPECT_EQ(errors, QStringList{"no such port"});
    EXPECT_EQ(closed.serialPort.writes, (std::vector<W>{{'D', true}, {'D', false}}));

    // A port shared with CAT opens on request, before any CW.
    KeyerRig shared;
    shared.keyer.setPortKind(KeyPortKind::Serial);
    shared.keyer.setSerialPortName("/dev/ttyCAT");
    shared.keyer.start();
    shared.keyer.RequestPortOpen();
    for (int i = 0; i < 100000000 && !shared.serial.isOpen(); ++i)
        std::this_thread::yield();
    shared.keyer.stop();
    EXPECT_EQ(shared.serialPort.opens, 1);
    // The end of the thread keys up, drops PTT and closes the port.
    EXPECT_EQ(shared.serialPort.writes, (std::vector<W>{{'D', false}, {'R', false}}));
    EXPECT_FALSE(shared.serialPort.isOpen());
}

TEST(CWKeyer, MonitorSoundsOnlyWhenOn) {
    KeyerRig quiet;
    quiet.send("EE");
    EXPECT_EQ(quiet.speaker.monitor, (std::vector<int>{0, 0}));
    KeyerRig heard;
    heard.keyer.setMonitor(true);
    heard.keyer.setToneHz(700);
    heard.send("EE");
    EXPECT_EQ(heard.speaker.monitor, (std::vector<int>{700, 0, 700, 0}));
}

TEST(CWKeyer, KeyboardModeSendsWhatIsTypedUntilItsEnd) {
    KeyerRig rig;
    rig.keyer.setKeyboardText("A");
    // Typed while A is keyed: E, and then the end mark before E is done.
    rig.onSwitch = [&](char line, bool on) {
        if (line == 'k' && on && rig.downs == 1) rig.keyer.setKeyboardText("AE");
        if (line == 'k' && on && rig.downs == 3) rig.keyer.setKeyboardText("AE T$K");
    };
    EXPECT_EQ(rig.send("$K"), "p1@0 k1@200 k0@262 k1@324 k0@510 k1@696 k0@758 p0@944");
}

// Keyboard mode as the operator types: "E", a pause in typing, then " T". After the pause the
// next character is timed from the moment it comes, not from the stale deadline, and the typed
// space is a word gap.
TEST(CWKeyer, KeyboardModeAfterATypingPause) {
    KeyerRig rig;
    rig.keyer.setKeyboardText("E");
    rig.clock.atTick = [&](qint64 ticks) {
        if (ticks == 1000) rig.keyer.setKeyboardText("E T");
        if (ticks == 2000) rig.keyer.setKeyboardText("E T$K");
    };
    // E ends at 262; the keyer waits a character gap at a time (448, 634, 820, 1006) until
    // " T" is there, then a word gap: T from 1316 to 1502.
    EXPECT_EQ(rig.send("$K"), "p1@0 k1@200 k0@262 k1@1316 k0@1502 p0@2060");
}

// A parallel port that did not open reads 0, which would be both paddles closed: no keying.
TEST(CWKeyer, ClosedParallelPortKeysNoPaddles) {
    KeyerRig rig;
    rig.keyer.setPortKind(KeyPortKind::Parallel);
    rig.parallelPort.status = 0x00;
    rig.send("E");
    // The paddles were polled after the first message, before the second.
    EXPECT_EQ(rig.send("E"), "p1@0 k1@200 k0@262 p0@262 p1@262 k1@462 k0@524 p0@524");
}
