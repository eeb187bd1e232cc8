/*
 * Reads and writes the RIFF wave layout with little-endian helpers. ParseWave walks the chunks
 * after the 12-byte RIFF/WAVE prefix, takes the PCM format from "fmt " and returns the bytes of
 * the first data chunk. WaveHeader writes the 44-byte header that such a file starts with, and
 * WavePeak measures a run of samples on a 0..100 scale.
 */
#include "WaveFile.h"

#include <QtEndian>
#include <cstdlib>

namespace {
quint32 U32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 U16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
void Put32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void Put16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
} // namespace

std::optional<WaveData> ParseWave(const QByteArray& bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return {};
    std::optional<WaveFormat> format;
    qsizetype at = 12;
    // Stops once fewer than 8 bytes are left for a chunk header; without a data chunk the result
    // is nothing.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = U32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            // The format body needs 16 bytes: the format tag at 0, channels at 2, rate at 4 and
            // bits at 14.
            if (size < 16 || body + 16 > bytes.size()) return {};
            if (U16(bytes, body) != 1) return {}; // PCM only
            WaveFormat f;
            f.channels = U16(bytes, body + 2);
            f.sampleRate = int(U32(bytes, body + 4));
            f.bits = U16(bytes, body + 14);
            if ((f.bits != 8 && f.bits != 16) || f.channels < 1 || f.channels > 2 ||
                f.sampleRate <= 0)
                return {};
            format = f;
        } else if (id == "data") {
            // A data chunk that comes before any format is refused.
            if (!format) return {};
            // A recording cut short keeps a size larger than the file: play what is there.
            const qsizetype length = std::min<qsizetype>(size, bytes.size() - body);
            // Cut to whole frames: stereo 16-bit has 4-byte frames, so 1003 bytes become 1000.
            const int frame = format->channels * format->bits / 8;
            return WaveData{*format, bytes.mid(body, length - length % frame)};
        }
        // Chunks of odd size carry a pad byte: with a size of 7, the next chunk starts 8 bytes
        // after the body.
        at = body + size + (size & 1);
    }
    return {};
}

QByteArray WaveHeader(const WaveFormat& f, quint32 dataBytes) {
    const int blockAlign = f.channels * f.bits / 8;
    QByteArray h("RIFF");
    // Everything after these first 8 bytes: "WAVE" (4), the fmt chunk (24) and the data chunk
    // header (8), plus the samples.
    Put32(h, 36 + dataBytes);
    h.append("WAVEfmt ");
    Put32(h, 16);
    Put16(h, 1);
    Put16(h, quint16(f.channels));
    Put32(h, quint32(f.sampleRate));
    Put32(h, quint32(f.sampleRate * blockAlign));
    Put16(h, quint16(blockAlign));
    Put16(h, quint16(f.bits));
    h.append("data");
    Put32(h, dataBytes);
    return h;
}

int WavePeak(const WaveFormat& f, const char* data, qint64 bytes) {
    int peak = 0;
    if (f.bits == 8) {
        for (qint64 i = 0; i < bytes; ++i)
            peak = std::max(peak, std::abs(int(quint8(data[i])) - 128) * 256);
    } else {
        for (qint64 i = 0; i + 1 < bytes; i += 2)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(data + i))));
    }
    // 32767 gives 99, while an 8-bit 0 reaches 32768 and is held at 100.
    return std::min(100, peak * 100 / 32768);
}
