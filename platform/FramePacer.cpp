#include "platform/FramePacer.h"

#include <algorithm>

namespace platform {

void FramePacer::catchUp(rt::Player& player, rt::Ticks wall)
{
    if (resting_ || wall - player.now() > kMaxCatchUp)
        player.skipTo(wall);
    resting_ = false;
    player.advanceTo(wall);
}

std::optional<int> FramePacer::sleepMs(const rt::Player& player, rt::Ticks wall)
{
    resting_ = player.idle();
    if (resting_)
        return std::nullopt;
    rt::Ticks wait = std::max<rt::Ticks>(player.nextDue() - wall, 0);
    // Rounded up: waking a little early would only find nothing due yet.
    return int((wait * 1000 + rt::kTicksPerSecond - 1) / rt::kTicksPerSecond);
}

} // namespace platform
