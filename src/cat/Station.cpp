#include "Station.h"

#include "CatCodec.h"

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
    // Judged by where the radio is going: during fast steps it has not reported the last one.
    if (code == expectedMode()) return;
    const QByteArray telegram = BuildSetMode(code);
    if (telegram.isEmpty()) {
        // A radio that has no such mode stays as it is: recording the mode here would let the
        // next status undo the operator's choice in the log.
        if (!DrivesRadio())
            ApplyMode(code);
        else if (code != 0 && OnStatus)
            OnStatus(QStringLiteral("The %1 cannot be set to %2").arg(name(), RigModeName(code)));
        return;
    }
    NoteAsked(code);
    if (OnSendTelegram) OnSendTelegram(telegram);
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

void TStation::NoteAsked(int code) {
    asked_.push_back(code);
    askedTicks_ = 0;
}

void TStation::ApplyMode(int code) {
    if (code == mode_) return;
    mode_ = code;
    const auto at = std::find(asked_.begin(), asked_.end(), code);
    echo_ = at != asked_.end();
    // A mode nobody asked for was set at the radio itself: what was asked is past.
    asked_.erase(asked_.begin(), echo_ ? at + 1 : asked_.end());
    if (OnChangeMode) OnChangeMode(code);
    echo_ = false;
}

void TStation::PollTick() {
    const bool answeredNow = !noAnswer;
    if (OnRig) OnRig(answeredNow);
    if (answeredNow) {
        silentTicks_ = 0;
        if (!lost_.isEmpty()) {
            lost_.clear();
            if (OnStatus) OnStatus(QStringLiteral("%1 answers again").arg(name()));
        }
    } else if (++silentTicks_ >= LostAfterTicks && lost_.isEmpty()) {
        ReportLost(QStringLiteral("no answer"));
    }
    // A request the radio never took is forgotten, so that asking again sends it again.
    if (!asked_.empty() && ++askedTicks_ > AskedTicks) asked_.clear();
    noAnswer = true;
    receiveBuffer.clear();
    Poll();
}

void TStation::ReportLost(const QString& why) {
    if (why.isEmpty() || why == lost_) return;
    lost_ = why;
    if (OnStatus) OnStatus(QStringLiteral("%1: %2").arg(name(), why));
}

std::uint32_t NextRigColour(std::uint32_t rgb, bool answered) {
    static constexpr std::uint32_t Steps[] = {0x008000, 0x008040, 0x808000, 0xFF8080, 0xFF0000};
    if (answered) return Steps[0];
    const auto* at = std::find(std::begin(Steps), std::end(Steps), rgb);
    if (at == std::end(Steps)) return rgb;
    return at + 1 == std::end(Steps) ? *at : *(at + 1);
}
