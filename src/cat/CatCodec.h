#pragma once
#include "core/Bands.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The byte rules of the rig protocols: BCD fields, CI-V frames. Pure, no I/O.

// Our name of a rig mode code ("USB", "CW", ...), for the tool's output.
QString RigModeName(int code);
// The code for a name or a number ("usb", "5"); -1 when unknown.
int RigModeFromText(const QString& text);

enum class ByteOrder : std::uint8_t { MostFirst, LeastFirst };

// The value as 2 x bytes decimal digits, two to a byte, first digit in the high nibble; the
// pairs in the given order. Empty when the value has more digits than the field holds: a
// frequency cut to fit would tune the radio somewhere else.
QByteArray PackBcd(std::uint64_t value, int bytes, ByteOrder order);
// Reads such a field back. Nibbles are not checked (a radio's field is trusted as sent).
std::uint64_t UnpackBcd(const QByteArray& field, ByteOrder order);

// Whole units of 1 / unitsPerKHz of a kHz, truncated toward zero (144300.0004 kHz is
// 144300000 Hz), held in 64 bits so that microwave frequencies fit.
std::uint64_t FrequencyUnits(double kHz, std::uint64_t unitsPerKHz);

// CI-V frames out of a byte stream. The bytes live in the caller's buffer (the station's
// receive buffer), so that the poll tick's clearing applies to them.
class CivFrameSplitter {
  public:
    struct Frame {
        // False when no preamble came before the end byte: an answer, but nothing to read.
        bool framed = false;
        // Addresses, command and data: what lies between the preamble and the end byte.
        QByteArray body;
    };
    explicit CivFrameSplitter(QByteArray& buffer) : buffer_(buffer) {}
    void append(const QByteArray& bytes) { buffer_ += bytes; }
    // The next frame up to an end byte, or nothing while no end byte is buffered.
    std::optional<Frame> next();
    // Drops what was handed out; keeps at most `limit` of the waiting bytes (the newest), so
    // that a noisy line cannot grow the buffer without bound.
    void compact(int limit);

  private:
    QByteArray& buffer_;
    qsizetype read_ = 0;
};

// What a CI-V frame body reports: a frequency (kHz), a mode code, or nothing.
struct CivReport {
    std::optional<double> kHz;
    std::optional<int> mode;
};
CivReport DecodeCiv(const QByteArray& body, int freqBytes);
// Mode byte sent for a rig mode code (0xFD when the radio has none for it), and back.
std::uint8_t CivModeByte(int code);
int CivModeCode(std::uint8_t byte);
