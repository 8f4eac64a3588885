#pragma once

// Stands in for the player's queue of posted work in tests of pages
// without a player: work posted from a page's worker waits here until the
// test runs it, as the player would between frames.

#include "runtime/host/WebEngine.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace webtest {

class PostQueue {
public:
    rt::host::WebEngine::Post post()
    {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
        };
    }

    bool hasWork()
    {
        std::lock_guard lock(mutex_);
        return !queue_.empty();
    }

    void runPosted()
    {
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(mutex_);
                if (queue_.empty())
                    return;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
    }

    // Runs posted work until `done` holds or `limit` of real time has passed.
    bool runUntil(
        const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            runPosted();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

} // namespace webtest
