#pragma once

// Plays a player frame by frame on its virtual clock while the web view's
// worker threads run in real time, until a condition holds or a few seconds
// of real time have passed.

#include "runtime/Player.h"

#include <chrono>
#include <functional>
#include <thread>

namespace harness {

inline bool playUntil(rt::Player& player, const std::function<bool()>& done,
    std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        player.advanceBy(1000.0 / 24);
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Plays on for `limit` of real time, for checking that something does not happen.
inline void playFor(rt::Player& player, std::chrono::milliseconds limit)
{
    playUntil(
        player, [] { return false; }, limit);
}

} // namespace harness
