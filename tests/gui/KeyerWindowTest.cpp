// The keyer as the operator drives it from the log window: function keys with their macros,
// message editing, CW from the keyboard, Escape, speed, PTT, tune and the auto-repeat.
#include "LogFormFixture.h"
#include "common/TestSupport.h"
#include "keyer/Morse.h"
#include "keyer/gui/KeyerControl.h"
#include "keyer/gui/KeyerStatusUnit.h"
#include "keyer/gui/KeyerUnit.h"
#include "keyer/gui/MessagesUnit.h"
#include "platform/IniFile.h"
#include "platform/ParallelPort.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

namespace {
struct RecordingVoice : TVoiceKeyerHook {
    QStringList played, recorded;
    int stops = 0;
    void PlayVoice(const QString& f) override { played << f; }
    void RecordVoice(const QString& f) override { recorded << f; }
    void StopVoiceByUser() override { ++stops; }
};
} // namespace

struct KeyerWindowTest : LogFormTest {
    // The keyer's own clock: its thread moves it on with every wait.
    ManualClock keyerClock{QDateTime(QDate(2026, 5, 2), QTime(14, 0), Qt::UTC)};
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

    void openWithKeyer(const QString& mode = "CW") {
        open();
        control = std::make_unique<TKeyerControl>(*form, keyerClock, keyerSpeaker, serialPort,
                                                  parallelPort, form.get());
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
    QString pending() const { return control->keyer().pendingText(); }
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
    key(Qt::Key_CapsLock);
    key(Qt::Key_CapsLock);
    key(Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(control->keyer().tune());
    using E = KeyerTimeline::Event;
    EXPECT_EQ(lineSwitches(),
              (std::vector<E>{{0, 'p', true}, {0, 'p', false}, {0, 'p', true}, {0, 'k', true}}));
    // Escape: the queued text goes, tune ends, the repeat stops, PTT drops.
    key(Qt::Key_F1);
    control->status()->RepeatTimer->start(3000);
    {
        std::lock_guard lock(switchesMutex);
        switches.clear();
    }
    key(Qt::Key_Escape);
    EXPECT_EQ(pending(), "");
    EXPECT_FALSE(control->keyer().tune());
    EXPECT_FALSE(control->status()->RepeatTimer->isActive());
    EXPECT_EQ(lineSwitches(), (std::vector<E>{{0, 'p', false}, {0, 'k', false}, {0, 'p', false}}));
    EXPECT_EQ(QApplication::focusWidget(), form->Call);

    // A letter typed into the call stops the repeat.
    control->status()->RepeatTimer->start(3000);
    QTest::keyClicks(form->Call, "S");
    EXPECT_FALSE(control->status()->RepeatTimer->isActive());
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
