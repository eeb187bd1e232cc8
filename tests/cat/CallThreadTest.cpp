// The thread Hamlib's blocking calls run on: answers come back on the owner's thread, and the
// owner going away never waits for a call that hangs on a silent line.
#include "cat/CallThread.h"
#include "common/PtyPair.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {
// Notes the thread it dies on.
struct Resource {
    std::promise<std::thread::id> diedOn;
    ~Resource() { diedOn.set_value(std::this_thread::get_id()); }
};
} // namespace

TEST(CallThread, CallsRunOffTheOwnersThreadAndAnswersComeBackInOrder) {
    CallThread thread(std::make_shared<int>(0));
    const std::thread::id owner = std::this_thread::get_id();
    std::vector<int> answers;
    std::vector<bool> callOnOwner, answerOnOwner;
    std::mutex mutex;
    for (int i = 1; i <= 3; ++i)
        thread.run([&, i]() -> CallThread::Answer {
            {
                std::lock_guard lock(mutex);
                callOnOwner.push_back(std::this_thread::get_id() == owner);
            }
            return [&, i] {
                answers.push_back(i);
                answerOnOwner.push_back(std::this_thread::get_id() == owner);
            };
        });
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(answerOnOwner, (std::vector<bool>{true, true, true}));
    std::lock_guard lock(mutex);
    EXPECT_EQ(callOnOwner, (std::vector<bool>{false, false, false}));
}

TEST(CallThread, GoingAwayDoesNotWaitForAHangingCall) {
    auto resource = std::make_shared<Resource>();
    std::future<std::thread::id> diedOn = resource->diedOn.get_future();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> started = false, queuedRan = false;
    bool answered = false;
    {
        CallThread thread(std::move(resource));
        thread.run([&, released]() -> CallThread::Answer {
            started = true;
            released.wait(); // a daemon that never answers
            return [&] { answered = true; };
        });
        thread.run([&]() -> CallThread::Answer {
            queuedRan = true;
            return nullptr;
        });
        ASSERT_TRUE(waitUntil([&] { return started.load(); }));
        // Leaving the scope with the call still hanging: were it waited for, the test would
        // hang here.
    }
    release.set_value();
    // The resource goes on the worker thread once the hanging call returns; the answer and
    // the call queued behind it are dropped.
    ASSERT_EQ(diedOn.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(diedOn.get(), std::this_thread::get_id());
    waitUntil([] { return false; }, 100);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(queuedRan.load());
}
