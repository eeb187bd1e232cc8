#include "Station.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

#include <algorithm>

TStation::TStation(Clock* clock)
    : timer_(clock ? *clock : Platform::clock(), [this] { PollTick(); }) {}

TStation::~TStation() = default;

const QStringList& TStation::BaudRateNames() {
    static const QStringList names = {"Custom", "110",    "300",    "600",   "1200",  "2400",
                                      "4800",   "9600",   "14400",  "19200", "38400", "56000",
                                      "57600",  "115200", "128000", "256000"};
    return names;
}

int TStation::baudRate() const {
    return defaultBaudRate < BaudRateNames().size() ? BaudRateNames()[defaultBaudRate].toInt() : 0;
}

StopBits TStation::lineStopBits() const {
    return stopBits == 2 ? StopBits::Two : stopBits == 1 ? StopBits::OneAndHalf : StopBits::One;
}

void TStation::SetMode(int code) {
    if (code == mode_) return;
    const QByteArray telegram = BuildSetMode(code);
    if (telegram.isEmpty())
        ApplyMode(code);
    else if (OnSendTelegram)
        OnSendTelegram(telegram);
}

void TStation::SetFrequency(double kHz) {
    if (kHz == frequency_) return;
    // A frequency the radio cannot take is not sent as some other one, nor shown as if tuned.
    if (const QString why = CannotTune(kHz); !why.isEmpty()) {
        if (OnStatus) OnStatus(why);
        return;
    }
    const QByteArray telegram = BuildSetFrequency(kHz);
    if (telegram.isEmpty())
        ApplyFrequency(kHz);
    else if (OnSendTelegram)
        OnSendTelegram(telegram);
}

void TStation::ReceiveData(const QByteArray&) {
    receiveBuffer.clear();
}

void TStation::Poll() {
    const QByteArray telegram = BuildPoll();
    if (!telegram.isEmpty() && OnSendTelegram) OnSendTelegram(telegram);
}

QByteArray TStation::BuildSetFrequency(double) {
    return {};
}
QByteArray TStation::BuildSetMode(int) {
    return {};
}
QByteArray TStation::BuildPoll() {
    return {};
}
QString TStation::CannotTune(double) const {
    return {};
}

void TStation::SetPollInterval(unsigned ms) {
    timer_.setInterval(ms);
}

void TStation::Open(const QString&, int) {}

int TStation::receiveLimit() const {
    // Ten bits a byte on the line (start, eight data, stop), never less than a few replies.
    const std::int64_t perInterval = std::int64_t(baudRate()) * pollInterval() / 10000;
    return int(std::clamp<std::int64_t>(perInterval, 256, 1 << 20));
}

void TStation::ApplyFrequency(double kHz) {
    if (kHz == frequency_) return;
    frequency_ = kHz;
    if (OnChangeFrequency) OnChangeFrequency(kHz);
}

void TStation::ApplyMode(int code) {
    if (code == mode_) return;
    mode_ = code;
    if (OnChangeMode) OnChangeMode(code);
}

void TStation::PollTick() {
    if (OnRig) OnRig(!noAnswer);
    noAnswer = true;
    receiveBuffer.clear();
    Poll();
}

std::uint32_t NextRigColour(std::uint32_t rgb, bool answered) {
    static constexpr std::uint32_t Steps[] = {0x008000, 0x008040, 0x808000, 0xFF8080, 0xFF0000};
    if (answered) return Steps[0];
    const auto* at = std::find(std::begin(Steps), std::end(Steps), rgb);
    if (at == std::end(Steps)) return rgb;
    return at + 1 == std::end(Steps) ? *at : *(at + 1);
}
