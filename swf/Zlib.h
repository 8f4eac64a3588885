#pragma once

// zlib streams of lossless bitmaps.

#include "swf/BitReader.h"

#include <cstdint>
#include <span>
#include <vector>

namespace swf {

// Inflates one zlib stream into `out`, which it must fill exactly, ending with
// the data; anything else fails through `r`.
void inflateExactly(BitReader& r, std::span<const uint8_t> stream, std::span<uint8_t> out);

// A zlib stream at a fixed level, so equal input gives equal bytes.
std::vector<uint8_t> deflate(std::span<const uint8_t> data);

} // namespace swf
