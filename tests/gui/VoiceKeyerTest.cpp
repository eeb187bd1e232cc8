// The voice keyer as the operator drives it from the log window: recorded messages played
// with PTT and the microphone muted, recordings, Escape, the auto-repeat, and the keyer
// status window's panels and switches. The sound card and its mixer are test doubles that
// keep one journal with the PTT line.
#include "LogFormFixture.h"
#include "common/PrivatePulse.h"
#include "common/TestSupport.h"
#include "keyer/gui/KeyerControl.h"
#include "keyer/gui/KeyerStatusUnit.h"
#include "keyer/gui/KeyerUnit.h"
#include "keyer/gui/SSBKeyerUnit.h"
#include "platform/AudioDevice.h"
#include "platform/IniFile.h"
#include "platform/MicMixer.h"
#include "platform/ParallelPort.h"
#include "platform/WaveFile.h"
#include "platform/gui/QtAudioDevice.h"
#include "settings/Options.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <cmath>

// Each test builds the log window through LogFormTest, then a keyer control over fake serial and
// parallel ports, then a voice keyer over the fake sound card and mixer. The card, the mixer and
// the PTT callback all append to journal, so one list shows the order of play, record, stop, mute
// and PTT steps.
struct VoiceKeyerTest : LogFormTest {
    // The keyer's time runs on this manual clock, so a test reads the PTT delay as a tick count
    // instead of waiting for it.
    ManualClock keyerClock{QDateTime(QDate(2026, 5, 2), QTime(14, 0), Qt::UTC)};
    RecordingSpeaker keyerSpeaker;
    FakeKeyerSerialPort serialPort;
    FakeParallelPort parallelPort;
    FakeAudioDevice audio;
    RecordingMicMixer mixer;
    QStringList journal;
    std::unique_ptr<TKeyerControl> control;
    std::unique_ptr<TSSBKeyer> voice;
    QString cq;

    // The voice keyer is built from *control, so it is destroyed first, then the control, and only
    // then does the base fixture tear down the log window.
    void TearDown() override {
        voice.reset();
        control.reset();
        LogFormTest::TearDown();
    }
    // The order matters: the control needs the open log window and the voice keyer needs the
    // control. The 150-tick PTT delay set here is what the F1 test measures.
    void openWithVoice(const QString& mode = "SSB") {
        open();
        control = std::make_unique<TKeyerControl>(*form, keyerClock, keyerSpeaker, serialPort,
                                                  parallelPort, form.get());
        control->keyer().setPttDelay(150);
        voice = std::make_unique<TSSBKeyer>(*control, audio, mixer);
        // Both doubles write into the fixture's journal only from here on, after the voice keyer
        // exists.
        audio.journal = mixer.journal = &journal;
        // Only the PTT line 'p' is journaled, so switching any other keyer line never shows up in
        // the expected lists.
        control->keyer().lineSwitched = [this](char line, bool on) {
            if (line == 'p') journal << (on ? "ptt on" : "ptt off");
        };
        // The F1 message, recorded earlier.
        cq = QDir(dir.path()).filePath("message1.wav");
        // Four bytes are enough for the fake card to play it; a later test removes the file to
        // show that a missing message plays nothing.
        writeAll(cq, "RIFF");
        setMode(mode);
        form->focusCall();
    }
    // ASSERT inside a void helper leaves only the helper; the calling test goes on after a failed
    // mode change.
    void setMode(const QString& mode) {
        form->ModeCombo->setCurrentIndex(form->ModeCombo->findText(mode));
        ASSERT_EQ(form->Mode->text(), mode);
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(form->Call, Qt::Key(k), m);
    }
    T_KeyerStatus* status() const { return control->status(); }
    // The pause is typed into the box as text, so an empty box can be tested apart from "0".
    void setRepeat(bool on, const QString& pause) {
        status()->RepeatCheck->setChecked(on);
        status()->AutoRepeatPause->setText(pause);
    }
    // Hands back everything journaled since the last call and leaves the journal empty, so each
    // check sees the steps of one action only.
    QStringList take() { return std::exchange(journal, {}); }
};

// The same F1 press runs with auto-mute on and off. The message starts before mute and PTT, and at
// its end PTT drops before the microphone is unmuted, so the mute covers the whole time PTT is up.
TEST_F(VoiceKeyerTest, F1PlaysBetweenMuteAndPttAndRestoresBoth) {
    const struct {
        bool autoMute;
        QStringList started, ended;
    } cases[] = {
        {true, {"play CQ", "mute", "ptt on"}, {"ptt off", "unmute"}},
        {false, {"play CQ", "ptt on"}, {"ptt off"}},
    };
    openWithVoice("SSB");
    for (const auto& c : cases) {
        voice->AutoMute = c.autoMute;
        // The clock must move by exactly the 150-tick PTT delay set in openWithVoice, so no other
        // step advanced it.
        const qint64 before = keyerClock.ticks();
        key(Qt::Key_F1);
        // replaceInStrings turns the full message path into "CQ", which keeps the temporary
        // folder's path out of the expected lists.
        EXPECT_EQ(take().replaceInStrings(cq, "CQ"), c.started) << c.autoMute;
        // PTT waits its delay with the message already playing.
        EXPECT_EQ(keyerClock.ticks() - before, 150);
        EXPECT_EQ(mixer.muted, c.autoMute);
        EXPECT_TRUE(status()->MMMixerCheckBox1->isChecked() == c.autoMute);
        // Reports the end of the file as the player would, which makes the keyer finish the
        // message.
        audio.endOfFile();
        EXPECT_EQ(take(), c.ended) << c.autoMute;
        EXPECT_FALSE(mixer.muted);
        EXPECT_FALSE(status()->RepeatTimer->isActive());
        EXPECT_FALSE(voice->stoppedByUser());
    }
}

// PTT and muting stay on between rounds only without a pause and only after F1, the message
// that comes round again; an empty pause box repeats nothing.
TEST_F(VoiceKeyerTest, AutoRepeatKeepsPttAndMuteOnlyWithoutPause) {
    // With F1, repeat on and pause "0", a 1 ms timer is armed and nothing ends, so PTT and mute
    // stay on. Pause "2500" arms a 2500 ms timer but drops both. Repeat off, F2, or an empty pause
    // box arm no timer at all.
    const struct {
        int fkey;
        bool repeat;
        const char* pause;
        bool timer;
        int interval;
        QStringList ended;
    } cases[] = {
        {Qt::Key_F1, true, "0", true, 1, {}},
        {Qt::Key_F1, true, "2500", true, 2500, {"ptt off", "unmute"}},
        {Qt::Key_F1, false, "0", false, 0, {"ptt off", "unmute"}},
        {Qt::Key_F2, true, "0", false, 0, {"ptt off", "unmute"}},
        {Qt::Key_F1, true, "", false, 0, {"ptt off", "unmute"}},
    };
    openWithVoice("SSB");
    // F2's message, recorded earlier too.
    writeAll(QDir(dir.path()).filePath("message2.wav"), "RIFF");
    for (const auto& c : cases) {
        setRepeat(c.repeat, c.pause);
        key(c.fkey);
        // Drops the start of the round; only what happens at the end of the file is checked.
        take();
        audio.endOfFile();
        EXPECT_EQ(take(), c.ended) << c.fkey << ' ' << c.pause;
        EXPECT_EQ(status()->RepeatTimer->isActive(), c.timer) << c.fkey << ' ' << c.pause;
        // The mixer stays muted in exactly the one case whose end journals nothing.
        EXPECT_EQ(mixer.muted, c.ended.isEmpty());
        if (!c.timer) continue;
        EXPECT_EQ(status()->RepeatTimer->interval(), c.interval);
        // The timer fires: F1 plays again, muted, with PTT raised once more.
        control->repeatFired();
        EXPECT_EQ(take().replaceInStrings(cq, "CQ"), QStringList({"play CQ", "mute", "ptt on"}));
        EXPECT_FALSE(status()->RepeatTimer->isActive());
        // Escape ends the repeated message, so the next case starts with nothing playing.
        key(Qt::Key_Escape);
        take();
    }
}

TEST_F(VoiceKeyerTest, EscapeMidMessageStopsEverything) {
    openWithVoice("SSB");
    setRepeat(true, "0");
    key(Qt::Key_F1);
    take();
    key(Qt::Key_Escape);
    const QStringList after = take();
    // The player's stop comes first and starts no repeat.
    ASSERT_GE(after.size(), 3);
    // The player stops before PTT drops and the microphone is unmuted. Because the last entry must
    // also be "ptt off", the list holds at least four entries: a second "ptt off" follows the
    // unmute.
    EXPECT_EQ(after.mid(0, 3), QStringList({"stop", "ptt off", "unmute"}));
    EXPECT_FALSE(after.contains("ptt on"));
    EXPECT_EQ(after.last(), "ptt off");
    EXPECT_FALSE(audio.playing);
    EXPECT_FALSE(mixer.muted);
    EXPECT_FALSE(status()->RepeatTimer->isActive());
    EXPECT_TRUE(voice->stoppedByUser());
    // The next message clears the flag.
    key(Qt::Key_F1);
    EXPECT_FALSE(voice->stoppedByUser());
}

// Recording in FM: the microphone, muted beforehand, is unmuted both before and after the record
// call. Then PTT is raised and the status line names the file.
TEST_F(VoiceKeyerTest, ShiftF3InFmRecordsWithPttUntilEscape) {
    openWithVoice("FM");
    // Muting first lets the journal show the unmutes; take() clears whatever this call itself
    // journals.
    mixer.setMute(true);
    take();
    key(Qt::Key_F3, Qt::ShiftModifier);
    // Shift+F3 records to message3.wav in the same test folder that F1 plays message1.wav from.
    const QString file = QDir(dir.path()).filePath("message3.wav");
    EXPECT_EQ(take(), QStringList({"unmute", "record " + file, "unmute", "ptt on"}));
    EXPECT_TRUE(audio.recording);
    EXPECT_EQ(form->statusText(), "Recording " + file);
    key(Qt::Key_Escape);
    const QStringList after = take();
    ASSERT_GE(after.size(), 2);
    // Escape stops the recorder first, and only then drops PTT.
    EXPECT_EQ(after.mid(0, 2), QStringList({"stop", "ptt off"}));
    EXPECT_FALSE(after.contains("ptt on"));
    EXPECT_FALSE(audio.recording);
    // The next Shift+F key records afresh.
    key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_TRUE(audio.recording);
}

// Three ways a message can fail. A missing file is silent, and an unreadable one puts its path in
// the status line. Without a sound device the status line says so only the first time. None of the
// three raises PTT.
TEST_F(VoiceKeyerTest, MessagesThatCannotPlayLeavePttOff) {
    openWithVoice("SSB");
    // A missing file plays nothing and says nothing.
    QFile::remove(cq);
    key(Qt::Key_F1);
    EXPECT_TRUE(take().isEmpty());

    // One that cannot be read says so.
    writeAll(cq, "RIFF");
    audio.readable = false;
    key(Qt::Key_F1);
    EXPECT_EQ(form->statusText(), "cannot read " + cq);
    EXPECT_FALSE(take().contains("ptt on"));

    // No sound device: said once, and CW goes on.
    audio.hasDevice = false;
    // The status line is cleared before each press, so the second press can show that it writes
    // nothing.
    form->showStatus(QString());
    key(Qt::Key_F1);
    const QString none = "No sound device: voice messages cannot be played or recorded";
    EXPECT_EQ(form->statusText(), none);
    form->showStatus(QString());
    key(Qt::Key_F1);
    EXPECT_EQ(form->statusText(), "");
    // Without a device, Shift+F2 still reports recording in the status line, yet raises no PTT.
    key(Qt::Key_Escape);
    key(Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(form->statusText(), "Recording " + QDir(dir.path()).filePath("message2.wav"));
    EXPECT_FALSE(take().contains("ptt on"));
    key(Qt::Key_Escape);
    // In CW the same F1 goes to the CW keyer, which queues its text even though the sound device
    // is missing.
    setMode("CW");
    key(Qt::Key_F1);
    EXPECT_FALSE(control->keyer().pendingText().isEmpty());
}

TEST_F(VoiceKeyerTest, MeterMuteBoxAndSettings) {
    openWithVoice("SSB");
    // The card's level callback drives the status window's meter directly: 57 in, 57 shown.
    audio.levelChanged(57);
    EXPECT_EQ(status()->MMLevel1->value(), 57);
    // The operator mutes and unmutes the microphone by hand.
    status()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(status()));
    QCheckBox* mute = status()->MMMixerCheckBox1;
    ASSERT_TRUE(mute->isVisible());
    QTest::mouseClick(mute, Qt::LeftButton, {}, QPoint(5, mute->height() / 2));
    EXPECT_TRUE(mixer.muted);
    QTest::mouseClick(mute, Qt::LeftButton, {}, QPoint(5, mute->height() / 2));
    EXPECT_FALSE(mixer.muted);

    // A card without a microphone switch: muting changes nothing.
    mixer.offersMute = false;
    voice->SetMicMute(true);
    EXPECT_FALSE(status()->MMMixerCheckBox1->isChecked());

    // Settings go from the ini file through Options into the voice keyer. AutoMute false turns
    // auto-muting off, and SoundDevice 2 reaches the mixer as the value it records in opened.
    IniFile ini(dir.filePath("Ostrelog.ini"));
    ini.writeBool("SSB", "AutoMute", false);
    ini.writeInteger("SSB", "SoundDevice", 2);
    Options options;
    options.Load(ini);
    voice->applyOptions(options);
    EXPECT_FALSE(voice->AutoMute);
    EXPECT_EQ(mixer.opened, 2);
}

// SSB, FM, AM and S/C show the voice panel and hide the CW one; CW and C/S do the reverse. The
// repeat panel shows in every mode. isVisibleTo is used because the window itself is never shown
// here.
TEST_F(VoiceKeyerTest, StatusWindowPanelsFollowTheMode) {
    openWithVoice("CW");
    const struct {
        const char* mode;
        bool voicePanel;
    } cases[] = {{"SSB", true},  {"CW", false}, {"FM", true},
                 {"C/S", false}, {"AM", true},  {"S/C", true}};
    for (const auto& c : cases) {
        setMode(c.mode);
        EXPECT_EQ(status()->PanelSSBKeyer->isVisibleTo(status()), c.voicePanel) << c.mode;
        EXPECT_EQ(status()->PanelCWKeyer->isVisibleTo(status()), !c.voicePanel) << c.mode;
        EXPECT_TRUE(status()->PanelRepeat->isVisibleTo(status()));
    }
}

// Alt+Y flips one monitor setting that all modes share. Starting from off, each press alternates
// it whatever mode is selected, and both boxes and the keyer follow it.
TEST_F(VoiceKeyerTest, MonitorBoxesMirrorAndAltKeysToggle) {
    openWithVoice("CW");
    const struct {
        const char* mode;
        bool on;
    } cases[] = {{"SSB", true}, {"CW", false}, {"FM", true}, {"S/C", false}, {"C/S", true}};
    for (const auto& c : cases) {
        setMode(c.mode);
        key(Qt::Key_Y, Qt::AltModifier);
        EXPECT_EQ(status()->CWMonitor->isChecked(), c.on) << c.mode;
        EXPECT_EQ(status()->SSBMonitor->isChecked(), c.on) << c.mode;
        EXPECT_EQ(control->keyer().monitor(), c.on) << c.mode;
    }
    // Alt+R toggles the repeat box the same way: on, then off.
    key(Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(status()->RepeatCheck->isChecked());
    key(Qt::Key_R, Qt::AltModifier);
    EXPECT_FALSE(status()->RepeatCheck->isChecked());
}

// The spin box accepts every speed used here, 5 to 70, and the keyer follows it. The slider moves
// only within 10 to 60, so 5 and 9 leave it at 10, and 61 and 70 put it at 60. Moving the slider
// sets the box and the keyer to its value.
TEST_F(VoiceKeyerTest, SpeedBoxAndSliderClampEachOther) {
    openWithVoice("CW");
    QSpinBox* speed = status()->Hitrost;
    QSlider* slider = status()->HitrostSlider;
    const struct {
        int spin; // -1: move the slider instead
        int sliderTo;
        int speed, sliderAt;
    } cases[] = {
        {5, 0, 5, 10},    {9, 0, 9, 10},   {35, 0, 35, 35},  {70, 0, 70, 60},
        {-1, 45, 45, 45}, {61, 0, 61, 60}, {-1, 10, 10, 10},
    };
    for (const auto& c : cases) {
        if (c.spin >= 0)
            speed->setValue(c.spin);
        else
            slider->setValue(c.sliderTo);
        EXPECT_EQ(speed->value(), c.speed) << c.spin << ' ' << c.sliderTo;
        EXPECT_EQ(slider->value(), c.sliderAt) << c.spin << ' ' << c.sliderTo;
        EXPECT_EQ(control->keyer().speed(), c.speed);
    }
    // Typed into the box.
    speed->selectAll();
    // Typed digits reach the keyer as well: 66 sets speed 66, and the slider stops at its top, 60.
    QTest::keyClicks(speed, "66");
    EXPECT_EQ(control->keyer().speed(), 66);
    EXPECT_EQ(slider->value(), 60);
}

namespace {
// A 1000 Hz tone, 16 bits mono at 22050 samples per second.
QByteArray ToneWave(int ms) {
    const WaveFormat format{22050, 1, 16};
    QByteArray samples;
    // 22050 samples a second, so the 600 ms used below gives 13230 samples, or 26460 bytes behind
    // the header.
    const int n = format.sampleRate * ms / 1000;
    for (int i = 0; i < n; ++i) {
        // Sample i of a 1000 Hz sine with peak 20000, about 61% of the 16-bit range, appended as
        // its two bytes in the machine's byte order.
        const auto v = qint16(20000 * std::sin(2 * M_PI * 1000 * i / format.sampleRate));
        samples.append(reinterpret_cast<const char*>(&v), 2);
    }
    return WaveHeader(format, quint32(samples.size())) + samples;
}
} // namespace

// The real sound path: a private sound server whose null sink's monitor is the default
// input, so that what the player plays comes back to the recorder.
TEST_F(VoiceKeyerTest, PlaysAToneAndRecordsItBackOnTheSoundServer) {
    PrivatePulse& pulse = SharedPulse();
    // The sound server is shared between tests; if it could not start, the test is skipped with
    // its reason.
    if (!pulse.error.isEmpty()) GTEST_SKIP() << pulse.error.toStdString();
    // Set before the real device below is made, so that device connects to the private server.
    qputenv("PULSE_SERVER", pulse.address.toLocal8Bit());
    openWithVoice("SSB");
    // The fixture's voice keyer runs on the fake card, so it is destroyed and rebuilt on the real
    // device. That device writes nothing to the journal, so only mixer and PTT entries appear
    // below.
    voice.reset();
    QtAudioDevice sound;
    voice = std::make_unique<TSSBKeyer>(*control, sound, mixer);
    // No PTT delay, so playing starts at once while recording already runs.
    control->keyer().setPttDelay(0);
    ASSERT_TRUE(sound.available());

    const QString tone = dir.filePath("tone.wav");
    writeAll(tone, ToneWave(600));
    const QString recorded = dir.filePath("recorded.wav");
    // 5000 bytes of 'x' are not a wave file, so if ParseWave succeeds later, the recorder must
    // have replaced them.
    writeAll(recorded, QByteArray(5000, 'x')); // overwritten
    int peakSeen = 0;
    sound.levelChanged = [&](int level) { peakSeen = std::max(peakSeen, level); };

    // Recording starts before playing, so the recorder captures the whole tone.
    voice->RecordVoice(recorded);
    EXPECT_EQ(take(), QStringList({"unmute", "unmute", "ptt on"}));
    voice->PlayVoice(tone);
    ASSERT_EQ(form->statusText(), "");
    // The player's end drops PTT; up to 20 seconds are allowed for the 600 ms tone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return journal.contains("ptt off"); }, 20000))
        << "the player never reported its end";
    // Stopping ends the recording; only then is the file read.
    voice->StopVoice();

    QFile file(recorded);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<WaveData> wave = ParseWave(file.readAll());
    ASSERT_TRUE(wave) << "not a wave file";
    // The recorder writes 11025 samples a second, mono, in 8-bit unsigned samples, so silence sits
    // at 128.
    EXPECT_EQ(wave->format, (WaveFormat{11025, 1, 8}));
    // The tone came back: loud, and about 1000 Hz where it sounds.
    const QByteArray& s = wave->samples;
    // More than a quarter of a second: 11025 / 4 = 2756 samples.
    ASSERT_GT(s.size(), 11025 / 4);
    qsizetype start = -1, end = -1;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (std::abs(quint8(s[i]) - 128) > 30) {
            if (start < 0) start = i;
            end = i;
        }
    ASSERT_GE(start, 0) << "the recording is silence";
    // The loud part must last over 1102 samples, a tenth of a second.
    ASSERT_GT(end - start, 11025 / 10) << "the tone came back too short";
    EXPECT_GT(WavePeak(wave->format, s.constData(), s.size()), 25);
    EXPECT_GT(peakSeen, 10) << "the level meter never moved";
    // Two sign changes a period, counted away from the middle line.
    int crossings = 0, sign = 0;
    for (qsizetype i = start; i <= end; ++i) {
        const int v = quint8(s[i]) - 128;
        if (std::abs(v) < 10) continue;
        if (sign && (v < 0) != (sign < 0)) ++crossings;
        sign = v;
    }
    const double seconds = double(end - start) / 11025;
    EXPECT_NEAR(crossings / 2.0 / seconds, 1000, 150);
}
