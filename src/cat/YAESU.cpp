/*
 * Describes four Yaesu radios as table rows and drives all of them with one family class. A set
 * command is the model's prefix, then five bytes: four BCD frequency bytes and an opcode chosen by
 * VFO, or a mode byte at setModeOffset with the opcode at byte 4. Status replies collect in
 * receiveBuffer until they are exactly replyLength long. DecodeYaesu then picks the VFO record
 * from the flag byte and reads frequency and mode, and the VFO it found steers later set commands.
 */
#include "YAESU.h"

namespace {
constexpr std::uint16_t bit(int index) {
    return std::uint16_t(1u << index);
}
// Baud-rate indexes: 6 = 4800, 7 = 9600, 10 = 38400, 12 = 57600.

using namespace RigMode;

// Sending takes the first row with the code, so FM and Packet both send 0x08.
const YaesuModeByte Ft817Sent[] = {{0x01, USB},       {0x04, AM},     {0x02, CW},     {0x08, FM},
                                   {0x03, CWReverse}, {0x08, Packet}, {0x0A, Digital}};
// Decoding keeps the last row with a matching byte; 0x02 and 0x03 both read as CW.
const YaesuModeByte Ft817Received[] = {{0x00, LSB}, {0x01, USB},     {0x02, CW},
                                       {0x03, CW},  {0x04, AM},      {0x06, WideFM},
                                       {0x08, FM},  {0x0A, Digital}, {0x0C, Packet}};
// The FT-847 reports the narrow filter in the top bit of the mode byte.
const YaesuModeByte Ft847Sent[] = {{0x00, LSB},       {0x01, USB}, {0x02, CW},
                                   {0x03, CWReverse}, {0x04, AM},  {0x08, FM}};
// The narrow forms map to the same codes, because this model's mask keeps the top bit.
const YaesuModeByte Ft847Received[] = {{0x00, LSB}, {0x01, USB}, {0x02, CW}, {0x03, CWReverse},
                                       {0x04, AM},  {0x08, FM},  {0x82, CW}, {0x83, CWReverse},
                                       {0x84, AM},  {0x88, FM}};
const YaesuModeByte Ft920Sent[] = {{0x01, USB},       {0x04, AM},     {0x02, CW},     {0x06, FM},
                                   {0x03, CWReverse}, {0x00, Packet}, {0x00, Digital}};
// With mask 0x07, a byte of 7 has no row, and the report keeps mode 0.
const YaesuModeByte Ft920Received[] = {{0, Other920}, {1, CW},  {2, AM}, {3, FM},
                                       {4, LSB},      {5, USB}, {6, FM}};
const YaesuModeByte Ft1000MpReceived[] = {{0, LSB}, {1, USB},  {2, CW},    {3, AM},
                                          {4, FM},  {5, RTTY}, {6, Packet}};

// The FT-847 writes the first five of these zero bytes before every set command.
constexpr char Zeros[] = "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00";
} // namespace

// One five-byte record with no flag bytes: frequency in bytes 0..3, mode at byte 4.
const YaesuModel Ft817{
    .name = "FT-817",
    .baudSet = bit(6) | bit(7) | bit(10),
    .poll = QByteArrayView("\x00\x00\x00\x00\x03", 5),
    .freqOrder = ByteOrder::MostFirst,
    .setFreqOpcodeA = 0x01,
    .setFreqOpcodeB = 0x01,
    .setModeOffset = 0,
    .setModeOpcode = 0x07,
    .modesSent = Ft817Sent,
    .replyLength = 5,
    .vfoRecord = 5,
    .freqField = YaesuFreqField::Bcd10Hz,
    .modeOffset = 4,
    .modeMask = 0xFF,
    .modesReceived = Ft817Received,
};

// CAT on, then read the main VFO's frequency and mode: a five-byte record like the FT-817's.
const YaesuModel Ft847{
    .name = "FT-847",
    .baudSet = bit(6) | bit(7) | bit(12),
    .poll = QByteArrayView("\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03", 10),
    .prefix = QByteArrayView(Zeros, 5),
    .freqOrder = ByteOrder::MostFirst,
    .setFreqOpcodeA = 0x01,
    .setFreqOpcodeB = 0x01,
    .setModeOffset = 0,
    .setModeOpcode = 0x07,
    .modesSent = Ft847Sent,
    .unknownModeSendsDefault = false,
    .replyLength = 5,
    .vfoRecord = 5,
    .freqField = YaesuFreqField::Bcd10Hz,
    .modeOffset = 4,
    .modeMask = 0xFF,
    .modesReceived = Ft847Received,
};

// 33 bytes: five flag bytes, then two 14-byte records, VFO A's first; pollClearsBuffer drops
// leftovers before each poll.
const YaesuModel Ft920{
    .name = "FT-920",
    .baudSet = bit(6),
    .poll = QByteArrayView("\x00\x00\x00\x00\xFA\x00\x00\x00\x03\x10", 10),
    .pollClearsBuffer = true,
    .freqOrder = ByteOrder::LeastFirst,
    .setFreqOpcodeA = 0x0A,
    .setFreqOpcodeB = 0x8A,
    .setModeOffset = 3,
    .setModeOpcode = 0x0C,
    .vfoBModeFlag = 0x80,
    .modesSent = Ft920Sent,
    .replyLength = 33,
    .vfoRule = YaesuVfoRule::Ft920,
    .flagBytes = 5,
    .vfoRecord = 14,
    .freqField = YaesuFreqField::BinaryHz,
    .modeOffset = 7,
    .modeMask = 0x07,
    .modesReceived = Ft920Received,
};

// 37 bytes: five flag bytes and two 16-byte records; the same commands as the FT-920.
const YaesuModel Ft1000Mp{
    .name = "FT-1000MP",
    .baudSet = bit(6),
    .poll = QByteArrayView("\x00\x00\x00\x00\xFA\x00\x00\x00\x03\x10", 10),
    .pollClearsBuffer = true,
    .freqOrder = ByteOrder::LeastFirst,
    .setFreqOpcodeA = 0x0A,
    .setFreqOpcodeB = 0x8A,
    .setModeOffset = 3,
    .setModeOpcode = 0x0C,
    .vfoBModeFlag = 0x80,
    .modesSent = Ft920Sent,
    .replyLength = 37,
    .vfoRule = YaesuVfoRule::Ft1000Mp,
    .flagBytes = 5,
    .vfoRecord = 16,
    .freqField = YaesuFreqField::Binary16ths,
    .modeOffset = 7,
    .modeMask = 0x07,
    .modesReceived = Ft1000MpReceived,
};

namespace {
// Reads four bytes starting at index from, most significant first; the record must reach from + 3.
std::uint32_t BigEndian(const QByteArray& bytes, int from) {
    std::uint32_t v = 0;
    for (int i = from; i < from + 4; ++i)
        v = v << 8 | std::uint8_t(bytes[i]);
    return v;
}
} // namespace

std::optional<YaesuReport> DecodeYaesu(const YaesuModel& m, const QByteArray& reply) {
    if (reply.size() != m.replyLength) return std::nullopt;
    YaesuReport r;
    int record = m.flagBytes;
    if (m.vfoRule != YaesuVfoRule::None) {
        const auto flags = std::uint8_t(reply[0]);
        // An FT-920 flag byte of 0x10 means VFO B, so the record starts at 5 + 14 = 19.
        const std::uint8_t vfoB = m.vfoRule == YaesuVfoRule::Ft920 ? 0x11 : 0x01;
        r.vfoA = (flags & vfoB) == 0;
        if (!r.vfoA) record += m.vfoRecord;
    }
    const QByteArray rec = reply.mid(record, m.vfoRecord);
    switch (m.freqField) {
    case YaesuFreqField::Bcd10Hz:
        // A record starting 00 70 40 00 reads 704000 tens of Hz, which is 7040.00 kHz.
        r.kHz = double(UnpackBcd(rec.left(4), ByteOrder::MostFirst)) / 100.0;
        break;
    case YaesuFreqField::BinaryHz:
        // 00 6B 6C 00 is 7040000 Hz, which is 7040.0 kHz.
        r.kHz = double(BigEndian(rec, 1)) / 1000.0;
        break;
    case YaesuFreqField::Binary16ths:
        // 00 AB E0 00 is 11264000 sixteenths; dividing by 16 gives 704000, which is 7040.00 kHz,
        // and any remainder is dropped.
        r.kHz = double((BigEndian(rec, 1) & 0x0FFFFFFF) / 16) / 100.0;
        break;
    }
    // When no row matches, mode stays 0, and ReceiveData applies that 0.
    const auto byte = std::uint8_t(std::uint8_t(rec[m.modeOffset]) & m.modeMask);
    for (const YaesuModeByte& mb : m.modesReceived)
        if (mb.byte == byte) r.mode = mb.code;
    return r;
}

TYaesu::TYaesu(const YaesuModel& model, Clock* clock) : TStation(clock), model_(model) {
    defaultBaudRate = model.baudIndex;
    supportedBaudRates = model.baudSet;
    stopBits = model.stopBits;
    parity = model.parity;
    SetPollInterval(model.pollMs);
}

QByteArray TYaesu::BuildPoll() {
    // A partial reply from the last poll cannot join the next one.
    if (model_.pollClearsBuffer) receiveBuffer.clear();
    return model_.poll.toByteArray();
}

QString TYaesu::CannotTune(double kHz) const {
    // Nothing below the dial's zero (a transverter offset larger than the band).
    if (kHz > 0 && !PackBcd(FrequencyUnits(kHz, 100), 4, model_.freqOrder).isEmpty()) return {};
    return QStringLiteral("The %1 cannot be set to %2 kHz")
        .arg(model_.name)
        .arg(PlainFrequencyText(kHz));
}

QByteArray TYaesu::BuildSetFrequency(double kHz) {
    const QByteArray field = PackBcd(FrequencyUnits(kHz, 100), 4, model_.freqOrder);
    if (field.isEmpty()) return {};
    // vfoA_ is false until the first status reply, so the B opcode goes out first; the FT-817 and
    // FT-847 use one opcode for both VFOs.
    return model_.prefix.toByteArray() + field +
           char(vfoA_ ? model_.setFreqOpcodeA : model_.setFreqOpcodeB);
}

QByteArray TYaesu::BuildSetMode(int code) {
    code &= 0x7F;
    // "No radio mode" (RTTY, SSTV, ATV in the log) must not switch the radio to LSB.
    if (code == RigMode::None) return {};
    std::optional<std::uint8_t> byte;
    for (const YaesuModeByte& mb : model_.modesSent)
        if (!byte && mb.code == code) byte = mb.byte;
    // An unlisted code sends byte 0 unless the model turns this off, as the FT-847 does.
    if (!byte && model_.unknownModeSendsDefault) byte = 0;
    if (!byte) return {};
    QByteArray command(5, '\0');
    // FT-920 CW on VFO B: 0x02 + 0x80 = 0x82 at offset 3, with opcode 0x0C at byte 4.
    command[model_.setModeOffset] = char(*byte + (vfoA_ ? 0 : model_.vfoBModeFlag));
    command[4] = char(model_.setModeOpcode);
    return model_.prefix.toByteArray() + command;
}

void TYaesu::ReceiveData(const QByteArray& bytes) {
    receiveBuffer += bytes;
    // Only a buffer of exactly replyLength is decoded, and PollTick clears it every tick. An
    // oversized buffer keeps only its newest receiveLimit() bytes: at 4800 baud and 500 ms that is
    // 240, raised to 256.
    if (receiveBuffer.size() != model_.replyLength) {
        // Too long is never a reply; keep no more than a poll interval's bytes.
        if (receiveBuffer.size() > receiveLimit())
            receiveBuffer.remove(0, receiveBuffer.size() - receiveLimit());
        return;
    }
    // The size was just checked, so the decode always yields a report.
    const std::optional<YaesuReport> r = DecodeYaesu(model_, receiveBuffer);
    receiveBuffer.clear();
    noAnswer = false;
    // The FT-817 and FT-847 have no VFO rule and stay on the VFO-B forms, which match their A
    // forms.
    if (model_.vfoRule != YaesuVfoRule::None) vfoA_ = r->vfoA;
    ApplyMode(r->mode);
    ApplyFrequency(r->kHz);
}
