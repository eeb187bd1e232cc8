/*
 * Queues datagrams under one mutex and delivers them from a detached thread that owns its sockets.
 * setDestinations() and send() only change the shared State and wake the thread. run() rebuilds
 * the targets when the destinations change, then hands each datagram to deliver(), which opens
 * sockets lazily, sends to every target and reports failures and recovery through the trouble
 * callback. flush() and the destructor wait on the drained signal that run() gives whenever the
 * queue empties.
 */
#include "UdpSender.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
qint64 monotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
// After a failed lookup or connect, that destination is not tried again for 10 seconds, and
// datagrams meant for it in between are skipped.
constexpr qint64 RetryLookupMs = 10000;

QString where(const BroadcastDestination& d) {
    return d.host + ':' + QString::number(d.port);
}
} // namespace

struct UdpSender::State {
    struct Target {
        BroadcastDestination where;
        int socket = -1;
        bool failed = false;     // told, not yet working again
        qint64 retryAfterMs = 0; // a failed lookup is tried again after a while
    };

    Trouble trouble;
    std::mutex mutex;
    std::condition_variable wake, drained;
    std::deque<QByteArray> queue;
    std::vector<BroadcastDestination> wanted;
    bool destinationsChanged = false;
    // True while a datagram is out of the queue but not yet delivered, so flush() does not report
    // an empty queue too early.
    bool busy = false;
    bool stop = false;
    bool finished = false;
    std::vector<Target> targets; // the thread's own

    void run();
    void deliver(const QByteArray& datagram);
    bool open(Target& t, qint64 nowMs);
    void tell(Target& t, const QString& why);
    void closeAll();
};

UdpSender::UdpSender(Trouble trouble) : state_(std::make_shared<State>()) {
    state_->trouble = std::move(trouble);
    // The thread holds its own reference to the state, which keeps the state alive after the
    // sender is destroyed.
    std::thread([s = state_] { s->run(); }).detach();
}

UdpSender::~UdpSender() {
    flush(500);
    std::unique_lock lock(state_->mutex);
    // Set under the lock together with the cleared callback. run() still empties the queue before
    // it ends.
    state_->stop = true;
    // Nobody is told of trouble from here on: the one to tell is going.
    state_->trouble = {};
    state_->wake.notify_all();
    // A thread caught in a name lookup finishes on its own; the state stays with it.
    state_->drained.wait_for(lock, std::chrono::milliseconds(200),
                             [this] { return state_->finished; });
}

void UdpSender::setDestinations(const std::vector<BroadcastDestination>& destinations) {
    const std::lock_guard lock(state_->mutex);
    state_->wanted = destinations;
    state_->destinationsChanged = true;
    state_->wake.notify_all();
}

void UdpSender::send(const QByteArray& datagram) {
    if (datagram.size() > MaxDatagram) return;
    const std::lock_guard lock(state_->mutex);
    if (state_->queue.size() >= MaxQueued) state_->queue.pop_front();
    state_->queue.push_back(datagram);
    state_->wake.notify_all();
}

bool UdpSender::flush(int timeoutMs) {
    std::unique_lock lock(state_->mutex);
    return state_->drained.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [this] { return state_->queue.empty() && !state_->busy; });
}

void UdpSender::State::run() {
    std::unique_lock lock(mutex);
    // The loop ends only when stop is set and the queue is empty, so queued datagrams still go out
    // after stop.
    while (!(stop && queue.empty())) {
        wake.wait(lock, [this] { return stop || destinationsChanged || !queue.empty(); });
        if (destinationsChanged) {
            // The list is copied under the lock, and sockets are closed and targets rebuilt
            // without it, so send() is never held up. New targets open their sockets on their
            // first delivery.
            const std::vector<BroadcastDestination> now = wanted;
            destinationsChanged = false;
            lock.unlock();
            closeAll();
            for (const BroadcastDestination& d : now)
                targets.push_back({d});
            lock.lock();
        }
        if (!queue.empty()) {
            const QByteArray datagram = std::move(queue.front());
            queue.pop_front();
            busy = true;
            lock.unlock();
            deliver(datagram);
            lock.lock();
            busy = false;
        }
        // Wakes flush() and the destructor, which then check their own conditions again.
        if (queue.empty()) drained.notify_all();
    }
    lock.unlock();
    closeAll();
    lock.lock();
    finished = true;
    drained.notify_all();
}

void UdpSender::State::tell(Target& t, const QString& why) {
    // Only the first failure of a target is reported. Later ones stay silent until a send to that
    // target succeeds.
    if (!t.failed) {
        // Under the lock: the sender's end clears the listener and must not race its call.
        const std::lock_guard lock(mutex);
        if (trouble) trouble("Broadcast to " + where(t.where) + ": " + why);
    }
    t.failed = true;
}

bool UdpSender::State::open(Target& t, qint64 nowMs) {
    if (t.socket >= 0) return true;
    // A target still in its retry wait is skipped without a new message.
    if (nowMs < t.retryAfterMs) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const QByteArray host = t.where.host.toUtf8();
    const QByteArray port = QByteArray::number(t.where.port);
    const int err = getaddrinfo(host.constData(), port.constData(), &hints, &found);
    if (err != 0 || !found) {
        t.retryAfterMs = nowMs + RetryLookupMs;
        tell(t, QString::fromLocal8Bit(gai_strerror(err)));
        return false;
    }
    int s = -1, why = 0;
    // Each address from the lookup is tried in turn until one opens and connects, and why keeps
    // the error of the last attempt.
    for (addrinfo* a = found; a && s < 0; a = a->ai_next) {
        // Non-blocking, so a full send buffer gives EAGAIN instead of stopping the thread.
        s = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) {
            why = errno;
            continue;
        }
        const int on = 1;
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        // Connected, so that a refusal (ICMP port unreachable) comes back on a later send.
        if (::connect(s, a->ai_addr, a->ai_addrlen) != 0) {
            why = errno;
            ::close(s);
            s = -1;
        }
    }
    freeaddrinfo(found);
    if (s < 0) {
        t.retryAfterMs = nowMs + RetryLookupMs;
        tell(t, QString::fromLocal8Bit(strerror(why)));
        return false;
    }
    t.socket = s;
    return true;
}

void UdpSender::State::deliver(const QByteArray& datagram) {
    const qint64 now = monotonicMs();
    for (Target& t : targets) {
        if (!open(t, now)) continue;
        const auto sendOnce = [&] {
            return ::send(t.socket, datagram.constData(), size_t(datagram.size()), MSG_NOSIGNAL);
        };
        int error = 0;
        if (sendOnce() < 0) {
            error = errno;
            // A refusal is the answer to an earlier datagram: this one is still sent.
            if (error == ECONNREFUSED && sendOnce() < 0 && errno != ECONNREFUSED) error = errno;
        } else {
            // On the local machine the refusal of this very datagram is already here.
            int pending = 0;
            socklen_t length = sizeof pending;
            if (getsockopt(t.socket, SOL_SOCKET, SO_ERROR, &pending, &length) == 0) error = pending;
        }
        // A full buffer drops this datagram for this target without a report.
        if (error == EAGAIN || error == EWOULDBLOCK) continue;
        if (error != 0) {
            tell(t, QString::fromLocal8Bit(strerror(error)));
        } else if (t.failed) {
            t.failed = false;
            bool allWell = true;
            for (const Target& other : targets)
                allWell = allWell && !other.failed;
            if (allWell) {
                const std::lock_guard lock(mutex);
                if (trouble) trouble(QString());
            }
        }
    }
}

void UdpSender::State::closeAll() {
    for (Target& t : targets)
        if (t.socket >= 0) ::close(t.socket);
    targets.clear();
}
