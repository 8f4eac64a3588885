// The queue through which other threads hand work to the player's thread.

#include "runtime/PostQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

using namespace std::chrono_literals;

// The wake hook takes the host's own lock while a page's thread may hold
// another: it must not run under the queue's lock as well, or threads that
// wait on the queue (the player taking work) could wait on each other.
TEST(PostQueue, TheWakeHookRunsOnceTheWorkIsQueuedWithTheQueueFree)
{
    rt::PostQueue queue;
    std::future<bool> emptyWhenWoken;
    bool queueFree = false;
    queue.setWakeHook([&] {
        emptyWhenWoken = std::async(std::launch::async, [&] { return queue.empty(); });
        queueFree = emptyWhenWoken.wait_for(5s) == std::future_status::ready;
    });
    queue.post([] {});
    EXPECT_TRUE(queueFree);
    EXPECT_FALSE(emptyWhenWoken.get());
}

} // namespace
