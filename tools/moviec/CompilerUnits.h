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
// placements were stored: 0.8 is 52428/65536. The small nudge keeps a factor
// that names a step exactly, but whose double lies a hair below it, on that
// step.
inline int32_t fixed16(double factor)
{
    return static_cast<int32_t>(std::floor(factor * 65536 + 1e-6));
}

} // namespace moviec
