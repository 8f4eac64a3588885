#pragma once

// Tests of pages without a player: the page posts to a queue of the
// player's kind, and the test runs what waits there, as the player would
// between frames.

#include "runtime/PostQueue.h"
#include "runtime/host/WebEngine.h"

#include <chrono>
#include <functional>
#include <thread>

namespace harness {

inline rt::host::WebEngine::Post posterTo(rt::PostQueue& queue)
{
    return [&queue](std::function<void()> work) { queue.post(std::move(work)); };
}

inline void runPosted(rt::PostQueue& queue)
{
    while (std::function<void()> work = queue.take())
        work();
}

// Runs posted work until `done` holds or `limit` of real time has passed.
inline bool runPostedUntil(rt::PostQueue& queue, const std::function<bool()>& done,
    std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        runPosted(queue);
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace harness
