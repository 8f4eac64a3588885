#pragma once

// The description's units to the format's.

#include "swf/Movie.h"

#include <cmath>
#include <cstdint>

namespace moviec {

inline int32_t twips(double px)
{
    return static_cast<int32_t>(std::lround(px * swf::kTwipsPerPixel));
}

// Scales are cut to 16.16 rather than rounded, the way the original
// placements were stored: 0.8 is 52428/65536. The small nudge keeps factors
// such as 96.0022, whose binary value lies a hair below, on their intended
// fixed-point step.
inline int32_t fixed16(double factor)
{
    return static_cast<int32_t>(std::floor(factor * 65536 + 1e-6));
}

} // namespace moviec
