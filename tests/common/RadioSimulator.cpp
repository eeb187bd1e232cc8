/*
 * Plays a radio on a serial line: incoming bytes are logged in heard, collected in pending_ and
 * cut into Icom frames ending at 0xFD or 5-byte Yaesu commands, which change hz and mode and
 * produce replies. Every reply goes through reply(), which drops it when answering is false and,
 * while holdBackAfter is 0 or more, lets that many bytes out and parks the rest in held_ until
 * release().
 */
#include "RadioSimulator.h"

#include <algorithm>

namespace {
// Decimal digits, two to a byte, the first digit in the high nibble.
QByteArray digitsToBcd(const QString& digits) {
    QByteArray out;
    // Pairs digits from the left, so an odd last digit is dropped; "0144300000" gives 01 44 30 00
    // 00.
    for (int i = 0; i + 1 < digits.size(); i += 2)
        out += char((digits[i].digitValue() << 4) | digits[i + 1].digitValue());
    return out;
}
QString bcdToDigits(const QByteArray& bytes) {
    QString s;
    for (char c : bytes)
        s += QString::number((std::uint8_t(c) >> 4) & 0xF) + QString::number(std::uint8_t(c) & 0xF);
    return s;
}
QByteArray reversed(QByteArray b) {
    std::reverse(b.begin(), b.end());
    return b;
}
QByteArray bigEndian32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 3; i >= 0; --i, v >>= 8)
        b[i] = char(v & 0xFF);
    return b;
}
struct ModeCodes {
    const char* mode;
    int icom, ft817, ft847, ft920, ft1000;
};
// What each radio writes for a mode in its status.
const ModeCodes Modes[] = {{"LSB", 0x00, 0x00, 0x00, 4, 0},
                           {"USB", 0x01, 0x01, 0x01, 5, 1},
                           {"AM", 0x02, 0x04, 0x04, 2, 3},
                           {"CW", 0x03, 0x02, 0x02, 1, 2},
                           {"FM", 0x05, 0x08, 0x08, 3, 4}};
} // namespace

RadioSimulator::RadioSimulator(const QString& model, const QString& port) : model_(model) {
    // IC models use 1200 baud and one stop bit, the others 4800 and two; why_ keeps what open()
    // returns.
    const int baud = model.startsWith("IC") ? 1200 : 4800;
    why_ = line_.open(port, baud, Parity::None, 8,
                      model.startsWith("IC") ? StopBits::One : StopBits::Two);
    line_.onReceived = [this](const QByteArray& b) { onBytes(b); };
}

void RadioSimulator::reply(const QByteArray& bytes) {
    if (!answering) return;
    if (holdBackAfter < 0) {
        line_.write(bytes);
        bytesOut += bytes.size();
        return;
    }
    // The first holdBackAfter bytes of what follows go out, the rest waits for release().
    const qsizetype room = std::max<qsizetype>(0, holdBackAfter - passed_);
    line_.write(bytes.left(room));
    // Example: holdBackAfter 3 and a 6-byte reply write 3 bytes and hold 3; later replies find no
    // room and are held whole.
    passed_ += std::min(room, bytes.size());
    bytesOut += std::min(room, bytes.size());
    held_ += bytes.mid(room);
}

void RadioSimulator::release() {
    line_.write(held_);
    bytesOut += held_.size();
    held_.clear();
    // Back to -1, so replies after this go straight out.
    holdBackAfter = -1;
    passed_ = 0;
}

void RadioSimulator::onBytes(const QByteArray& bytes) {
    heard += bytes;
    pending_ += bytes;
    if (model_.startsWith("IC")) {
        qsizetype end;
        // Bytes after the last 0xFD stay in pending_ until the rest of the frame arrives.
        while ((end = pending_.indexOf(char(0xFD))) >= 0) {
            icomFrame(pending_.left(end));
            pending_.remove(0, end + 1);
        }
    } else {
        // The opcode is the fifth byte; a shorter remainder waits for more bytes.
        while (pending_.size() >= 5) {
            yaesuCommand(pending_.left(5));
            pending_.remove(0, 5);
        }
    }
}

void RadioSimulator::icomFrame(const QByteArray& frame) {
    const std::uint8_t address = model_ == "IC-275" ? 0x10 : 0x04;
    const int digits = model_ == "IC-275" ? 10 : 8;
    // A frame that is too short, lacks the two 0xFE or is for another address gets no reply at
    // all.
    if (frame.size() < 5 || !frame.startsWith("\xFE\xFE") || std::uint8_t(frame[2]) != address)
        return;
    const auto command = std::uint8_t(frame[4]);
    const QByteArray data = frame.mid(5);
    QByteArray head("\xFE\xFE\xE0", 3);
    head += char(address);
    int modeByte = 0;
    for (const ModeCodes& m : Modes)
        if (mode == m.mode) modeByte = m.icom;
    switch (command) {
    case 0x03: {
        ++polls;
        // IC-275 example: 144300000 becomes "0144300000", BCD 01 44 30 00 00, sent reversed as 00
        // 00 30 44 01.
        const QString text = QString::number(hz).rightJustified(digits, '0');
        reply(head + char(0x03) + reversed(digitsToBcd(text)) + char(0xFD));
        break;
    }
    case 0x04:
        ++polls;
        reply(head + char(0x04) + char(modeByte) + char(0xFD));
        break;
    case 0x05:
        ++setCommands;
        // The data is reversed back to high digit first before reading.
        hz = bcdToDigits(reversed(data)).toLongLong();
        reply(head + char(0xFB) + char(0xFD));
        break;
    case 0x06:
        ++setCommands;
        for (const ModeCodes& m : Modes)
            if (!data.isEmpty() && std::uint8_t(data[0]) == m.icom) mode = m.mode;
        reply(head + char(0xFB) + char(0xFD));
        break;
    case 0x07: // VFO select: the radio has the one
        reply(head + char(0xFB) + char(0xFD));
        break;
    default: // a command the radio does not know: NG
        reply(head + char(0xFA) + char(0xFD));
        break;
    }
}

void RadioSimulator::yaesuCommand(const QByteArray& c) {
    const auto opcode = std::uint8_t(c[4]);
    const bool bcdRadio = model_ == "FT-817" || model_ == "FT-847";
    // The BCD radios and the FT-1000MP carry tens of Hz, so units below 10 Hz are lost.
    const qint64 tens = hz / 10;
    if (bcdRadio) {
        if (opcode == 0x03) {
            ++polls;
            int modeByte = 0;
            for (const ModeCodes& m : Modes)
                if (mode == m.mode) modeByte = model_ == "FT-817" ? m.ft817 : m.ft847;
            // 144300000 Hz goes out as 14 43 00 00 and then the mode byte.
            reply(digitsToBcd(QString::number(tens).rightJustified(8, '0')) + char(modeByte));
        } else if (opcode == 0x01) {
            ++setCommands;
            hz = bcdToDigits(c.left(4)).toLongLong() * 10;
        } else if (opcode == 0x07) {
            ++setCommands;
            for (const ModeCodes& m : Modes)
                if ((std::uint8_t(c[0]) & 0x7F) == (model_ == "FT-817" ? m.ft817 : m.ft847))
                    mode = m.mode;
        }
        return;
    }
    // FT-920 and FT-1000MP: flags, then both VFO records; this radio runs on VFO A.
    const bool mp = model_ == "FT-1000MP";
    if (opcode == 0xFA) {
        ++polls;
        reply(QByteArray(5, '\0'));
    } else if (opcode == 0x10) {
        int low = 0;
        for (const ModeCodes& m : Modes)
            if (mode == m.mode) low = mp ? m.ft1000 : m.ft920;
        QByteArray record(mp ? 16 : 14, '\0');
        // Bytes 1 to 4 take the frequency big-endian, Hz on the FT-920 and tens of Hz times 16 on
        // the FT-1000MP, and byte 7 the mode; an all-zero record of equal size follows for the
        // other VFO.
        const QByteArray f = bigEndian32(mp ? quint32(tens * 16) : quint32(hz));
        record.replace(1, 4, f);
        record[7] = char(low);
        reply(record + QByteArray(record.size(), '\0'));
    } else if (opcode == 0x0A || opcode == 0x8A) {
        ++setCommands;
        // Reversed first: these radios send the lowest BCD byte first.
        hz = bcdToDigits(reversed(c.left(4))).toLongLong() * 10;
    } else if (opcode == 0x0C) {
        ++setCommands;
        static const char* const sent[] = {"LSB", "USB", "CW", "CW", "AM", "", "FM"};
        // Only the low 7 bits index the table; an empty entry or an index of 7 or more leaves the
        // mode as it is.
        const int b = std::uint8_t(c[3]) & 0x7F;
        if (b < 7 && *sent[b]) mode = sent[b];
    }
}
