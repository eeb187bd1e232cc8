// The sound libraries (Qt Multimedia with the PulseAudio client, ALSA) are loaded only at the
// first sound. A program of its own, so that its memory maps show this test's loads alone;
// ctest runs each test in a fresh process.
#include "app/gui/OstrelogUnit.h"
#include "common/HomeFixture.h"
#include "common/PrivatePulse.h"
#include "common/TestSupport.h"
#include "keyer/gui/SSBKeyerUnit.h"
#include "log/ContestFile.h"
#include "log/gui/LogUnit.h"
#include "platform/AlsaMicMixer.h"
#include "platform/IniFile.h"
#include "platform/WaveFile.h"
#include "platform/gui/QtAudioDevice.h"
#include "platform/gui/SoundSpeaker.h"
#include "startup/StartupSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {
const char* const SoundLibraries[] = {"ostrelog-audio", "libQt6Multimedia", "libpulse",
                                      "libasound"};

// A short tone, 16 bits mono.
QByteArray ToneWave() {
    const WaveFormat format{22050, 1, 16};
    const QByteArray samples(format.sampleRate / 10 * 2, '\x10');
    return WaveHeader(format, quint32(samples.size())) + samples;
}

struct SoundOnDemand : HomeFixture {
    SoundSpeaker speaker;
    bool pulse = false;

    void SetUp() override {
        HomeFixture::SetUp();
        if (mapped("ostrelog-audio")) GTEST_SKIP() << "an earlier test of this run loaded sound";
        PrivatePulse& server = SharedPulse();
        pulse = server.error.isEmpty();
        if (pulse) qputenv("PULSE_SERVER", server.address.toLocal8Bit());
        Platform::setSpeaker(&speaker);
        // The card the settings name, as the voice keyer reads it when the window starts.
        IniFile(iniPath()).writeInteger("SSB", "SoundDevice", 0);
    }
    void TearDown() override {
        Platform::setSpeaker(nullptr);
        HomeFixture::TearDown();
    }
    static void expectNoSound() {
        for (const char* library : SoundLibraries)
            EXPECT_FALSE(mapped(library)) << library;
    }
};
} // namespace

TEST_F(SoundOnDemand, WindowStartsWithoutSoundAndTheFirstToneBringsItIn) {
    {
        T_Ostrelog w;
        w.firstShow();
        QCoreApplication::processEvents();
        expectNoSound();
        // A pause alone plays nothing.
        speaker.pause(10);
        expectNoSound();

        // A dupe's beep, on the window's thread: the module at once.
        speaker.tone(1000, 20);
        EXPECT_TRUE(mapped("ostrelog-audio"));
        EXPECT_TRUE(mapped("libQt6Multimedia"));
        EXPECT_TRUE(mapped("libasound"));
        EXPECT_TRUE(!pulse || speaker.hasDevice()) << "the null sink is the default device";
    }
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

TEST_F(SoundOnDemand, TheKeyerMonitorOpensTheSoundOnTheSpeakersThread) {
    std::thread keyer([&] { speaker.toneOn(700); });
    keyer.join();
    // Asked from the keyer's thread, opened on the speaker's when it next runs its events.
    expectNoSound();
    EXPECT_TRUE(QTest::qWaitFor([] { return mapped("ostrelog-audio"); }, 5000));
    speaker.toneOff();
    EXPECT_TRUE(!pulse || speaker.hasDevice());
}

TEST_F(SoundOnDemand, TheVoiceKeyersFirstMessageBringsItIn) {
    const QString message = home.filePath("message1.wav");
    writeAll(message, ToneWave());
    ReopenedContest(home.path());
    T_Ostrelog w;
    w.firstShow();
    w.show();
    ASSERT_TRUE(w.contest().isOpen());
    expectNoSound();
    w.voiceKeyer()->PlayVoice(message);
    EXPECT_TRUE(mapped("ostrelog-audio"));
    EXPECT_TRUE(mapped("libQt6Multimedia"));
    if (pulse) {
        EXPECT_TRUE(mapped("libpulse"));
        EXPECT_EQ(w.logForm()->statusText(), "");
    }
    w.voiceKeyer()->StopVoice();
}

// A module that cannot be loaded is no sound device: silence, the voice keyer's usual word,
// no mixer. The test runs again as a copy of this program with a broken module beside it,
// where the module is looked for first.
TEST(SoundWithoutModule, IsSilentAndTheVoiceKeyerSaysSo) {
    if (!qEnvironmentVariableIsSet("OSTRELOG_TEST_BROKEN_AUDIO")) {
        QTemporaryDir dir(QCoreApplication::applicationDirPath() + "/broken-audio-XXXXXX");
        ASSERT_TRUE(dir.isValid());
        const QString copy = dir.filePath("test_startup");
        const QString self = QCoreApplication::applicationFilePath();
        if (::link(QFile::encodeName(self).constData(), QFile::encodeName(copy).constData()) != 0) {
            ASSERT_TRUE(QFile::copy(self, copy));
        }
        writeAll(dir.filePath("ostrelog-audio.so"), "not a library\n");
        qputenv("OSTRELOG_TEST_BROKEN_AUDIO", "1");
        const ToolResult run =
            runProgram(copy, {"--gtest_filter=SoundWithoutModule.IsSilentAndTheVoiceKeyerSaysSo"});
        qunsetenv("OSTRELOG_TEST_BROKEN_AUDIO");
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.contains("[  PASSED  ] 1 test")) << run.out.toStdString();
        return;
    }
    SoundSpeaker speaker;
    speaker.tone(1000, 20);
    EXPECT_FALSE(speaker.hasDevice());
    EXPECT_FALSE(mapped("libQt6Multimedia"));

    AlsaMicMixer mixer;
    EXPECT_TRUE(mixer.cards().isEmpty());
    EXPECT_FALSE(mixer.open(0));
    EXPECT_FALSE(mixer.hasMute());
    EXPECT_FALSE(mixer.setMute(true));

    QtAudioDevice sound;
    EXPECT_FALSE(sound.available());
    EXPECT_EQ(sound.play("m.wav"), "Cannot read the voice message m.wav");
    EXPECT_EQ(sound.record("m.wav"), "No sound device to record m.wav");
    sound.stop();

    struct Window : HomeFixture {
        void TestBody() override {}
    } home;
    home.SetUp();
    const QString message = home.home.filePath("message1.wav");
    writeAll(message, ToneWave());
    ReopenedContest(home.home.path());
    {
        T_Ostrelog w;
        w.firstShow();
        w.show();
        ASSERT_TRUE(w.contest().isOpen());
        w.voiceKeyer()->PlayVoice(message);
        EXPECT_EQ(w.logForm()->statusText(),
                  "No sound device: voice messages cannot be played or recorded");
    }
    home.TearDown();
}
