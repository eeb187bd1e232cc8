#include "CWKeyerUnit.h"

#include "core/Rounding.h"
#include "platform/Clock.h"
#include "platform/Speaker.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Real-time scheduling when the system grants it, else the lowest nice value allowed.
void RaisePriority() {
    sched_param p{};
    p.sched_priority = sched_get_priority_max(SCHED_FIFO);
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0) return;
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    for (int nice = -20; nice < 0; ++nice)
        if (setpriority(PRIO_PROCESS, tid, nice) == 0) return;
}
} // namespace

TCWKeyer::TCWKeyer(Clock& clock, Speaker& speaker, KeyLine& serial, KeyLine& parallel)
    : clock_(clock), speaker_(speaker), serial_(serial), parallel_(parallel) {}

TCWKeyer::~TCWKeyer() {
    stop();
}

void TCWKeyer::start() {
    if (thread_.joinable()) return;
    stop_ = false;
    thread_ = std::thread([this] {
        RaisePriority();
        run();
    });
}

void TCWKeyer::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    abort_ = true;
    wake_.notify_all();
    thread_.join();
}

void TCWKeyer::AddText(const QString& text, bool repeatable) {
    if (text.isEmpty()) return;
    {
        std::lock_guard lock(mutex_);
        buffer_ += text;
        lastRepeatable_ = repeatable;
    }
    wake_.notify_all();
}

int TCWKeyer::PendingLength() const {
    std::lock_guard lock(mutex_);
    return int(buffer_.size());
}

QString TCWKeyer::pendingText() const {
    std::lock_guard lock(mutex_);
    return buffer_;
}

void TCWKeyer::AbortSending() {
    {
        std::lock_guard lock(mutex_);
        removed_ += buffer_.size();
        buffer_.clear();
    }
    abort_ = true;
}

// The abort flag is no reason to cut this wait short: an Escape on an idle keyer leaves it up,
// and the transmitter must have switched over before anything is keyed.
void TCWKeyer::SetPTT(bool on) {
    ptt(on);
    if (on) WaitMs(pttDelay_, false);
}

void TCWKeyer::SetTune(bool on) {
    if (on) {
        SetPTT(true);
        key(true);
        if (monitor_) speaker_.toneOn(toneHz_);
    } else {
        // The carrier ends before PTT drops; on a parallel port a key-up after PTT off would
        // assert PTT again.
        key(false);
        speaker_.toneOff();
        SetPTT(false);
    }
    tune_ = on;
}

void TCWKeyer::SetTiming(const CWRatios& ratios) {
    std::lock_guard lock(mutex_);
    ratios_ = ratios;
}

void TCWKeyer::RequestPortOpen() {
    {
        // Under the lock, so that the sleeping thread cannot miss it.
        std::lock_guard lock(mutex_);
        reopen_ = true;
    }
    wake_.notify_all();
}

void TCWKeyer::setPortKind(KeyPortKind kind) {
    {
        std::lock_guard lock(mutex_);
        kind_ = kind;
    }
    wake_.notify_all();
}

void TCWKeyer::setSerialPortName(const QString& name) {
    std::lock_guard lock(mutex_);
    serialName_ = name;
}

void TCWKeyer::setRepeat(bool on, int pauseMs) {
    repeatOn_ = on;
    repeatPause_ = pauseMs;
}

void TCWKeyer::setCallText(const QString& text) {
    std::lock_guard lock(mutex_);
    callText_ = text;
}

void TCWKeyer::setKeyboardText(const QString& text) {
    std::lock_guard lock(mutex_);
    keyboardText_ = text;
}

void TCWKeyer::key(bool down) {
    line().setKey(down);
    if (lineSwitched) lineSwitched('k', down);
}

void TCWKeyer::ptt(bool on) {
    line().setPtt(on);
    if (lineSwitched) lineSwitched('p', on);
}

KeyerTiming TCWKeyer::timing() const {
    std::lock_guard lock(mutex_);
    return TimingFor(speed_, ratios_);
}

KeyLine& TCWKeyer::line() {
    switch (kind_.load()) {
    case KeyPortKind::Serial:
        return serial_;
    case KeyPortKind::Parallel:
        return parallel_;
    case KeyPortKind::None:
        break;
    }
    return none_;
}

// ---- the thread -----------------------------------------------------------------------------

void TCWKeyer::run() {
    while (!stop_) {
        if (reopen_.exchange(false)) openSerial();
        bool pending;
        {
            std::lock_guard lock(mutex_);
            pending = !buffer_.isEmpty();
        }
        if (pending) runMessage();
        if (kind_ == KeyPortKind::Parallel) pollPaddles();
        abort_ = false;
        // Idle: paddles on a parallel port are looked at every millisecond; otherwise the
        // thread sleeps until there is text, a port to open, paddles to poll or the end.
        std::unique_lock lock(mutex_);
        const auto work = [this] { return stop_ || !buffer_.isEmpty() || reopen_; };
        if (kind_ == KeyPortKind::Parallel)
            wake_.wait_for(lock, std::chrono::milliseconds(1), work);
        else
            wake_.wait(lock, [&] { return work() || kind_ == KeyPortKind::Parallel; });
    }
    if (kind_ != KeyPortKind::Serial || serial_.isOpen()) {
        key(false);
        ptt(false);
    }
    speaker_.toneOff();
    serial_.close();
}

void TCWKeyer::openSerial() {
    if (kind_ != KeyPortKind::Serial) return;
    QString name;
    {
        std::lock_guard lock(mutex_);
        name = serialName_;
    }
    const QString error = serial_.open(name);
    if (!error.isEmpty() && portError) portError(error);
}

void TCWKeyer::runMessage() {
    openSerial();
    reopen_ = false;
    abort_ = false;
    pttInThread(true);
    const bool repeatable = SendText();
    const bool aborted = abort_;
    const bool repeat = repeatOn_;
    const int pause = repeatPause_;
    if (!aborted && repeat && pause == 0 && repeatable) {
        // Repeating at once: PTT stays on for the next round. Only the repeatable message
        // comes round again; after any other, a held PTT would never be dropped.
        if (repeatTimer) repeatTimer(true);
    } else {
        pttInThread(false);
        if (!aborted && repeatTimer) repeatTimer(repeat && pause > 0);
    }
    if (messageEnded) messageEnded();
}

TCWKeyer::Peek TCWKeyer::peek(qint64 pos) const {
    std::lock_guard lock(mutex_);
    Peek p;
    p.total = buffer_.size();
    p.lastRepeatable = lastRepeatable_;
    const qint64 i = pos - removed_;
    if (i < 0 || i >= buffer_.size()) return p;
    p.has = true;
    p.c = buffer_[i];
    p.hasNext = i + 1 < buffer_.size();
    if (p.hasNext) p.next = buffer_[i + 1];
    return p;
}

bool TCWKeyer::SendText() {
    qint64 pos;
    {
        std::lock_guard lock(mutex_);
        pos = removed_;
    }
    bool repeatable = false;
    while (!abort_ && !stop_) {
        const Peek p = peek(pos);
        // Seen together with the end of the buffer: what the run ended with.
        repeatable = p.lastRepeatable;
        if (!p.has) break;
        const KeyerTiming t = timing();
        if (p.c == ' ' || p.c == t.specialPause) {
            // Nothing keyed: the pause lengthens the character gap already running.
            if (p.total >= 2) deadline_ += t.GapLength(p.c);
            ++pos;
        } else if (p.c == '$' && p.hasNext && p.next == 'K') {
            keyboardMode();
            pos += 2;
        } else if (p.c == '$' && p.hasNext && p.next == 'C') {
            sendCall();
            pos += 2;
        } else if (p.c == '$' && p.hasNext) {
            ++pos;
        } else {
            SendElements(p.c, t);
            ++pos;
            KeyUp(peek(pos).has ? timing().charGap : 0);
        }
    }
    // Only what this run consumed goes; text added meanwhile waits for the next run.
    std::lock_guard lock(mutex_);
    const qint64 consumed = qMin<qint64>(pos - removed_, buffer_.size());
    if (consumed > 0) {
        buffer_.remove(0, consumed);
        removed_ += consumed;
    }
    return repeatable;
}

void TCWKeyer::keyboardMode() {
    if (!hasKeyboard_) return;
    qsizetype sent = 0;
    while (!stop_) {
        QString text;
        {
            std::lock_guard lock(mutex_);
            text = keyboardText_;
        }
        if (text.endsWith(QLatin1String("$K"))) break;
        const KeyerTiming t = timing();
        if (text.size() <= sent) {
            WaitMs(t.charGap, false);
            deadline_ = clock_.ticks();
        } else if (text[sent] == ' ') {
            deadline_ += t.wordGap;
            ++sent;
        } else {
            SendElements(text[sent], t);
            KeyUp(t.charGap);
            ++sent;
        }
    }
}

void TCWKeyer::sendCall() {
    QString call;
    {
        std::lock_guard lock(mutex_);
        call = callText_;
    }
    for (qsizetype i = 0; i < call.size(); ++i) {
        const KeyerTiming t = timing();
        SendElements(call[i], t);
        KeyUp(i + 1 < call.size() ? t.charGap : 0);
        if (abort_) break;
    }
}

void TCWKeyer::SendElements(QChar c, const KeyerTiming& t) {
    const QString code = MorseCode(c);
    for (qsizetype i = 0; i < code.size() && !abort_; ++i) {
        KeyDown(code[i] == '-' ? t.dash : t.dot);
        // The last element stays down; the caller releases it with its own gap.
        if (i + 1 < code.size() && !abort_) KeyUp(t.elementGap);
    }
}

void TCWKeyer::KeyDown(int length) {
    waitUntil(deadline_);
    key(true);
    if (monitor_) speaker_.toneOn(toneHz_);
    deadline_ += length;
}

void TCWKeyer::KeyUp(int length) {
    waitUntil(deadline_);
    key(false);
    speaker_.toneOff();
    deadline_ += length;
}

void TCWKeyer::pttInThread(bool on) {
    waitUntil(deadline_);
    ptt(on);
    deadline_ = clock_.ticks() + (on ? qint64(pttDelay_) : 0);
}

void TCWKeyer::pollPaddles() {
    const auto paddle = [this](bool dash) {
        const Paddles p = line().paddles();
        if (!(dash ? p.dash : p.dot)) return;
        const KeyerTiming t = timing();
        key(true);
        if (monitor_) speaker_.toneOn(toneHz_);
        WaitMs(dash ? t.dash : t.dot);
        key(false);
        speaker_.toneOff();
        WaitMs(t.elementGap);
    };
    paddle(true);
    paddle(false);
}

// Sleeps in 1 ms steps while more than two are left and spins through the rest, so that a
// late wake-up from a sleep never delays the switch, which comes as the tick count reaches
// the deadline.
void TCWKeyer::waitUntil(qint64 deadline) {
    for (qint64 now = clock_.ticks(); now < deadline; now = clock_.ticks()) {
        if (deadline - now > 2)
            clock_.sleep(1);
        else
            clock_.spin();
    }
}

// Sleeps through the first 70 % and spins through the rest.
void TCWKeyer::WaitMs(int ms, bool stopOnAbort) {
    const qint64 t0 = clock_.ticks();
    const qint64 sleeping = RoundHalfEven(ms * 7 / 10.0);
    const auto ended = [&] { return stopOnAbort && abort_; };
    while (clock_.ticks() - t0 < sleeping && !ended())
        clock_.sleep(1);
    while (clock_.ticks() - t0 < ms && !ended())
        clock_.spin();
}

// ---- timeline -------------------------------------------------------------------------------

KeyerTimeline::KeyerTimeline(Clock& clock) : clock_(clock), start_(clock.ticks()) {}

void KeyerTimeline::record(char line, bool on) {
    std::lock_guard lock(mutex_);
    events_.push_back({clock_.ticks() - start_, line, on});
}

std::vector<KeyerTimeline::Event> KeyerTimeline::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}
