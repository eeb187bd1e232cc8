// The microphone mute on a real ALSA mixer: the PulseAudio control plugin in front of a
// private sound server, whose "Capture" switch mutes the default input.
#include "platform/AlsaMicMixer.h"
#include "common/PrivatePulse.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
QString SourceMute(const PrivatePulse& pulse) {
    QProcess p;
    p.setProcessEnvironment(pulse.environment());
    p.start("pactl", {"get-source-mute", "mic"});
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}
} // namespace

TEST(AlsaMicMixer, CaptureSwitchMutesTheInput) {
    PrivatePulse& pulse = SharedPulse();
    if (!pulse.error.isEmpty()) GTEST_SKIP() << pulse.error.toStdString();
    if (!QFile::exists("/usr/share/alsa/alsa.conf.d/pulse.conf"))
        GTEST_SKIP() << "ALSA's PulseAudio plugin is not installed (scripts/install-deps)";
    qputenv("PULSE_SERVER", pulse.address.toLocal8Bit());

    AlsaMicMixer mixer;
    ASSERT_TRUE(mixer.openDevice("pulse"));
    ASSERT_TRUE(mixer.hasMute());
    for (bool on : {true, false, true}) {
        EXPECT_TRUE(mixer.setMute(on));
        EXPECT_EQ(SourceMute(pulse), on ? "Mute: yes" : "Mute: no") << on;
    }

    // A card that is not there: no mixer, no mute, nothing changes.
    EXPECT_FALSE(mixer.open(mixer.cards().size() + 3));
    EXPECT_FALSE(mixer.hasMute());
    EXPECT_FALSE(mixer.setMute(false));
    EXPECT_EQ(SourceMute(pulse), "Mute: yes");
}
