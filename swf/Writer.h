#pragma once

// Writes a movie as an uncompressed file that readMovie reads back to an
// equal Movie. The output is a function of the model alone: every bit field
// takes its fewest bits, a tag gets a long header only when its body needs
// one (or, as is customary, for bitmaps and sounds), and bitmaps are
// compressed at a fixed zlib level. A model that the format cannot express
// (a value too wide for its field, a glyph count that does not match its
// codes) throws std::invalid_argument.

#include "swf/Movie.h"

#include <cstdint>
#include <vector>

namespace swf {

std::vector<uint8_t> writeMovie(const Movie& movie);

} // namespace swf
