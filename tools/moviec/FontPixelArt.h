#pragma once

// Outlines of glyphs drawn as pixels, for characters that the pixel face
// lacks.

#include "tools/moviec/Outline.h"

#include <string>
#include <vector>

namespace moviec {

// `rows` from top to bottom, '#' for a filled pixel; a pixel is `pixel` units
// square and the bottom edge of row `baselineRow` - 1 lies on the baseline
// (y 0). Pixels that touch along an edge merge into one contour; holes become
// contours of their own.
Outline pixelOutline(const std::vector<std::string>& rows, int baselineRow, double pixel);

} // namespace moviec
