#pragma once

// Stage time. One tick is 1/24000 s, so both frame times at 24 frames a
// second (1000 ticks) and timer delays in milliseconds (24 ticks) are whole
// numbers and nothing drifts.

#include <cstdint>

namespace rt {

using Ticks = int64_t;
constexpr Ticks kTicksPerSecond = 24000;

constexpr Ticks ticksFromMs(double ms)
{
    return Ticks(ms * (kTicksPerSecond / 1000) + 0.5);
}
constexpr double msFromTicks(Ticks t)
{
    return double(t) * 1000.0 / kTicksPerSecond;
}

} // namespace rt
