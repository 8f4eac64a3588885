#pragma once

// Text fields of the movie with their rendering settings.

#include "swf/Movie.h"
#include "tools/moviec/Description.h"

#include <string>

namespace moviec {

// The field with its text: plain lines each ended by a carriage return, or,
// for an HTML field, one paragraph per line whose markup repeats the field's
// own face, size, colour and alignment. Lines marked as links lead to
// `shopUrl`. `face` is the name of the field's font.
swf::DefineEditText compileEditText(const TextDef& text, const std::string& face, const std::string& shopUrl);

// Advanced anti-aliasing, thickness and sharpness 0, pixel or subpixel grid.
swf::CSMTextSettings compileTextSettings(const TextDef& text);

} // namespace moviec
