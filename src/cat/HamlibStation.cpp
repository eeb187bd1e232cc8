#include "HamlibStation.h"

#include "CallThread.h"
#include "CatCodec.h"

#include <mutex>

// Requests the window made and the thread has not yet carried out; a later one replaces an
// earlier one, so a silent radio never gathers a queue of band changes.
struct THamlib::Wanted {
    std::mutex mutex;
    std::optional<double> kHz;
    std::optional<int> mode;
    bool queued = false;
};

THamlib::THamlib(const HamlibModel& model, Clock* clock)
    : TStation(clock), model_(model), wanted_(std::make_shared<Wanted>()) {
    defaultBaudRate = Hamlib::DefaultBaudIndex(model);
    supportedBaudRates = Hamlib::BaudRateSet(model);
    // Hamlib sets the line format itself; these only describe it.
    stopBits = 0;
    parity = 0;
    // Ticking from the start, line or no line: a radio that never opens fades to red.
    SetPollInterval(PollMs);
}

THamlib::~THamlib() {
    rig_.reset();
    thread_.reset();
}

void THamlib::Open(const QString& port, int baud) {
    // The old line closes on the old thread; requests queued for it are dropped with it.
    rig_.reset();
    thread_.reset();
    wanted_ = std::make_shared<Wanted>();
    rig_ = std::make_shared<HamlibRig>(model_.id, port, baud);
    thread_ = std::make_unique<CallThread>(rig_);
    polling_ = false;
    SetPollInterval(PollMs);
    Poll();
}

QString THamlib::CannotTune(double kHz) const {
    if (kHz > 0) return {};
    return QStringLiteral("The %1 cannot be set to %2 kHz")
        .arg(name())
        .arg(PlainFrequencyText(kHz));
}

void THamlib::SetFrequency(double kHz) {
    if (kHz == frequency()) return;
    if (const QString why = CannotTune(kHz); !why.isEmpty()) {
        if (OnStatus) OnStatus(why);
        return;
    }
    {
        std::lock_guard lock(wanted_->mutex);
        wanted_->kHz = kHz;
    }
    requestSet();
}

void THamlib::SetMode(int code) {
    if (code == expectedMode() || Hamlib::HamlibMode(code) == 0) return;
    NoteAsked(code);
    {
        std::lock_guard lock(wanted_->mutex);
        wanted_->mode = code;
    }
    requestSet();
}

void THamlib::requestSet() {
    if (!thread_) return;
    {
        std::lock_guard lock(wanted_->mutex);
        if (wanted_->queued) return;
        wanted_->queued = true;
    }
    thread_->run([this, rig = rig_, wanted = wanted_]() -> CallThread::Answer {
        std::optional<double> kHz;
        std::optional<int> mode;
        {
            std::lock_guard lock(wanted->mutex);
            kHz.swap(wanted->kHz);
            mode.swap(wanted->mode);
            wanted->queued = false;
        }
        QString error;
        if (kHz) error = rig->setFrequency(*kHz);
        if (mode && error.isEmpty()) error = rig->setMode(*mode);
        // The radio's own report shows what it took.
        HamlibRig::Status status = error.isEmpty() ? rig->read() : HamlibRig::Status{};
        return [this, status, error] {
            // A refused request is said as it is; whether the radio is gone the polls tell.
            if (!error.isEmpty() && OnStatus) OnStatus(QStringLiteral("%1: %2").arg(name(), error));
            if (error.isEmpty()) take(status);
        };
    });
}

void THamlib::Poll() {
    // One read at a time: while a silent radio holds one, the ticks only count it unanswered.
    if (!thread_ || polling_) return;
    polling_ = true;
    thread_->run([this, rig = rig_]() -> CallThread::Answer {
        const HamlibRig::Status status = rig->read();
        return [this, status] {
            polling_ = false;
            take(status);
        };
    });
}

void THamlib::take(const HamlibRig::Status& status) {
    if (!status.ok) {
        // Said once when the radio stops answering, not at every tick.
        ReportLost(status.error);
        return;
    }
    noAnswer = false;
    ApplyMode(status.mode);
    ApplyFrequency(status.kHz);
}
