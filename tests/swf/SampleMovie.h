#pragma once

// A small movie that holds every tag kind the reader knows, built in code.

#include "swf/Movie.h"

namespace swf::test {

Movie sampleMovie();

// A movie with one font whose glyph outlines exceed 64 KB, so that the
// writer must switch to 32-bit glyph offsets.
Movie wideFontMovie();

} // namespace swf::test
