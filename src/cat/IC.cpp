/*
 * Defines the CI-V model rows and the driver built on them. Every outgoing frame is the header
 * built once in the constructor (two fixed bytes, the radio's address, the controller's address),
 * then a command byte, the data and an end byte. Polls alternate between two read commands.
 * Replies pass through the frame splitter, and the first decoded mode report moves polling from
 * firstPollMs to slowPollMs.
 */
#include "IC.h"

namespace {
// Mask bit for a baud-rate index: bit(2) | bit(4) | bit(6) | bit(7) is 0x00D4.
constexpr std::uint16_t bit(int index) {
    return std::uint16_t(1u << index);
}
// Baud-rate indexes: 2 = 300, 4 = 1200, 6 = 4800, 7 = 9600.
} // namespace

const CivModel Ic275{.name = "IC-275",
                     .address = 0x10,
                     .freqBytes = 5,
                     .baudSet = bit(2) | bit(4) | bit(6) | bit(7)};
const CivModel Ic735{.name = "IC-735", .address = 0x04, .freqBytes = 4, .baudSet = bit(4)};

TIC::TIC(const CivModel& model, Clock* clock)
    : TStation(clock), model_(model), splitter_(receiveBuffer) {
    defaultBaudRate = model.baudIndex;
    supportedBaudRates = model.baudSet;
    stopBits = model.stopBits;
    parity = model.parity;
    header_ = QByteArray("\xFE\xFE", 2);
    header_ += char(model.address);
    header_ += char(ControllerAddress);
    SetPollInterval(model.firstPollMs);
}

QByteArray TIC::frame(std::uint8_t command, const QByteArray& data) const {
    return header_ + char(command) + data + char(0xFD);
}

QByteArray TIC::BuildPoll() {
    // pollToggle_ starts false, so the first tick sends command 0x03, the next 0x04, and so on in
    // turn.
    const QByteArray telegram = frame(pollToggle_ ? 0x04 : 0x03, {});
    pollToggle_ = !pollToggle_;
    return telegram;
}

QString TIC::CannotTune(double kHz) const {
    // Nothing below the dial's zero (a transverter offset larger than the band).
    if (kHz > 0 &&
        !PackBcd(FrequencyUnits(kHz, 1000), model_.freqBytes, ByteOrder::LeastFirst).isEmpty())
        return {};
    return QStringLiteral("The %1 cannot be set to %2 kHz")
        .arg(model_.name)
        .arg(PlainFrequencyText(kHz));
}

QByteArray TIC::BuildSetFrequency(double kHz) {
    const QByteArray field =
        PackBcd(FrequencyUnits(kHz, 1000), model_.freqBytes, ByteOrder::LeastFirst);
    // Reached only when the value does not fit freqBytes; the base SetFrequency asks CannotTune
    // first, which rejects the same values.
    if (field.isEmpty()) return {};
    return frame(0x05, field);
}

QByteArray TIC::BuildSetMode(int code) {
    return frame(0x06, QByteArray(1, char(CivModeByte(code))));
}

void TIC::ReceiveData(const QByteArray& bytes) {
    splitter_.append(bytes);
    while (const auto f = splitter_.next()) {
        // Any end byte is an answer, the echo of our own frame on the bus included.
        noAnswer = false;
        if (!f->framed) continue;
        const CivReport report = DecodeCiv(f->body, model_.freqBytes);
        if (report.mode) {
            ApplyMode(*report.mode);
            if (pollInterval() != model_.slowPollMs) SetPollInterval(model_.slowPollMs);
        }
        if (report.kHz) ApplyFrequency(*report.kHz);
    }
    // Drops leftover bytes beyond receiveLimit(): at 1200 baud and 5000 ms that is 600 bytes, and
    // at 400 ms the floor of 256.
    splitter_.compact(receiveLimit());
}
