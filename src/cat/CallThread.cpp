/*
 * Hands calls to one detached worker through a mutex-guarded queue in Shared. The worker runs them
 * in order and posts each answer to the owner's receiver object through a queued connection. The
 * destructor cuts the worker off by clearing the queue and the receiver and setting stop.
 */
#include "CallThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct CallThread::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Call> calls;
    bool stop = false;
    QObject* receiver = nullptr;
    std::shared_ptr<void> resource;
};

CallThread::CallThread(std::shared_ptr<void> resource)
    : shared_(std::make_shared<Shared>()), receiver_(std::make_unique<QObject>()) {
    shared_->receiver = receiver_.get();
    shared_->resource = std::move(resource);
    // Detached: a call blocked on a silent line must not hold up whoever ends the thread.
    std::thread(work, shared_).detach();
}

CallThread::~CallThread() {
    std::deque<Call> dropped;
    {
        std::lock_guard lock(shared_->mutex);
        // Swapped out so that the dropped calls are destroyed after the lock is released, on the
        // owner's thread.
        dropped.swap(shared_->calls);
        shared_->stop = true;
        shared_->receiver = nullptr;
    }
    shared_->wake.notify_one();
    receiver_.reset();
}

void CallThread::run(Call call) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->calls.push_back(std::move(call));
    }
    shared_->wake.notify_one();
}

void CallThread::work(std::shared_ptr<Shared> shared) {
    for (;;) {
        Call call;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->stop || !shared->calls.empty(); });
            if (shared->stop) break;
            call = std::move(shared->calls.front());
            shared->calls.pop_front();
        }
        Answer answer = call();
        // Releases the call's captures on this thread before the lock is taken.
        call = nullptr;
        std::lock_guard lock(shared->mutex);
        // Under the lock: the owner cannot delete the receiver while an answer is posted.
        if (answer && shared->receiver)
            QMetaObject::invokeMethod(shared->receiver, std::move(answer), Qt::QueuedConnection);
    }
    std::shared_ptr<void> resource;
    {
        std::lock_guard lock(shared->mutex);
        // Taken out under the lock and released outside it, so the last reference held here dies
        // on the worker thread.
        resource.swap(shared->resource);
    }
    resource.reset();
}
