#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The RIFF wave files of the voice messages: PCM, 8 or 16 bits, any rate, mono or stereo.
struct WaveFormat {
    int sampleRate = 11025;
    int channels = 1;
    int bits = 8;
    bool operator==(const WaveFormat&) const = default;
};

struct WaveData {
    WaveFormat format;
    QByteArray samples;
};

// The format and the sample bytes; nothing when the bytes are not a PCM wave file we play.
std::optional<WaveData> ParseWave(const QByteArray& bytes);
// A 44-byte header for `dataBytes` bytes of samples in `format`.
QByteArray WaveHeader(const WaveFormat& format, quint32 dataBytes);
// Peak of a run of samples, 0..100.
int WavePeak(const WaveFormat& format, const char* data, qint64 bytes);
