#pragma once

// Shapes of the movie from their figures: rectangles with a fill and a
// centred border, picture squares, hand-drawn art.

#include "swf/Movie.h"
#include "tools/moviec/CompilerSources.h"
#include "tools/moviec/Description.h"

#include <cstdint>
#include <functional>

namespace moviec {

// The bitmap a picture figure fills with, already defined; null if it is not.
using BitmapLookup = std::function<const swf::DefineBitsLossless*(uint16_t id)>;

// DefineShape for a single layer of opaque styles, DefineShape2 when later
// layers bring new style arrays, DefineShape3 when a colour is translucent.
// Throws CompileError for a picture whose bitmap is not defined.
swf::DefineShape compileShape(
    const ShapeDef& shape, const BitmapLookup& bitmaps, const CompilerSources& sources);

} // namespace moviec
