/*
 * Checks that WaveHeader and ParseWave agree with each other, that ParseWave steps over extra
 * chunks, keeps only the whole frames of a cut file and refuses malformed or unsupported input,
 * and that WavePeak gives the loudest sample as a percent of full scale.
 */
#include "platform/WaveFile.h"

#include <QtEndian>
#include <gtest/gtest.h>

TEST(WaveFile, HeaderAndParseRoundTrip) {
    const WaveFormat formats[] = {{11025, 1, 8}, {22050, 1, 16}, {44100, 2, 16}, {8000, 2, 8}};
    for (const WaveFormat& f : formats) {
        const QByteArray samples(f.channels * f.bits / 8 * 10, '\x55');
        const QByteArray file = WaveHeader(f, quint32(samples.size())) + samples;
        ASSERT_EQ(WaveHeader(f, 0).size(), 44);
        // Offset 28 of the header holds the byte rate, for example 44100 × 2 × 16 / 8 = 176400 for
        // stereo 16-bit.
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 28),
                  quint32(f.sampleRate * f.channels * f.bits / 8))
            << "bytes per second";
        const std::optional<WaveData> w = ParseWave(file);
        ASSERT_TRUE(w) << f.sampleRate;
        EXPECT_EQ(w->format, f);
        EXPECT_EQ(w->samples, samples);
    }
}

TEST(WaveFile, OddChunksCutFilesAndWhatIsNotAWave) {
    const WaveFormat mono8{11025, 1, 8};
    const QByteArray good = WaveHeader(mono8, 4) + "\x80\x90\x70\x80";
    // A "LIST" chunk of odd size before the data, padded to even.
    QByteArray listed = good.left(36) + QByteArray("LIST\x03\0\0\0abc\0", 12) + good.mid(36);
    // The three-byte LIST chunk and its pad byte must both be stepped over to reach the data
    // chunk.
    const std::optional<WaveData> w = ParseWave(listed);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->samples, QByteArray("\x80\x90\x70\x80"));
    // A recording cut short: its header promises more than there is.
    QByteArray cut = WaveHeader({11025, 1, 16}, 1000) + QByteArray(7, '\1');
    ASSERT_TRUE(ParseWave(cut));
    // The header promises 1000 bytes but only 7 are present; a frame here is 2 bytes, so 6 bytes
    // are kept and the odd one is dropped.
    EXPECT_EQ(ParseWave(cut)->samples.size(), 6) << "whole frames only";

    QByteArray compressed = good;
    // Offset 20 is the format code; 2 in place of PCM's 1 must be refused.
    compressed[20] = 2;
    QByteArray bits24 = good;
    // Offset 34 is the bits per sample.
    bits24[34] = 24;
    const QByteArray broken[] = {"",
                                 "RIFF",
                                 QByteArray("RIFF\0\0\0\0WAVX", 12),
                                 good.left(30),
                                 good.left(36) + "data" /* no size */,
                                 compressed,
                                 bits24,
                                 good.mid(0, 12) + good.mid(36) /* data before fmt */};
    for (const QByteArray& b : broken)
        EXPECT_FALSE(ParseWave(b)) << b.toHex().toStdString();
}

TEST(WaveFile, PeakOfEightAndSixteenBitSamples) {
    const struct {
        int bits;
        QByteArray samples;
        int peak;
    } cases[] = {
        {8, QByteArray(100, '\x80'), 0},        {8, QByteArray("\x80\xc0\x80", 3), 50},
        {8, QByteArray("\x80\x00", 2), 100},    {16, QByteArray("\0\0\0\x40", 4), 50},
        {16, QByteArray("\0\x80\0\0", 4), 100},
    };
    // 8-bit samples centre on 0x80, so 0xC0 gives 50 and 0x00 gives 100; 16-bit samples are signed
    // little-endian, so 0x4000 gives 50 and 0x8000 gives 100.
    for (const auto& c : cases)
        EXPECT_EQ(WavePeak({11025, 1, c.bits}, c.samples.constData(), c.samples.size()), c.peak)
            << c.bits << ' ' << c.samples.toHex().toStdString();
}
