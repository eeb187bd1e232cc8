// Tones reach a real sound server: a private PulseAudio with a null sink, recorded from the
// sink's monitor.
#include "platform/gui/SoundSpeaker.h"
#include "common/PrivatePulse.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

TEST(SoundSpeaker, PlaysSineTonesWithSoftEdgesOnTheSoundServer) {
    PrivatePulse& pulse = SharedPulse();
    if (!pulse.error.isEmpty()) GTEST_SKIP() << pulse.error.toStdString();
    qputenv("PULSE_SERVER", pulse.address.toLocal8Bit());

    // The speaker streams silence from the start, so the recording runs before the tone.
    SoundSpeaker speaker;
    ASSERT_TRUE(speaker.hasDevice()) << "the null sink is the default device";
    QProcess recorder;
    recorder.setProcessEnvironment(pulse.environment());
    QSignalSpy more(&recorder, &QProcess::readyReadStandardOutput);
    recorder.start("parec", {"-d", "tones.monitor", "--raw", "--format=s16le", "--rate=48000",
                             "--channels=1", "--latency-msec=20"});
    ASSERT_TRUE(recorder.waitForStarted(5000));
    ASSERT_TRUE(more.wait(10000)) << "nothing recorded";
    QByteArray raw = recorder.readAllStandardOutput();
    ASSERT_EQ(raw.count('\0'), raw.size()) << "silence before the tone";
    speaker.tone(1000, 300);

    // Record until the tone has come and gone.
    const auto samples = [&] {
        return std::vector<int16_t>(reinterpret_cast<const int16_t*>(raw.constData()),
                                    reinterpret_cast<const int16_t*>(raw.constData()) +
                                        raw.size() / 2);
    };
    int start = -1, end = -1;
    for (int round = 0; round < 400 && end < 0; ++round) {
        if (!recorder.bytesAvailable()) more.wait(1000);
        raw += recorder.readAllStandardOutput();
        const std::vector<int16_t> v = samples();
        start = end = -1;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] != 0) {
                if (start < 0) start = int(i);
                end = int(i);
            }
        // Done once 100 ms of silence follow the tone.
        if (end >= 0 && int(v.size()) - end < 4800) end = -1;
    }
    recorder.kill();
    recorder.waitForFinished(5000);
    ASSERT_GE(start, 0) << "no tone reached the sink";
    ASSERT_GE(end, 0) << "the tone never ended";

    // A busy machine may starve the stream for a moment: the server then plays silence in the
    // middle of the tone. Only the samples of the tone itself are measured.
    const std::vector<int16_t> v = samples();
    int sounding = 0, crossings = 0, peak = 0, zeros = 0;
    for (int i = start; i <= end; ++i) {
        zeros = v[i] == 0 ? zeros + 1 : 0;
        if (zeros <= 2) ++sounding; // a sine passes through 0 now and then, a gap stays there
        if (i > start) crossings += (v[i - 1] < 0) != (v[i] < 0);
        peak = std::max(peak, std::abs(int(v[i])));
    }
    const double seconds = sounding / 48000.0;
    EXPECT_NEAR(seconds, 0.300, 0.015);
    EXPECT_NEAR(crossings / 2.0 / seconds, 1000, 10);
    EXPECT_GT(peak, 8000);
    // Soft edges: the first and last millisecond stay well under the peak.
    for (int i = 0; i < 24; ++i) {
        EXPECT_LT(std::abs(int(v[start + i])), peak / 4) << i;
        EXPECT_LT(std::abs(int(v[end - i])), peak / 4) << i;
    }
}
