#pragma once

// Keeps the player's clock on the wall clock for the run loop, and says how
// long the loop may sleep.
//
// Stalls: when the loop comes back more than 250 ms late (a suspended
// process, a slow disk, a debugger), the whole delay is treated as a pause
// (Player::skipTo) and the game carries on from where it was, instead of
// replaying a burst of frames and timer ticks that would cut animations
// short. Lateness up to 250 ms (at most 6 frames) is caught up frame by
// frame, so ordinary jitter costs no time.
//
// Rest: while the player is idle the loop sleeps until input with no
// timeout. The frames that would have fallen meanwhile change nothing, so
// the time at rest counts as a pause as well, however short.

#include "runtime/Player.h"

#include <optional>

namespace platform {

class FramePacer {
public:
    static constexpr rt::Ticks kMaxCatchUp = rt::ticksFromMs(250);

    // Runs everything due up to the wall clock `wall` (same origin as the
    // player's clock), or skips there after a stall or a rest.
    void catchUp(rt::Player& player, rt::Ticks wall);

    // Milliseconds the loop may sleep before the next frame or timer tick is
    // due, rounded up; none when the player is idle and only input (or posted
    // work, which wakes the loop) can change anything.
    std::optional<int> sleepMs(const rt::Player& player, rt::Ticks wall);

private:
    bool resting_ = false; // the last sleep was one without a timeout
};

} // namespace platform
