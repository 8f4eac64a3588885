#pragma once

// zlib streams of lossless bitmaps.

#include "swf/BitReader.h"

#include <cstdint>
#include <span>
#include <vector>

namespace swf {

// Inflates one zlib stream that must yield exactly `size` bytes and end with
// the data; anything else fails through `r`. Never allocates more than `size`.
std::vector<uint8_t> inflateExactly(BitReader& r, std::span<const uint8_t> stream, size_t size);

// A zlib stream at a fixed level, so equal input gives equal bytes.
std::vector<uint8_t> deflate(std::span<const uint8_t> data);

} // namespace swf
