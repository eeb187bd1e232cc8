// The keyer as the operator drives it from the log window: function keys with their macros,
// message editing, CW from the keyboard, Escape, speed, PTT, tune and the auto-repeat.
#include "LogFormFixture.h"
#include "common/PtyPair.h" // waitUntil
#include "common/SocatPty.h"
#include "common/TestSupport.h"
#include "keyer/Morse.h"
#include "keyer/gui/KeyerControl.h"
#include "keyer/gui/KeyerStatusUnit.h"
#include "keyer/gui/KeyerUnit.h"
#include "keyer/gui/MessagesUnit.h"
#include "platform/IniFile.h"
#include "platform/ParallelPort.h"
#include "settings/PortSettings.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <condition_variable>
#include <mutex>

namespace {
struct RecordingVoice : TVoiceKeyerHook {
    QStringList played, recorded;
    int stops = 0;
    void PlayVoice(const QString& f) override { played << f; }
    void RecordVoice(const QString& f) override { recorded << f; }
    void StopVoiceByUser() override { ++stops; }
};
} // namespace

// A manual clock whose waits can be held: while the gate is shut the keyer's thread stands
// still in its next wait, so what the window does meanwhile reaches it as one change, as
// when the operator types between two of its looks at the text.
struct GatedClock : ManualClock {
    GatedClock() : ManualClock(QDateTime(QDate(2026, 5, 2), QTime(14, 0), Qt::UTC)) {}
    void sleep(int ms) override {
        pass();
        ManualClock::sleep(ms);
    }
    void spin() override {
        pass();
        ManualClock::spin();
    }
    // Shuts the gate and returns once the keyer's thread waits at it.
    void shut() {
        std::unique_lock lock(mutex);
        open = false;
        changed.wait(lock, [this] { return waiting; });
    }
    void reopen() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }

  private:
    void pass() {
        std::unique_lock lock(mutex);
        if (open) return;
        waiting = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
        waiting = false;
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    bool waiting = false;
};

struct KeyerWindowTest : LogFormTest {
    // The keyer's own clock: its thread moves it on with every wait.
    GatedClock keyerClock;
    RecordingSpeaker keyerSpeaker;
    FakeKeyerSerialPort serialPort;
    FakeParallelPort parallelPort;
    RecordingVoice voice;
    std::unique_ptr<TKeyerControl> control;
    std::vector<KeyerTimeline::Event> switches;
    std::mutex switchesMutex;

    void TearDown() override {
        control.reset();
        LogFormTest::TearDown();
    }

    void openWithKeyer(const QString& mode = "CW", KeyerSerialPort* port = nullptr) {
        open();
        control = std::make_unique<TKeyerControl>(
            *form, keyerClock, keyerSpeaker, port ? *port : serialPort, parallelPort, form.get());
        control->setVoiceKeyer(&voice);
        control->keyer().lineSwitched = [this](char line, bool on) {
            std::lock_guard lock(switchesMutex);
            switches.push_back({0, line, on});
        };
        setMode(mode);
        form->Sent_QSO_number->setText("7");
        form->focusCall();
    }
    void setMode(const QString& mode) {
        form->ModeCombo->setCurrentIndex(form->ModeCombo->findText(mode));
        ASSERT_EQ(form->Mode->text(), mode);
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier, QWidget* field = nullptr) {
        QTest::keyClick(field ? field : form->Call, Qt::Key(k), m);
    }
    // A key as the system delivers it: with its key code and the modifier state before it.
    void systemKey(QWidget* field, QEvent::Type type, int k, quint32 code, quint32 state,
                   const QString& text = {}, bool autoRepeat = false) {
        QKeyEvent e(type, k, Qt::NoModifier, code, 0, state, text, autoRepeat);
        QApplication::sendEvent(field, &e);
    }
    QString pending() const { return control->keyer().pendingText(); }
    void clearSwitches() {
        std::lock_guard lock(switchesMutex);
        switches.clear();
    }
    std::vector<KeyerTimeline::Event> lineSwitches() {
        std::lock_guard lock(switchesMutex);
        return switches;
    }
};

TEST_F(KeyerWindowTest, FunctionKeysHandTheKeyerTheirExpandedMessages) {
    openWithKeyer();
    EXPECT_EQ(form->Sent_RST->text(), "599");
    key(Qt::Key_F4);
    // The call is read by the keyer while it sends, so "$C" stays.
    EXPECT_EQ(pending(), "$C GA 5NN TT7 / JN75DS BK");

    control->keyer().AbortSending();
    control->macroOptions.abbreviation = false;
    key(Qt::Key_F4);
    EXPECT_EQ(pending(), "$C GA 599 007 / JN75DS BK");

    // F2 behind F1 still queued: one space between them, that is one word gap.
    control->keyer().AbortSending();
    key(Qt::Key_F1);
    key(Qt::Key_F2);
    EXPECT_EQ(pending(),
              "CQ CQ TEST DE Q9ABC  Q9ABC  Q9ABC  TEST K CFM 73 TU  QRZ? DE Q9ABC TEST K");

    // An empty message behind another adds the lone space only.
    control->keyer().AbortSending();
    key(Qt::Key_F10);
    EXPECT_EQ(pending(), "");
    key(Qt::Key_F7);
    key(Qt::Key_F10);
    EXPECT_EQ(pending(), "$C ? AGN BK ");
}

TEST_F(KeyerWindowTest, MessagesComeFromTheSettingsFileInAnyCase) {
    IniFile ini(QDir(dir.path()).filePath("Ostrelog.ini"));
    ini.writeString("CWKeyer", "MessageF3", "loc $u? $h");
    ini.writeBool("CW", "CWAbbreviation", false);
    ini.writeInteger("KeyerStatus", "CWSpeed", 28);
    openWithKeyer();
    control->Load(ini);
    EXPECT_EQ(control->keyerForm()->F[2]->text(), "loc $u? $h");
    EXPECT_EQ(control->status()->Hitrost->value(), 28);
    EXPECT_EQ(control->keyer().speed(), 28);
    key(Qt::Key_F3);
    EXPECT_EQ(pending(), "LOC JN75DS? GA");

    control->keyerForm()->F[9]->setText("QRL?");
    control->Save(ini);
    IniFile again(ini.path());
    EXPECT_EQ(again.readString("CWKeyer", "MessageF10"), "QRL?");
    EXPECT_EQ(again.readString("CWKeyer", "MessageF3"), "loc $u? $h");
    EXPECT_EQ(again.readInteger("KeyerStatus", "CWSpeed"), 28);
}

TEST_F(KeyerWindowTest, VoiceModesPlayAndRecordAmPlaysNothing) {
    openWithKeyer("AM");
    key(Qt::Key_F1);
    EXPECT_EQ(pending(), "");
    EXPECT_TRUE(voice.played.isEmpty());
    key(Qt::Key_F1, Qt::ShiftModifier);
    const QString file = QDir(dir.path()).filePath("message1.wav");
    EXPECT_EQ(voice.recorded, QStringList{file});
    EXPECT_EQ(form->statusText(), "Recording " + file);
    // Shift+F1 again before any Escape: it stops instead of recording.
    key(Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(voice.recorded.size(), 1);
    EXPECT_EQ(voice.stops, 1);
    EXPECT_EQ(control->activeVoiceFile(), "");
    key(Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(voice.recorded.size(), 2);

    // A voice file that exists is played; one that does not is skipped silently.
    key(Qt::Key_Escape);
    setMode("SSB");
    const QString wav = QDir(dir.path()).filePath("cq.wav");
    writeAll(wav, "RIFF");
    control->keyerForm()->FS[1]->setText(wav);
    key(Qt::Key_F2);
    key(Qt::Key_F3);
    EXPECT_EQ(voice.played, QStringList{wav});
    EXPECT_EQ(control->status()->lastSent, 3);
}

TEST_F(KeyerWindowTest, ShiftFunctionKeyEditsTheCwMessage) {
    openWithKeyer();
    QString caption, shown;
    int caret = -1;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<T_MessagesForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        caption = f->windowTitle();
        shown = f->Messages->text();
        caret = f->Messages->cursorPosition();
        QTest::keyClicks(f->Messages, " tu");
        QTest::keyClick(f->Messages, Qt::Key_Return);
    });
    key(Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(caption, "Set F4 message!");
    EXPECT_EQ(shown, "$C $H $R $N / $U BK");
    EXPECT_EQ(caret, shown.size());
    EXPECT_EQ(control->keyerForm()->F[3]->text(), "$C $H $R $N / $U BK TU");
    EXPECT_EQ(pending(), "");

    // Escape leaves the message as it was.
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<T_MessagesForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        QTest::keyClicks(f->Messages, "X");
        QTest::keyClick(f->Messages, Qt::Key_Escape);
    });
    key(Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(control->keyerForm()->F[3]->text(), "$C $H $R $N / $U BK TU");
}

TEST_F(KeyerWindowTest, CwFromTheKeyboard) {
    openWithKeyer();
    QString caption, seen;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<T_MessagesForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        caption = f->windowTitle();
        seen = pending();
        QTest::keyClicks(f->Messages, "tu 73");
        QTest::keyClick(f->Messages, Qt::Key_Escape); // acts like Enter here
    });
    key(Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(caption, "CW from keyboard");
    EXPECT_EQ(seen, "$K");
    EXPECT_EQ(control->messagesForm()->Messages->text(), "TU 73$K$K");

    // Not in a voice mode.
    control->keyer().AbortSending();
    setMode("SSB");
    key(Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(pending(), "");
}

// Typed in lower case, one character at a time as the keyer takes them: every letter is keyed.
TEST_F(KeyerWindowTest, CwFromTheKeyboardKeysLowerCaseLetters) {
    openWithKeyer();
    control->start();
    QSignalSpy ended(control.get(), &TKeyerControl::messageEnded);
    const auto downs = [this] {
        int n = 0;
        for (const auto& e : lineSwitches())
            n += e.line == 'k' && e.on;
        return n;
    };
    int expected = 0;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<T_MessagesForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        for (QChar c : QString("tu 73")) {
            keyerClock.shut();
            QTest::keyClicks(f->Messages, QString(c));
            keyerClock.reopen();
            // A typed space is a word gap, keyed as nothing.
            if (c != ' ') expected += int(MorseCode(c.toUpper()).size());
            EXPECT_TRUE(waitUntil([&] { return downs() == expected; }, 3000))
                << "after " << QString(c).toStdString() << ": " << downs() << " key-downs";
        }
        QTest::keyClick(f->Messages, Qt::Key_Return);
    });
    key(Qt::Key_K, Qt::AltModifier);
    ASSERT_TRUE(ended.count() == 1 || ended.wait(20000));
    EXPECT_EQ(expected, 14); // T, U, 7 and 3
    EXPECT_EQ(downs(), expected);
}

TEST_F(KeyerWindowTest, SpeedStepsInCwModesOutsideTheLocator) {
    openWithKeyer();
    QSpinBox* speed = control->status()->Hitrost;
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        bool locator;
        const char* mode;
        int expected;
    } cases[] = {
        {Qt::Key_Up, Qt::NoModifier, false, "CW", 21},
        {Qt::Key_U, Qt::AltModifier, false, "C/S", 22},
        {Qt::Key_Down, Qt::NoModifier, false, "CW", 21},
        {Qt::Key_D, Qt::AltModifier, false, "CW", 20},
        {Qt::Key_Up, Qt::NoModifier, true, "CW", 20},
        {Qt::Key_Up, Qt::NoModifier, false, "SSB", 20},
        {Qt::Key_D, Qt::AltModifier, false, "FM", 20},
    };
    for (const auto& c : cases) {
        setMode(c.mode);
        QWidget* field = c.locator ? static_cast<QWidget*>(form->Received_WWL) : form->Call;
        field->setFocus();
        key(c.key, c.mods, field);
        EXPECT_EQ(speed->value(), c.expected) << c.mode << ' ' << c.key;
        EXPECT_EQ(control->keyer().speed(), c.expected);
    }
    setMode("CW");
    speed->setValue(70);
    key(Qt::Key_Down);
    EXPECT_EQ(speed->value(), 69);
    EXPECT_EQ(control->status()->HitrostSlider->value(), 60);
    speed->setValue(5);
    key(Qt::Key_Down);
    EXPECT_EQ(speed->value(), 5);
}

TEST_F(KeyerWindowTest, PttTuneAndEscape) {
    openWithKeyer();
    control->keyer().setPttDelay(0);
    key(Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(control->keyer().tune());
    using E = KeyerTimeline::Event;
    EXPECT_EQ(lineSwitches(), (std::vector<E>{{0, 'p', true}, {0, 'k', true}}));
    // Escape: the queued text goes, tune ends (key up before PTT), the repeat stops, PTT drops.
    key(Qt::Key_F1);
    control->status()->RepeatTimer->start(3000);
    clearSwitches();
    key(Qt::Key_Escape);
    EXPECT_EQ(pending(), "");
    EXPECT_FALSE(control->keyer().tune());
    EXPECT_FALSE(control->status()->RepeatTimer->isActive());
    EXPECT_EQ(lineSwitches(), (std::vector<E>{{0, 'k', false}, {0, 'p', false}, {0, 'p', false}}));
    EXPECT_EQ(QApplication::focusWidget(), form->Call);

    // A letter typed into the call stops the repeat.
    control->status()->RepeatTimer->start(3000);
    QTest::keyClicks(form->Call, "S");
    EXPECT_FALSE(control->status()->RepeatTimer->isActive());
}

// Caps Lock: PTT follows the lock as the system reports it with the key (the state before the
// press), whether the lock was on at start-up or switched in another window.
TEST_F(KeyerWindowTest, CapsLockPttFollowsTheRealLockState) {
    openWithKeyer();
    control->keyer().setPttDelay(0);
    const quint32 capsLockCode = 66, lockBit = 0x2;
    const struct {
        bool lockedBefore;
        int field; // 0 call, 1 locator, 2 band
        bool ptt;
    } cases[] = {
        {true, 0, false}, // on at start-up: the first press turns it off
        {false, 0, true},
        {false, 1, true}, // switched off elsewhere meanwhile
        {true, 2, false},
    };
    using E = KeyerTimeline::Event;
    for (const auto& c : cases) {
        QWidget* field = c.field == 0   ? static_cast<QWidget*>(form->Call)
                         : c.field == 1 ? static_cast<QWidget*>(form->Received_WWL)
                                        : static_cast<QWidget*>(form->Band);
        clearSwitches();
        systemKey(field, QEvent::KeyPress, Qt::Key_CapsLock, capsLockCode,
                  c.lockedBefore ? lockBit : 0);
        EXPECT_EQ(lineSwitches(), (std::vector<E>{{0, 'p', c.ptt}}))
            << c.lockedBefore << ' ' << c.field;
    }
    EXPECT_EQ(form->Call->text(), "");
}

// The key left of "1", by its place as well as by the grave accent: on Slovenian and German
// layouts it types a cedilla or is a dead key. Held, it keys PTT once; let go, PTT drops.
TEST_F(KeyerWindowTest, PttKeyIsTheKeyLeftOfOneOnAnyLayout) {
    openWithKeyer();
    control->keyer().setPttDelay(0);
    const struct {
        const char* layout;
        int key;
        quint32 code;
        QString text;
    } cases[] = {
        {"US", Qt::Key_QuoteLeft, 49, "`"},
        {"US, made up", Qt::Key_QuoteLeft, 0, "`"},
        {"Slovenian", Qt::Key_cedilla, 49, QString(QChar(0xb8))},
        {"German", Qt::Key_Dead_Circumflex, 49, ""},
    };
    using E = KeyerTimeline::Event;
    for (const auto& c : cases) {
        clearSwitches();
        systemKey(form->Call, QEvent::KeyPress, c.key, c.code, 0, c.text);
        systemKey(form->Call, QEvent::KeyPress, c.key, c.code, 0, c.text, true);
        systemKey(form->Call, QEvent::KeyRelease, c.key, c.code, 0, c.text, true);
        systemKey(form->Call, QEvent::KeyRelease, c.key, c.code, 0, c.text);
        EXPECT_EQ(lineSwitches(), (std::vector<E>{{0, 'p', true}, {0, 'p', false}})) << c.layout;
        EXPECT_EQ(form->Call->text(), "") << c.layout;
    }
    // Other keys are no PTT.
    clearSwitches();
    systemKey(form->Call, QEvent::KeyPress, Qt::Key_1, 10, 0, "1");
    EXPECT_TRUE(lineSwitches().empty());
    EXPECT_EQ(form->Call->text(), "1");
}

TEST_F(KeyerWindowTest, SentMessagesCarryTheCallAndRepeatOnlyF1) {
    openWithKeyer();
    control->status()->RepeatCheck->setChecked(true);
    control->status()->AutoRepeatPause->setText("3000");
    control->start();
    QSignalSpy ended(control.get(), &TKeyerControl::messageEnded);
    type(form->Call, "S51A");
    key(Qt::Key_F7);
    ASSERT_TRUE(ended.wait(20000));
    // Every element of the call, "?", "AGN" and "BK": the call was read while sending.
    int elements = 0;
    for (QChar c : QString("S51A?AGNBK"))
        elements += int(MorseCode(c).size());
    int downs = 0;
    for (const auto& e : lineSwitches())
        downs += e.line == 'k' && e.on;
    EXPECT_EQ(downs, elements);
    // F7 is not the repeatable message: the timer runs, its firing sends nothing.
    // The timer was started before the end was reported.
    EXPECT_TRUE(control->status()->RepeatTimer->isActive());
    control->repeatFired();
    EXPECT_EQ(control->keyer().PendingLength(), 0);

    key(Qt::Key_F1);
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_TRUE(control->status()->RepeatTimer->isActive());
    EXPECT_EQ(control->status()->RepeatTimer->interval(), 3000);
    control->repeatFired();
    ASSERT_TRUE(ended.count() == 3 || ended.wait(20000));
    EXPECT_EQ(ended.count(), 3);
}

// Auto-repeat without a pause holds PTT for the next round only after F1, the message that
// comes round again; an empty pause box repeats nothing.
TEST_F(KeyerWindowTest, AutoRepeatWithoutPauseDropsPttAfterOtherMessages) {
    openWithKeyer();
    control->start();
    control->keyer().setCallText("");
    form->Call->clear();
    control->keyerForm()->F[0]->setText("E");
    control->keyerForm()->F[1]->setText("T");
    QSignalSpy ended(control.get(), &TKeyerControl::messageEnded);
    const struct {
        int fkey;
        const char* pause;
    } cases[] = {{Qt::Key_F2, "0"}, {Qt::Key_F1, ""}, {Qt::Key_F2, ""}};
    control->status()->RepeatCheck->setChecked(true);
    for (const auto& c : cases) {
        control->status()->AutoRepeatPause->setText(c.pause);
        clearSwitches();
        const int before = ended.count();
        key(c.fkey);
        ASSERT_TRUE(ended.count() > before || ended.wait(20000));
        const auto lines = lineSwitches();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), (KeyerTimeline::Event{0, 'p', false})) << c.pause;
        EXPECT_FALSE(control->status()->RepeatTimer->isActive()) << c.pause;
    }
}

// The PTT delay holds for Tune after the start-up's port setup chose a serial port (a
// pseudo-terminal here) and after an Escape on the idle keyer: both leave its abort raised.
TEST_F(KeyerWindowTest, TuneWaitsThePttDelayAfterStartUpOnASerialPort) {
    SocatPty pty;
    if (!pty.error.isEmpty()) GTEST_SKIP() << pty.error.toStdString();
    QtKeyerSerialPort port;
    openWithKeyer("CW", &port);
    // As at start-up: the keyer's thread runs, then the port setup applies.
    control->start();
    PortSettings ports;
    ports.cwPort = PortSettings::Com;
    ports.cwComPort = 0;
    ports.pttDelay = 200;
    control->ApplyPortSetup(ports, {pty.a});
    ASSERT_EQ(control->keyer().portKind(), KeyPortKind::Serial);
    // Alt+T twice: the lines in ms from the first switch.
    const auto tune = [this] {
        KeyerTimeline timeline(keyerClock);
        control->keyer().lineSwitched = [&](char line, bool on) { timeline.record(line, on); };
        key(Qt::Key_T, Qt::AltModifier);
        key(Qt::Key_T, Qt::AltModifier);
        control->keyer().lineSwitched = nullptr;
        QStringList parts;
        for (const auto& e : timeline.events())
            parts << QString("%1%2@%3").arg(e.line).arg(e.on ? 1 : 0).arg(e.ms);
        return parts.join(' ');
    };
    // Key down a PTT delay after PTT; at the end the key goes up before PTT.
    EXPECT_EQ(tune(), "p1@0 k1@200 k0@200 p0@200");

    // A message takes the abort back; an Escape on the idle keyer raises it again.
    QSignalSpy ended(control.get(), &TKeyerControl::messageEnded);
    control->keyerForm()->F[9]->setText("E");
    key(Qt::Key_F10);
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_TRUE(port.isOpen()) << "the message opened the pseudo-terminal";
    key(Qt::Key_Escape);
    EXPECT_EQ(tune(), "p1@0 k1@200 k0@200 p0@200");
    control->keyer().stop();
}

TEST_F(KeyerWindowTest, PortSetupChoosesTheLineDelayAndTone) {
    openWithKeyer();
    IniFile ini(QDir(dir.path()).filePath("Ostrelog.ini"));
    const QStringList ports = {"/dev/ttyS0", "/dev/ttyUSB0"};

    ini.writeInteger("_PortSetup", "CWPort", 2);
    ini.writeInteger("_PortSetup", "CWLPTPort", 1);
    control->ApplyPortSetup(ini, ports);
    EXPECT_EQ(control->keyer().portKind(), KeyPortKind::Parallel);
    EXPECT_EQ(parallelPort.device(), "/dev/parport1");

    ini.writeInteger("_PortSetup", "CWPort", 1);
    ini.writeInteger("_PortSetup", "CWComPort", 1);
    ini.writeInteger("_PortSetup", "PTTDelay", 30);
    ini.writeInteger("_PortSetup", "SpeakerFreq", 650);
    control->ApplyPortSetup(ini, ports);
    EXPECT_EQ(control->keyer().portKind(), KeyPortKind::Serial);
    control->status()->CWMonitor->setChecked(true);
    control->start();
    QSignalSpy ended(control.get(), &TKeyerControl::messageEnded);
    control->keyer().setCallText("");
    form->Call->clear();
    control->keyerForm()->F[9]->setText("E");
    key(Qt::Key_F10);
    ASSERT_TRUE(ended.wait(20000));
    // The serial port named by its place among the system's ports opens with the message.
    EXPECT_EQ(serialPort.portName(), "/dev/ttyUSB0");
    EXPECT_TRUE(serialPort.isOpen());
    using W = FakeKeyerSerialPort::Write;
    EXPECT_EQ(serialPort.writes,
              (std::vector<W>{{'R', true}, {'D', true}, {'D', false}, {'R', false}}));
    EXPECT_EQ(keyerSpeaker.monitor, (std::vector<int>{650, 0}));
    control->keyer().stop();

    // None closes the serial port.
    ini.writeInteger("_PortSetup", "CWPort", 0);
    control->ApplyPortSetup(ini, ports);
    EXPECT_EQ(control->keyer().portKind(), KeyPortKind::None);
    EXPECT_FALSE(serialPort.isOpen());
}

TEST_F(KeyerWindowTest, TheLogWindowOutlivesItsKeyer) {
    openWithKeyer();
    type(form->Call, "S51A");
    control.reset();
    // The keys the keyer added are gone with it; Escape still returns to the call field.
    key(Qt::Key_F1);
    key(Qt::Key_Up);
    key(Qt::Key_Escape, Qt::NoModifier, form->Received_WWL);
    EXPECT_EQ(QApplication::focusWidget(), form->Call);
    EXPECT_EQ(form->Call->text(), "S51A");
}
