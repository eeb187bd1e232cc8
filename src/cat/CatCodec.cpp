/*
 * Converts between rig mode codes and their names or radio bytes, packs and unpacks BCD frequency
 * fields, and splits a radio's framed byte stream. CivFrameSplitter keeps a buffer and a read
 * position: next() takes one frame up to its end byte, and compact() drops what was read.
 * DecodeCiv() then reads a mode or a frequency from a frame body.
 */
#include "CatCodec.h"

#include <algorithm>
#include <cmath>

namespace {
struct ModeName {
    int code;
    const char* name;
};
const ModeName ModeNames[] = {
    {RigMode::LSB, "LSB"},     {RigMode::USB, "USB"},        {RigMode::AM, "AM"},
    {RigMode::CW, "CW"},       {RigMode::RTTY, "RTTY"},      {RigMode::FM, "FM"},
    {RigMode::WideFM, "WFM"},  {RigMode::CWReverse, "CWR"},  {RigMode::RTTYReverse, "RTTYR"},
    {RigMode::Other, "OTHER"}, {RigMode::Other920, "OTHER"}, {RigMode::Packet, "PKT"},
    {RigMode::Digital, "DIG"}, {RigMode::None, "NONE"}};

constexpr char CivEnd = char(0xFD);
constexpr char CivPreamble = char(0xFE);

struct CivMode {
    std::uint8_t byte;
    int code;
};
// Radio byte 0x0B reads as code 13, but code 13 is sent as 0x11: the two directions differ.
const CivMode CivReceived[] = {{0x00, RigMode::LSB},         {0x01, RigMode::USB},
                               {0x02, RigMode::AM},          {0x03, RigMode::CW},
                               {0x04, RigMode::RTTY},        {0x05, RigMode::FM},
                               {0x06, RigMode::WideFM},      {0x07, RigMode::CWReverse},
                               {0x08, RigMode::RTTYReverse}, {0x0B, RigMode::Other}};
const CivMode CivSent[] = {{0x00, RigMode::LSB},         {0x01, RigMode::USB},
                           {0x02, RigMode::AM},          {0x03, RigMode::CW},
                           {0x04, RigMode::RTTY},        {0x05, RigMode::FM},
                           {0x06, RigMode::WideFM},      {0x07, RigMode::CWReverse},
                           {0x08, RigMode::RTTYReverse}, {0x11, RigMode::Other}};
} // namespace

QString RigModeName(int code) {
    for (const ModeName& m : ModeNames)
        if (m.code == code) return m.name;
    // An unknown code is named by its number, so RigModeFromText() reads it back.
    return QString::number(code);
}

int RigModeFromText(const QString& text) {
    bool number = false;
    const int n = text.toInt(&number);
    // Any number from 0 to 127 is taken as a code as it stands, and other numbers give -1.
    if (number) return n >= 0 && n < 128 ? n : -1;
    // Names match case-insensitively. Other920 is skipped, so "OTHER" reads as RigMode::Other.
    for (const ModeName& m : ModeNames)
        if (text.compare(m.name, Qt::CaseInsensitive) == 0 && m.code != RigMode::Other920)
            return m.code;
    return -1;
}

QByteArray PackBcd(std::uint64_t value, int bytes, ByteOrder order) {
    QByteArray field(bytes, '\0');
    // Least significant pair first, then turned round when the most significant leads.
    for (int i = 0; i < bytes; ++i) {
        const int low = int(value % 10);
        value /= 10;
        const int high = int(value % 10);
        value /= 10;
        // Each byte holds two decimal digits, the high digit in the upper nibble. 1234 in two
        // bytes becomes 0x34 0x12, which MostFirst reverses to 0x12 0x34.
        field[i] = char(high << 4 | low);
    }
    // Digits left over mean the value does not fit, and an empty field is returned.
    if (value != 0) return {};
    if (order == ByteOrder::MostFirst) std::reverse(field.begin(), field.end());
    return field;
}

std::uint64_t UnpackBcd(const QByteArray& field, ByteOrder order) {
    std::uint64_t value = 0;
    const qsizetype n = field.size();
    for (qsizetype k = 0; k < n; ++k) {
        const auto b = std::uint8_t(field[order == ByteOrder::MostFirst ? k : n - 1 - k]);
        // Bytes are taken most significant first whatever the order, adding two digits each, so
        // 0x12 0x34 in MostFirst order gives 1234.
        value = value * 100 + 10 * (b >> 4) + (b & 0x0F);
    }
    return value;
}

std::uint64_t FrequencyUnits(double kHz, std::uint64_t unitsPerKHz) {
    // Catches zero, negatives and NaN, which all give 0.
    if (!(kHz > 0)) return 0;
    // A tiny allowance keeps 144300.1 kHz at 14430010 units despite its binary form.
    const double units = kHz * double(unitsPerKHz);
    return std::uint64_t(std::floor(units + units * 1e-12));
}

std::optional<CivFrameSplitter::Frame> CivFrameSplitter::next() {
    const qsizetype end = buffer_.indexOf(CivEnd, read_);
    if (end < 0) return std::nullopt;
    Frame frame;
    const qsizetype start = buffer_.indexOf(QByteArrayView("\xFE\xFE", 2), read_);
    // A preamble after the end byte belongs to a later frame, so only one before it marks this
    // frame as framed.
    if (start >= 0 && start < end) {
        qsizetype body = start + 2;
        // Some radios send a longer preamble.
        while (body < end && buffer_[body] == CivPreamble)
            ++body;
        frame.framed = true;
        frame.body = buffer_.mid(body, end - body);
    }
    // The read position moves past the end byte even when no preamble was found, so the bytes
    // before it are skipped.
    read_ = end + 1;
    return frame;
}

void CivFrameSplitter::compact(int limit) {
    qsizetype drop = read_;
    // Unread bytes beyond the limit are dropped from the front. With 300 bytes, 50 of them read
    // and a limit of 200, the first 100 go.
    if (buffer_.size() - drop > limit) drop = buffer_.size() - limit;
    buffer_.remove(0, drop);
    read_ = 0;
}

CivReport DecodeCiv(const QByteArray& body, int freqBytes) {
    CivReport report;
    // Two addresses, then the command; the addresses play no part.
    if (body.size() < 3) return report;
    const auto command = std::uint8_t(body[2]);
    const QByteArray data = body.mid(3);
    if ((command == 0x01 || command == 0x04) && data.size() == 1) {
        report.mode = CivModeCode(std::uint8_t(data[0]));
    } else if ((command == 0x00 || command == 0x03) && data.size() == freqBytes) {
        // The field holds hertz, least significant pair first, so dividing by 1000 gives kHz.
        report.kHz = double(UnpackBcd(data, ByteOrder::LeastFirst)) / 1000.0;
    }
    return report;
}

std::uint8_t CivModeByte(int code) {
    code &= 0x7F;
    for (const CivMode& m : CivSent)
        if (m.code == code) return m.byte;
    return 0xFD;
}

int CivModeCode(std::uint8_t byte) {
    for (const CivMode& m : CivReceived)
        if (m.byte == byte) return m.code;
    return RigMode::None;
}
