#pragma once
#include <QObject>
#include <functional>
#include <memory>

// Runs blocking calls (a radio or rotator library waiting on its line) one after another on a
// thread of its own, so that the window never waits for them. A call gives back what to do
// with its result on the owner's thread; that answer runs there from the event loop.
//
// Going away never waits either: queued calls are dropped, a call in progress finishes on its
// own, its answer is discarded, and the resource handed in is released on the thread last.
class CallThread {
  public:
    using Answer = std::function<void()>;
    using Call = std::function<Answer()>;

    // resource: what the calls work on; it dies on the thread after the last call.
    explicit CallThread(std::shared_ptr<void> resource);
    ~CallThread();
    CallThread(const CallThread&) = delete;
    CallThread& operator=(const CallThread&) = delete;

    void run(Call call);

  private:
    struct Shared;
    static void work(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> shared_;
    // Answers are posted to this object; deleting it drops those not yet delivered.
    std::unique_ptr<QObject> receiver_;
};
